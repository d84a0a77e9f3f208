/*
 * Turns one SQLite store file into documents in position order plus a list of problems, without
 * writing to that file. A store with no companion file is opened from its bytes in memory; one
 * with companions is copied to a temporary directory first. The table reader then maps entity
 * numbers to known entities, walks ZDOCUMENT row by row and hands encoded values to the decoders,
 * which try the passwords in a fixed order. Successes and failures are tallied per password
 * family, and after the last row that tally can replace the whole result with one error.
 */
#include "legacy/core/CoreDataStoreReader.h"

#include "legacy/core/CryptTransformer.h"
#include "legacy/core/EncryptionTransformer.h"
#include "legacy/core/ImageTransformer.h"
#include "legacy/core/LegacyCipher.h"
#include "legacy/core/ValuePlaintext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <sqlite3.h>
#include <tuple>

namespace legacy {
namespace {

using Contents = CoreDataStoreReader::Contents;

// Seconds from 1 January 1970 to 1 January 2001, the epoch of stored dates.
constexpr double kEpoch2001 = 978307200.0;

core::Error storeError(long code, std::string message) {
    return core::Error(std::string(CoreDataStoreReader::kErrorDomain), code, std::move(message));
}

// sqlite3_close_v2 accepts a connection that still has statements open and ends it once the last
// of them is finalized.
struct DatabaseCloser {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// sqlite3_finalize repeats the statement's last error; it is ignored here because the stepping
// loops have already reported it.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The store's connection is the read's alone, used on its thread only: SQLite need not lock it
// at every call (its serialized mode took a mutex for every column a row gave).
constexpr int kPrivateConnection = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

// A private directory holding the copy; removed with the copy when the read ends.
class PrivateCopy final {
public:
    // Takes over a directory that already exists. Everything inside is deleted with this object,
    // so it must hold nothing but the copy.
    explicit PrivateCopy(core::files::Path directory) : m_directory(std::move(directory)) {}
    ~PrivateCopy() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }
    // A second owner would delete the directory while the first still reads from it; OpenStore
    // therefore moves a unique_ptr to this object instead.
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    const core::files::Path& directory() const { return m_directory; }

private:
    core::files::Path m_directory;
};

// Compiles one statement. SQLite opens files lazily, so a file that is no database usually fails
// here, at the first statement, and not when it is opened.
core::Result<Statement> prepare(sqlite3* database, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    const int status = sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr);
    if (status != SQLITE_OK) {
        sqlite3_finalize(statement);
        // Only the two codes that speak of the file's own bytes become notADatabase. A missing
        // table or column, for instance, is a plain SQL error and means a readable database of
        // some other kind.
        const long code = (status == SQLITE_NOTADB || status == SQLITE_CORRUPT)
                              ? CoreDataStoreReader::notADatabase
                              : CoreDataStoreReader::notALegacyStore;
        return storeError(code, std::string("the store cannot be read: ") + sqlite3_errmsg(database));
    }
    return Statement(statement);
}

// Must be called straight after the failed step, since sqlite3_errmsg describes the connection's
// most recent call.
core::Error stepError(sqlite3* database) {
    return storeError(CoreDataStoreReader::notADatabase,
                      std::string("the store is damaged: ") + sqlite3_errmsg(database));
}

// The text is asked for before its length, because that call may convert the value to UTF-8 and
// change the byte count. Using the count keeps embedded zero bytes; NULL reads as an empty string.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Changes a to z only, whatever the locale, so the bytes of multi-byte UTF-8 characters stay as
// they are.
std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The columns that may hold an attribute: Z<NAME> and Z<NAME><digits>.
std::vector<int> candidateColumns(const std::vector<std::string>& columns, std::string_view attribute) {
    const std::string base = "Z" + upperAscii(attribute);
    std::vector<int> found;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string column = upperAscii(columns[i]);
        if (column.size() < base.size() || column.compare(0, base.size(), base) != 0)
            continue;
        // The rest after the name must be digits or nothing. For an attribute named "title",
        // ZTITLE and ZTITLE2 match, while ZTITLEDATE leaves "DATE" and is passed over; without
        // this test it would be taken for a second title column.
        const std::string_view suffix = std::string_view(column).substr(base.size());
        if (std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= '0' && c <= '9'; }))
            found.push_back(static_cast<int>(i));
    }
    return found;
}

// Converts only when nothing is lost: 42.0 gives 42, while 42.5, NaN and infinity give nothing.
// The bounds lie just inside the 64-bit range (about 9.22e18), beyond which the cast would be
// undefined.
std::optional<std::int64_t> wholeNumber(double value) {
    if (!std::isfinite(value) || std::trunc(value) != value || value < -9.2e18 || value > 9.2e18)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// The transformers a read tries, made once per read.
class Decoders final {
public:
    explicit Decoders(const LegacyPasswords& passwords) : m_empty(ValueKind::text, "") {
        // A family without a configured password gets no entry, so decode skips it and can still
        // name it as the one that should have served. The text kind passed here limits nothing:
        // decodeEncrypted takes only the key from these transformers and chooses the kinds itself.
        for (const auto family : kPasswordFamilies)
            if (const auto password = passwords.find(family))
                m_families.emplace(family, EncryptionTransformer(ValueKind::text, std::string(*password)));
        if (const auto shared = passwords.find(PasswordFamily::shared)) {
            // One transformer for each value kind of the non-image attributes, since decode looks
            // them up by that kind. Images have their own transformer.
            for (const auto kind : {ValueKind::text, ValueKind::date, ValueKind::longLong})
                m_crypt.emplace(kind, CryptTransformer(kind, std::string(*shared)));
            m_image.emplace(std::string(*shared));
        }
    }

    // Three cases matter to the tally: a value with a family is a success for it, a family without
    // a value is a failure for it, and no family leaves the tally untouched.
    struct Outcome {
        std::optional<LegacyValue> value;
        std::optional<PasswordFamily> family; // whose password decoded it, or should have
    };

    // Tries the shared password on Base64 text, then the entity's own password, then the m_empty
    // transformer, then the image transformer. The first one that yields a value wins, so the
    // order decides which family is credited.
    Outcome decode(core::ByteView bytes, AttributeKind attributeKind, const EntityInfo& entity) const {
        const auto kinds = valueKinds(attributeKind);
        const bool textKind = attributeKind != AttributeKind::image;
        // Image bytes are not tested for Base64, so the lookup in m_crypt happens only for kinds
        // that have an entry there.
        const bool base64 = textKind && CryptTransformer::isBase64Text(bytes);
        if (base64) {
            const auto crypt = m_crypt.find(kinds.front());
            if (crypt != m_crypt.end())
                if (auto value = crypt->second.reverseTransformedValue(bytes))
                    return {std::move(value), PasswordFamily::shared};
        }
        const bool possible = EncryptionTransformer::isPossibleLength(bytes.size());
        if (possible) {
            // An entity may name no password; its values then go straight to the m_empty attempt.
            if (entity.password) {
                const auto own = m_families.find(*entity.password);
                if (own != m_families.end())
                    if (auto value = decodeEncrypted(own->second, bytes, kinds))
                        return {std::move(value), *entity.password};
            }
            // Success here is credited to no family. Otherwise one such value would count as proof
            // that the entity's configured password works and would hide a wrong one.
            if (auto value = decodeEncrypted(m_empty, bytes, kinds))
                return {std::move(value), std::nullopt};
        }
        // A length the image cipher could have produced: 4096 bytes qualify, 4100 or none do not.
        // This also decides below whether the shared password is blamed for an unreadable image.
        const bool wholeBlocks = !bytes.empty() && bytes.size() % 16 == 0;
        if (attributeKind == AttributeKind::image && wholeBlocks && m_image)
            if (auto value = m_image->reverseTransformedValue(bytes))
                return {std::move(value), PasswordFamily::shared};
        // Nothing decoded: name the password that should have served, when the bytes have the
        // shape of its family.
        if (base64)
            return {std::nullopt, PasswordFamily::shared};
        if (possible && entity.password)
            return {std::nullopt, entity.password};
        if (attributeKind == AttributeKind::image && wholeBlocks)
            return {std::nullopt, PasswordFamily::shared};
        // The bytes fit no known shape, so no password is blamed. The value is still reported as a
        // problem, but it cannot fail the read.
        return {};
    }

private:
    // The spans point at static arrays and so stay valid after the return. Every listed attribute
    // kind has at least one value kind, which the callers need for front() and back(). For images
    // the JPEG form is tried before the archived one.
    static std::span<const ValueKind> valueKinds(AttributeKind kind) {
        static constexpr ValueKind kText[] = {ValueKind::text};
        static constexpr ValueKind kDate[] = {ValueKind::date};
        static constexpr ValueKind kNumber[] = {ValueKind::longLong};
        static constexpr ValueKind kImage[] = {ValueKind::jpegImage, ValueKind::archivedImage};
        switch (kind) {
        case AttributeKind::text:
            return kText;
        case AttributeKind::date:
            return kDate;
        case AttributeKind::number:
            return kNumber;
        case AttributeKind::image:
            return kImage;
        }
        return {};
    }

    // Decrypts once and then tries each kind on the same plaintext, so an image that is no JPEG
    // costs no second decryption.
    static std::optional<LegacyValue> decodeEncrypted(const EncryptionTransformer& transformer,
                                                      core::ByteView bytes,
                                                      std::span<const ValueKind> kinds) {
        // Kept between calls on the same thread so that the next value can reuse the allocation.
        thread_local core::Bytes plaintext;
        // The bytes are an IV field followed by the ciphertext. The length test has to come first,
        // because taking first() or subspan() of a shorter view is undefined.
        if (!EncryptionTransformer::isPossibleLength(bytes.size()) ||
            !LegacyCipher::decryptInto(plaintext, bytes.subspan(EncryptionTransformer::kIvFieldLength),
                                       transformer.key(), bytes.first(EncryptionTransformer::kIvFieldLength)))
            return std::nullopt;
        // The last kind's value is returned as made, with no move (text has one kind).
        for (const auto kind : kinds.first(kinds.size() - 1))
            if (auto value = ValuePlaintext::decode(plaintext, kind))
                return value;
        return ValuePlaintext::decode(plaintext, kinds.back());
    }

    EncryptionTransformer m_empty;
    std::map<PasswordFamily, EncryptionTransformer> m_families;
    std::map<ValueKind, CryptTransformer> m_crypt;
    std::optional<ImageTransformer> m_image;
};

// Counts values, not rows. Both arrays are indexed by the number of the PasswordFamily enumerator,
// so each of those numbers must stay below the size of kPasswordFamilies.
struct FamilyTally {
    std::array<int, kPasswordFamilies.size()> decoded{};
    std::array<int, kPasswordFamilies.size()> failed{};
};

// Meant for a single read(), since the tally is not reset. It borrows the connection and the
// passwords, and both must outlive it.
class TableReader final {
public:
    TableReader(sqlite3* database, const LegacyPasswords& passwords)
        : m_database(database), m_passwords(passwords), m_decoders(passwords) {}

    core::Result<Contents> read() {
        auto entities = entityNumbers();
        if (!entities)
            return entities.error();
        // All columns are selected because their names are matched to attributes at run time. The
        // order by key settles the order of the problem list; the documents are sorted again at
        // the end.
        auto statement = prepare(m_database, "SELECT * FROM ZDOCUMENT ORDER BY Z_PK");
        if (!statement)
            return statement.error();
        // Borrowed from `statement`, which has to stay alive until the last row is read.
        sqlite3_stmt* rows = statement->get();
        std::vector<std::string> columns;
        for (int i = 0; i < sqlite3_column_count(rows); ++i)
            columns.emplace_back(sqlite3_column_name(rows, i));
        const int pkColumn = indexOf(columns, "Z_PK");
        const int entColumn = indexOf(columns, "Z_ENT");
        if (pkColumn < 0 || entColumn < 0)
            return storeError(CoreDataStoreReader::notALegacyStore, "ZDOCUMENT has no Z_PK or Z_ENT column");
        // Per entity, once: each attribute with the columns that may hold it.
        using Plan = std::vector<std::pair<const AttributeInfo*, std::vector<int>>>;
        // Keyed by the entity's address, so the column names are matched once per entity and not
        // once per row.
        std::map<const EntityInfo*, Plan> plans;
        const auto planOf = [&](const EntityInfo& entity) -> const Plan& {
            auto found = plans.find(&entity);
            if (found != plans.end())
                return found->second;
            // The plan keeps the addresses of the attributes, so both attribute lists must outlive
            // the read. The reference handed back stays good as more plans are added, because a
            // std::map does not move its elements.
            Plan plan;
            for (const auto& attribute : LegacyEntities::documentAttributes())
                plan.emplace_back(&attribute, candidateColumns(columns, attribute.name));
            for (const auto& attribute : entity.attributes)
                plan.emplace_back(&attribute, candidateColumns(columns, attribute.name));
            return plans.emplace(&entity, std::move(plan)).first->second;
        };

        Contents contents;
        for (;;) {
            const int status = sqlite3_step(rows);
            if (status == SQLITE_DONE)
                break;
            // A failed step drops the documents read so far: a damaged store gives an error and
            // not a partial list.
            if (status != SQLITE_ROW)
                return stepError(m_database);
            const std::int64_t pk = sqlite3_column_int64(rows, pkColumn);
            const auto entity = entities->find(sqlite3_column_int64(rows, entColumn));
            if (entity == entities->end()) {
                // A row of an unknown entity is noted and skipped, and the rest of the store is
                // still read.
                contents.problems.push_back("row " + std::to_string(pk) + " is of no known document entity");
                continue;
            }
            Document document(*entity->second, pk);
            for (const auto& [attribute, candidates] : planOf(*entity->second))
                readValue(rows, document, *attribute, candidates, contents.problems);
            contents.documents.push_back(std::move(document));
        }
        // Asked only after the last row, because a single value decoded later on is enough to
        // clear its family.
        if (auto failure = passwordFailure())
            return *failure;
        // Sort keys taken once: (has a position, position, Z_PK); as SQLite orders NULL before every
        // number, a document without a position comes first.
        std::vector<std::tuple<bool, std::int64_t, std::int64_t, std::size_t>> keys;
        keys.reserve(contents.documents.size());
        for (std::size_t i = 0; i < contents.documents.size(); ++i) {
            const auto position = contents.documents[i].position();
            // Example: a document without a position and key 9 gives (false, 0, 9), one at
            // position 0 with key 4 gives (true, 0, 4). The first sorts ahead although both carry
            // 0, and equal positions fall back to the key. The index tells which document to take.
            keys.emplace_back(position.has_value(), position.value_or(0), contents.documents[i].primaryKey(),
                              i);
        }
        std::sort(keys.begin(), keys.end());
        std::vector<Document> ordered;
        ordered.reserve(keys.size());
        for (const auto& key : keys)
            ordered.push_back(std::move(contents.documents[std::get<3>(key)]));
        contents.documents = std::move(ordered);
        return contents;
    }

private:
    // Only the column name is folded to upper case, so `name` must be given in upper case. Returns
    // -1 when no column matches.
    static int indexOf(const std::vector<std::string>& columns, std::string_view name) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (upperAscii(columns[i]) == name)
                return static_cast<int>(i);
        return -1;
    }

    // Entity number -> entity, from Z_PRIMARYKEY: the entities whose super entity is "Document".
    core::Result<std::map<std::int64_t, const EntityInfo*>> entityNumbers() {
        auto statement = prepare(m_database, "SELECT Z_ENT, Z_NAME, Z_SUPER FROM Z_PRIMARYKEY");
        if (!statement) {
            // A file that is damaged or no database keeps its own error; any other failure means
            // that the table is not there to read.
            if (statement.error().code == CoreDataStoreReader::notADatabase)
                return statement.error();
            return storeError(CoreDataStoreReader::notALegacyStore,
                              "not a store of the older release: no Z_PRIMARYKEY");
        }
        // All rows are gathered before any is judged, as the number of "Document" may come after
        // the entities that refer to it. The pair holds Z_ENT and Z_SUPER.
        std::map<std::string, std::pair<std::int64_t, std::int64_t>> byName;
        for (;;) {
            const int status = sqlite3_step(statement->get());
            if (status == SQLITE_DONE)
                break;
            if (status != SQLITE_ROW)
                return stepError(m_database);
            byName[columnText(statement->get(), 1)] = {sqlite3_column_int64(statement->get(), 0),
                                                       sqlite3_column_int64(statement->get(), 2)};
        }
        const auto document = byName.find(std::string(LegacyEntities::kDocumentEntity));
        if (document == byName.end())
            return storeError(CoreDataStoreReader::notALegacyStore,
                              "not a store of the older release: Z_PRIMARYKEY names no \"Document\"");
        // If "Document" has number 3, the names whose Z_SUPER is 3 are kept, so only its direct
        // children count. A child that LegacyEntities does not know is left out, and its rows
        // later become problems.
        std::map<std::int64_t, const EntityInfo*> numbers;
        for (const auto& [name, numbersOfName] : byName)
            if (numbersOfName.second == document->second.first)
                if (const EntityInfo* entity = LegacyEntities::find(name))
                    numbers.emplace(numbersOfName.first, entity);
        return numbers;
    }

    // Fills in one attribute or records why it could not. In either case the document is kept, so
    // one bad value does not cost the others.
    void readValue(sqlite3_stmt* row, Document& document, const AttributeInfo& attribute,
                   const std::vector<int>& columns, std::vector<std::string>& problems) {
        int chosen = -1;
        int chosenType = SQLITE_NULL;
        int present = 0;
        for (const int column : columns)
            if (const int type = sqlite3_column_type(row, column); type != SQLITE_NULL) {
                chosen = column;
                chosenType = type;
                ++present;
            }
        // NULL in every candidate column, or no such column at all, means the attribute is simply
        // unset and is not a problem.
        if (present == 0)
            return;
        const auto where = [&] {
            return std::string(document.entityName()) + " " + std::to_string(document.primaryKey()) + " \"" +
                   std::string(attribute.name) + "\"";
        };
        // With two filled columns nothing tells which one belongs to the attribute, so neither is
        // used.
        if (present > 1) {
            problems.push_back(where() + " is unreadable: several of its columns hold a value");
            return;
        }
        auto value = decodeColumn(row, chosen, chosenType, attribute, document.entity());
        if (!value) {
            problems.push_back(where() + " cannot be decoded");
            return;
        }
        document.setValue(attribute, std::move(*value));
    }

    // `type`: the column's storage class in this row.
    std::optional<LegacyValue> decodeColumn(sqlite3_stmt* row, int column, int type,
                                            const AttributeInfo& attribute, const EntityInfo& entity) {
        // The storage class was taken before any value was read, because SQLite leaves a column's
        // type undefined once an accessor has converted it.
        switch (type) {
        case SQLITE_INTEGER: {
            const std::int64_t number = sqlite3_column_int64(row, column);
            if (attribute.kind == AttributeKind::number)
                return LegacyValue(number);
            // Stored dates count seconds from 2001: 0 becomes 978307200 and 86400, one day later,
            // becomes 978393600.
            if (attribute.kind == AttributeKind::date)
                return LegacyValue(core::Date(static_cast<double>(number) + kEpoch2001));
            // A bare number in a text or image attribute is not converted; readValue reports it as
            // undecodable.
            return std::nullopt;
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_column_double(row, column);
            if (attribute.kind == AttributeKind::date && std::isfinite(number))
                return LegacyValue(core::Date(number + kEpoch2001));
            // A number column may hold a real: 42.0 is accepted as 42 and 42.5 is refused, not
            // rounded.
            if (attribute.kind == AttributeKind::number)
                if (const auto whole = wholeNumber(number))
                    return LegacyValue(*whole);
            return std::nullopt;
        }
        case SQLITE_TEXT:
            if (attribute.kind == AttributeKind::text) {
                // Text in a text column is taken as plain and reaches no decoder, so it says
                // nothing about a password in the tally.
                std::string text = columnText(row, column);
                if (!ValuePlaintext::isValidUtf8(core::bytesOf(text)))
                    return std::nullopt;
                return LegacyValue(std::move(text));
            }
            // Text under a date, number or image attribute is treated as encoded bytes, like a
            // blob.
            [[fallthrough]];
        case SQLITE_BLOB: {
            // SQLite gives a null pointer for an empty blob, hence the length of 0. The view
            // points into SQLite's memory and is good only until the next step or conversion of
            // this column.
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(row, column));
            const core::ByteView bytes(
                data, data ? static_cast<std::size_t>(sqlite3_column_bytes(row, column)) : 0);
            auto outcome = m_decoders.decode(bytes, attribute.kind, entity);
            if (outcome.family) {
                // Feeds passwordFailure, which judges a family by all its values together.
                auto& tally = outcome.value ? m_tally.decoded : m_tally.failed;
                ++tally[static_cast<std::size_t>(*outcome.family)];
            }
            return std::move(outcome.value);
        }
        default:
            return std::nullopt;
        }
    }

    // One error naming every family whose password decoded nothing it should have.
    std::optional<core::Error> passwordFailure() const {
        std::string missing, wrong;
        for (const auto family : kPasswordFamilies) {
            const auto index = static_cast<std::size_t>(family);
            // Three failures and no success make the family an error. Three failures and one
            // success do not: the password evidently works, and the three stay in the problem list
            // as single bad values.
            if (m_tally.failed[index] == 0 || m_tally.decoded[index] > 0)
                continue;
            auto& list = m_passwords.has(family) ? wrong : missing;
            list += (list.empty() ? "" : ", ") + std::string(passwordFamilyDescription(family));
        }
        // Missing passwords are reported ahead of wrong ones, so when both occur the error names
        // only the missing families.
        if (!missing.empty())
            return storeError(CoreDataStoreReader::passwordMissing,
                              "the legacy password is not configured for: " + missing);
        if (!wrong.empty())
            return storeError(CoreDataStoreReader::passwordWrong,
                              "the legacy password does not decrypt the stored values of: " + wrong);
        return std::nullopt;
    }

    sqlite3* m_database;
    // Needed after decoding as well, to tell a password that is not configured from one that does
    // not fit.
    const LegacyPasswords& m_passwords;
    Decoders m_decoders;
    FamilyTally m_tally;
};

// A single companion is enough to require the copy. The suffix is appended to the full file name,
// extension included.
bool hasCompanion(const core::files::Path& storeFile) {
    return std::any_of(std::begin(CoreDataStoreReader::kCompanionSuffixes),
                       std::end(CoreDataStoreReader::kCompanionSuffixes), [&](std::string_view suffix) {
                           return core::files::isFile(storeFile.string() + std::string(suffix));
                       });
}

// Bytes 18 and 19 of a database's header: the versions a writer and a reader must know, 2 for a
// write-ahead log and 1 for a rollback journal.
constexpr std::size_t kFormatVersionOffsets[] = {18, 19};
constexpr std::uint8_t kWriteAheadLogFormat = 2;
constexpr std::uint8_t kRollbackJournalFormat = 1;

// The store opened for reading, with what SQLite reads it from kept for as long as it is open:
// the store's bytes in memory, or a private copy of it and its companions on disk.
class OpenStore final {
public:
    // A store with no companion: its bytes read once and opened as a read-only database in memory,
    // so nothing is made on disk for it. SQLite opens a database in memory whose header names a
    // write-ahead log with "unable to open database file" (it keeps no log for one); without its
    // log file such a store holds all it has in its own pages, and reads the same under a rollback
    // journal, so the copy in memory is marked so.
    static core::Result<OpenStore> inMemory(const core::files::Path& storeFile) {
        auto bytes = core::files::readRegularFile(storeFile, CoreDataStoreReader::kFileLimit);
        if (!bytes)
            return storeError(CoreDataStoreReader::copyFailed,
                              "the store cannot be read: " + bytes.error().message);
        OpenStore store;
        store.m_image = std::move(*bytes);
        // The offset test covers files too short to have these header bytes; SQLite is left to
        // reject them.
        for (const auto offset : kFormatVersionOffsets)
            if (offset < store.m_image.size() && store.m_image[offset] == kWriteAheadLogFormat)
                store.m_image[offset] = kRollbackJournalFormat;
        sqlite3* opened = nullptr;
        int status = sqlite3_open_v2(":memory:", &opened, kPrivateConnection, nullptr);
        // Owned before the status is looked at, because SQLite may hand out a connection even when
        // opening fails, and that one must be closed too.
        store.m_database.reset(opened);
        if (status == SQLITE_OK) {
            const auto size = static_cast<sqlite3_int64>(store.m_image.size());
            // SQLite reads the image in place and does not take ownership, so m_image must neither
            // be resized nor freed while the database is open. The size is passed twice, as
            // content and as capacity, since there is no room to grow.
            status = sqlite3_deserialize(opened, "main", store.m_image.data(), size, size,
                                         SQLITE_DESERIALIZE_READONLY);
        }
        if (status != SQLITE_OK)
            return openError(opened, status);
        return store;
    }

    // A store with a companion: a write-ahead log or a hot journal is applied by SQLite only from
    // files beside the database, and applying it writes, so the store and its companions are copied
    // into a private temporary directory and the copy is opened.
    static core::Result<OpenStore> ofCopy(const core::files::Path& storeFile) {
        auto directory = core::files::makeTemporaryDirectory("dv-legacy-store");
        if (!directory)
            return storeError(CoreDataStoreReader::copyFailed,
                              "no private directory for the store copy: " + directory.error().message);
        OpenStore store;
        // Takes charge of the directory at once, so each early return below also removes it.
        store.m_copy = std::make_unique<PrivateCopy>(*directory);
        // The file name is kept, because SQLite finds a log or journal by the name of its
        // database.
        const core::files::Path copied = store.m_copy->directory() / storeFile.filename();
        // A plain copy: it reads through no pipe or device and nothing larger than a store can be,
        // and it is removed when the read ends, so nothing of it needs to reach the disk.
        if (auto status = core::files::copyRegularFile(storeFile, copied, CoreDataStoreReader::kFileLimit);
            !status)
            return storeError(CoreDataStoreReader::copyFailed,
                              "the store cannot be copied: " + status.error().message);
        for (const auto suffix : CoreDataStoreReader::kCompanionSuffixes) {
            const core::files::Path companion = storeFile.string() + std::string(suffix);
            // An absent companion is normal, but one that cannot be copied fails the read: without
            // its log the store could show an older state.
            if (core::files::isFile(companion)) {
                if (auto status = core::files::copyRegularFile(
                        companion, copied.string() + std::string(suffix), CoreDataStoreReader::kFileLimit);
                    !status)
                    return storeError(CoreDataStoreReader::copyFailed,
                                      "a companion of the store cannot be copied: " + status.error().message);
            }
        }
        sqlite3* opened = nullptr;
        // Opened for writing because applying a log or journal changes the database file; only the
        // copy is touched.
        const int status = sqlite3_open_v2(copied.c_str(), &opened, kPrivateConnection, nullptr);
        store.m_database.reset(opened);
        if (status != SQLITE_OK)
            return openError(opened, status);
        return store;
    }

    sqlite3* database() const { return m_database.get(); }

private:
    OpenStore() = default;

    static core::Error openError(sqlite3* opened, int status) {
        // The connection is null only when SQLite could not allocate one, and the message then
        // comes from the status code.
        return storeError(CoreDataStoreReader::notADatabase,
                          std::string("the store cannot be opened: ") +
                              (opened ? sqlite3_errmsg(opened) : sqlite3_errstr(status)));
    }

    // Declared before the database, so that they go only after it is closed. A move takes the
    // image's buffer along unmoved, where the database in memory reads it.
    core::Bytes m_image;
    // Null for a store opened in memory.
    std::unique_ptr<PrivateCopy> m_copy;
    Database m_database;
};

} // namespace

core::Result<Contents> CoreDataStoreReader::read(const core::files::Path& storeFile,
                                                 const LegacyPasswords& passwords) {
    // Checked first so that an absent store gets its own code and not copyFailed.
    if (!core::files::exists(storeFile))
        return storeError(missingFile, "no store file at " + storeFile.string());
    auto store = hasCompanion(storeFile) ? OpenStore::ofCopy(storeFile) : OpenStore::inMemory(storeFile);
    if (!store)
        return store.error();
    // The reader's statements are finalized before `store` goes out of scope, so the connection
    // closes after them and the private copy, if there is one, is removed last.
    return TableReader(store->database(), passwords).read();
}

} // namespace legacy
