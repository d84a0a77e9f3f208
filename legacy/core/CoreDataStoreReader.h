#pragma once

#include "legacy/core/Document.h"
#include "legacy/core/LegacyPasswords.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <string>
#include <vector>

namespace legacy {

// Reads every document of an older release's store file without changing it.
//
// Layout. The old model resource is not available, so the reader takes the layout that Core Data
// gives a SQLite store:
//   - one table ZDOCUMENT for "Document" and the twelve entities below it, with Z_PK (row key),
//     Z_ENT (entity number) and Z_OPT, and one column per attribute named "Z" + the upper-cased
//     attribute name ("firstNameEng" -> ZFIRSTNAMEENG);
//   - Z_PRIMARYKEY(Z_ENT, Z_NAME, Z_SUPER, Z_MAX) naming the entity numbers ("Document" and the
//     entities whose Z_SUPER is its number);
//   - Z_METADATA(Z_VERSION, Z_UUID, Z_PLIST), not needed for reading.
// Sibling entities with an attribute of the same name get numbered columns (ZNUMBER, ZNUMBER1,
// ...) in an order only the model knows. The reader never guesses it: for each row it takes the
// one non-NULL column among Z<NAME> and Z<NAME><n>. None: the value is missing; several: the value
// is reported unreadable and missing. A column that does not exist reads as missing.
//
// Values by storage class: TEXT in a text attribute is text; INTEGER a number or flag; REAL in a
// date attribute seconds since 1 January 2001 (an INTEGER there too, since SQLite keeps a whole
// REAL of a TIMESTAMP column as an integer); a whole REAL in a number attribute is that number.
// A BLOB (or TEXT in another attribute) is decoded by trying, in order, and a try counts only with
// sound padding and a plaintext of the kind:
//   1. the Base64 family with the shared password, when the bytes are Base64 text;
//   2. the per-type family, for 32 + 16n bytes, with the entity's password, then the empty one;
//   3. the archived-picture cipher with the shared password, for 16n bytes in an image attribute.
// A value that decodes under none is missing and reported. When every value that needed one
// family's password failed, the password is missing or wrong: the read fails with one error naming
// the family, and no value is guessed.
//
// Nothing is written beside the store, and the original files keep their bytes and times. A store
// with none of its "-wal", "-shm" and "-journal" companions is read into memory and opened there,
// read-only (a store in write-ahead-log mode whose log is gone reads as the pages it has). One
// with a companion is copied with its companions into a private temporary directory, removed when
// the read ends, and only the copy is opened, so that rows still in the write-ahead log are read
// and a hot journal is rolled back in the copy alone.
//
// Documents come in ascending `position`, those without one last, ties by Z_PK.
class CoreDataStoreReader final {
public:
    CoreDataStoreReader() = delete;

    static constexpr std::string_view kErrorDomain{"LegacyStoreErrorDomain"};
    enum ErrorCode : long {
        missingFile = 1,
        copyFailed = 2,      // the store (or a companion) could not be read or copied
        notADatabase = 3,    // not SQLite, truncated or damaged
        notALegacyStore = 4, // SQLite, but no Z_PRIMARYKEY naming "Document", or no ZDOCUMENT
        passwordMissing = 5,
        passwordWrong = 6,
    };

    // Companion files of a SQLite database, by suffix.
    static constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
    // The old store (and each companion) holds the documents' fields, its scans are files of their
    // own: 512 MB is far past any store the older release wrote, and is read (or copied) whole before
    // SQLite opens it.
    static constexpr core::files::FileLimit kFileLimit{512ULL * 1024 * 1024, "a store of the older release"};

    struct Contents {
        std::vector<Document> documents;
        // What was read around: unknown entities, unreadable values (never a value or password).
        std::vector<std::string> problems;
    };

    static core::Result<Contents> read(const core::files::Path& storeFile, const LegacyPasswords& passwords);
};

} // namespace legacy
