#pragma once

#include "legacy/core/LegacyPasswords.h"
#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace legacy_fixture {

// Writes an older release's documents directory from a seed and test passwords, for the reader's
// tests and for the conversion's:
//   SandboxStores/fallbackStore.sqlite (+ "-wal", "-shm")   the store in the Core Data layout
//   Scans/<timestamp>/List.sca and <UUID>.sca                the old scans
// and answers a manifest (JSON) of every value a reader should find. With Options::iCloud also:
//   SandboxStores/TokenFoldersData and <UUID>/iCloudStore.sqlite  the iCloud store (and another
//                                                              identity's, when asked)
//   <container>/DorvellaScans/<timestamp>/...                  the iCloud scans
// under "iCloud" of the manifest: {"store", "otherStore", "documents", "scans"}; a scan never
// downloaded to this device is written as the container's placeholder of it and marked
// "cloudOnly".
//
// The store holds the twelve kinds fully filled, a record with nothing set, a negative timestamp,
// a licence with "(C)(A)", photos as JPEG and as keyed archive, a value through every transformer
// class, plain text, date and number columns, two documents on one position and rows that exist
// only in the write-ahead log. Sibling attributes get numbered columns in the chosen order. The
// scans have XML and binary lists, a listed file that is missing and a scan under another
// password.
//
// Manifest: {"seed", "numbering", "store", "documents": [...in reading order...], "scans": {...},
// "transformerClasses": [...]}. A document: {"entity", "primaryKey", "inWriteAheadLog",
// "values": {attribute: {"text"|"date"|"number"|"image": ...}}, "encodings": {attribute: class
// name or "plain"}}; a date is seconds since 1970, an image {"sha256", "format", "length"}. Scans:
// {timestamp: {"folder", "listFormat", "items": [{"file", "image" | "missing": true |
// "undecodable": reason}]}}.
class LegacyFixtureMaker final {
public:
    enum class Numbering { forward, reverse };

    struct Options {
        std::uint64_t seed{1};
        Numbering numbering{Numbering::forward};
        legacy::LegacyPasswords passwords;
        // With false, every listed scan file is there and decrypts (a tree a conversion can bring
        // over whole).
        bool damagedScans{true};
        // Further filled documents after the set above (the twelve kinds in turn, in the main
        // file), each with this many good scans.
        std::size_t extraDocuments{0};
        std::size_t scansPerExtraDocument{0};
        // The pixel size of those scans (a photographed page); 0 keeps the small random pictures.
        int extraScanWidth{0};
        int extraScanHeight{0};
        // Those scans with a phone camera's grain, stored at a camera's JPEG quality (a full-size
        // photograph comes to about 5 MB); without, smooth pictures that compress far better.
        bool cameraNoise{false};
        // With iCloud trees: the container's folder and the identity whose store is written.
        struct ICloud {
            core::files::Path container;
            std::string identityToken;
            // Not empty: a second identity's folder with a store of its own.
            std::string otherIdentityToken;
        };
        std::optional<ICloud> iCloud;
    };

    LegacyFixtureMaker() = delete;

    // Test passwords of the real ones' lengths (59, 73, 54, 75, 64, 70 and 20 printable ASCII
    // characters, blanks and punctuation included), drawn from the seed. Never the real ones.
    static legacy::LegacyPasswords testPasswords(std::uint64_t seed);

    // Writes into `documentsDirectory` (created when missing; it must hold no old store yet).
    static core::Result<nlohmann::json> write(const core::files::Path& documentsDirectory,
                                              const Options& options);
};

} // namespace legacy_fixture
