/*
 * Feeds CoreDataStoreReader::read files and password sets it must refuse, then one store built by
 * hand that it must read in part. Each refusal is checked by its error code and, for some, by
 * words in its message. Snapshots taken before and after the refused reads show that the reader
 * left the files as they were. The last test writes its own SQLite tables, so that odd columns and
 * rows reach the reader, and expects such values to be missing and listed as problems while the
 * rest still reads.
 */
#include "LegacyTestSupport.h"
#include "legacy/core/CoreDataStoreReader.h"
#include "legacy/core/EncryptionTransformer.h"
#include "support/FileTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using legacy::CoreDataStoreReader;

// One call may hold several statements, as sqlite3_exec runs them in turn and stops at the first
// that fails. The ASSERT leaves only this helper, so a caller goes on after a failed open.
void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    char* message = nullptr;
    const int status = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(status, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(database);
}

// The stream closes on return, so the bytes are in the file before a caller takes its snapshot.
// Empty bytes give a file of length zero, which the "empty" case relies on.
void writeBytes(const std::filesystem::path& file, const core::Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(StoreReaderBadInputTest, FilesThatAreNoStoreGiveAClearErrorAndStayUntouched) {
    legacy_testing::FixtureTree tree;
    const auto real = testing_support::readBytes(tree.storeFile());
    ASSERT_TRUE(real.ok());
    testing_support::TemporaryDirectory scratch;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        long code;
    };
    const Case cases[] = {
        {"random",
         [](const auto& f) {
             // The bytes are the same on each run: byte 0 is 0 and byte 1 is 7919 % 251 = 138, so
             // the file cannot begin with the text SQLite looks for in a header.
             core::Bytes bytes(8192);
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<std::uint8_t>(i * 7919 % 251);
             writeBytes(f, bytes);
         },
         CoreDataStoreReader::notADatabase},
        {"truncated", [&](const auto& f) { writeBytes(f, core::Bytes(real->begin(), real->begin() + 2048)); },
         CoreDataStoreReader::notADatabase},
        // Cut between the two bytes of the header that name the journal's mode.
        {"cut inside its header",
         [&](const auto& f) { writeBytes(f, core::Bytes(real->begin(), real->begin() + 19)); },
         CoreDataStoreReader::notADatabase},
        {"unreadable",
         [&](const auto& f) {
             // The content is written first, because the file cannot be opened for writing once
             // its permissions are gone. The bytes are those of the real store, so it is the
             // access that fails and not the format.
             writeBytes(f, *real);
             std::filesystem::permissions(f, std::filesystem::perms::none);
         },
         CoreDataStoreReader::copyFailed},
        {"empty", [](const auto& f) { writeBytes(f, {}); }, CoreDataStoreReader::notALegacyStore},
        {"other database", [](const auto& f) { runSql(f, "CREATE TABLE notes (id INTEGER, text VARCHAR);"); },
         CoreDataStoreReader::notALegacyStore},
        {"no Document entity",
         [](const auto& f) {
             // Both tables the reader needs are present, but the only entity listed is Account, so
             // the refusal must come from the missing Document row.
             runSql(
                 f,
                 "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);"
                 "INSERT INTO Z_PRIMARYKEY VALUES (1, 'Account', 0, 3);"
                 "CREATE TABLE ZDOCUMENT (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER);");
         },
         CoreDataStoreReader::notALegacyStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scratch directory; a file name of its own keeps a case from meeting
        // the file of another.
        const auto file = scratch / (std::string(c.name) + ".sqlite");
        c.make(file);
        // Taken after the case has made its file, so any difference found later comes from the
        // read.
        const auto before = legacy_testing::snapshot(file);
        // The lambda ends the life of the permissions object with the read, before the checks and
        // the second snapshot run.
        const auto contents = [&] {
            const testing_support::ScopedPermissionChecks permissions;
            return CoreDataStoreReader::read(file, tree.passwords);
        }();
        ASSERT_FALSE(contents.ok());
        EXPECT_EQ(contents.error().code, c.code) << contents.error().describe();
        EXPECT_FALSE(contents.error().message.empty());
        // A file the reader cannot take is named, for the person who must look at it.
        if (c.code == CoreDataStoreReader::copyFailed) {
            EXPECT_NE(contents.error().message.find(file.string()), std::string::npos)
                << contents.error().message;
        }
        EXPECT_EQ(legacy_testing::snapshot(file), before);
    }
    // A path with nothing at it has its own code, apart from those for files that exist but cannot
    // be used.
    const auto missing = CoreDataStoreReader::read(scratch / "none.sqlite", tree.passwords);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, CoreDataStoreReader::missingFile);
}

// Each case hands over the right password for every family but one, so the error can only be about
// that one.
TEST(StoreReaderBadInputTest, AWrongOrMissingPasswordIsOneErrorNamingTheFamily) {
    legacy_testing::FixtureTree tree;
    const auto before = legacy_testing::snapshot(tree.documents());
    struct Case {
        legacy::PasswordFamily family;
        bool remove; // else a wrong one
        long code;
        // Words the message must contain, in the reader's spelling for people: "driving licence"
        // here, though the enumerator is drivingLicense.
        const char* named;
    };
    const Case cases[] = {
        {legacy::PasswordFamily::notes, false, CoreDataStoreReader::passwordWrong, "notes"},
        {legacy::PasswordFamily::militaryID, true, CoreDataStoreReader::passwordMissing, "military ID"},
        {legacy::PasswordFamily::shared, false, CoreDataStoreReader::passwordWrong, "shared"},
        {legacy::PasswordFamily::drivingLicense, false, CoreDataStoreReader::passwordWrong,
         "driving licence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        legacy::LegacyPasswords passwords;
        // Copied one by one from the fixture; the family under test stays unset unless the wrong
        // password is put in below.
        for (const auto family : legacy::kPasswordFamilies)
            if (family != c.family)
                passwords.set(family, std::string(*tree.passwords.find(family)));
        const std::string wrong = "a wrong password of sixty-odd characters, blanks and all";
        if (!c.remove)
            passwords.set(c.family, wrong);
        const auto contents = CoreDataStoreReader::read(tree.storeFile(), passwords);
        ASSERT_FALSE(contents.ok());
        EXPECT_EQ(contents.error().code, c.code);
        EXPECT_NE(contents.error().message.find(c.named), std::string::npos) << contents.error().message;
        // An error message may end up in a log or on a screen, so it must quote neither the
        // password that was tried nor the right one.
        EXPECT_EQ(contents.error().message.find(wrong), std::string::npos);
        EXPECT_EQ(contents.error().message.find(std::string(*tree.passwords.find(c.family))),
                  std::string::npos);
    }
    // One comparison after the loop covers the reads of all the cases.
    EXPECT_EQ(legacy_testing::snapshot(tree.documents()), before);
}

// A store made by hand: numbered sibling columns with several or no values, a column that does
// not exist, a damaged value, and a row of an entity the model does not know.
TEST(StoreReaderBadInputTest, SiblingColumnsAreResolvedPerRowAndDamagedValuesAreMissing) {
    testing_support::TemporaryDirectory scratch;
    const auto file = scratch / "store.sqlite";
    // Entities 7, 9 and 11 name entity 1, Document, as their parent through Z_SUPER. ZNOTES and
    // ZNOTES1 are the numbered siblings, and no column for a timestamp is made.
    runSql(file,
           "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER, Z_NAME VARCHAR, Z_SUPER INTEGER, Z_MAX INTEGER);"
           "INSERT INTO Z_PRIMARYKEY VALUES (1, 'Document', 0, 0), (7, 'Notes', 1, 4), (9, 'Inn', 1, 4),"
           " (11, 'Ghost', 1, 4);"
           "CREATE TABLE ZDOCUMENT (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZNAME VARCHAR,"
           " ZPOSITION INTEGER, ZNOTES BLOB, ZNOTES1 BLOB, ZDELIVERYDATE TIMESTAMP, ZSERIAL VARCHAR);");
    // Only the notes password is set, and the read below must still succeed: no stored value here
    // needs another family.
    legacy::LegacyPasswords passwords;
    passwords.set(legacy::PasswordFamily::notes, "notes test password");
    const legacy::EncryptionTransformer notes(legacy::ValueKind::text, "notes test password");
    // The fixed IV gives the same stored bytes on each run, so whether the damaged copy decodes
    // does not depend on chance. The text is 23 bytes, padded to 32, so 64 bytes are stored with
    // the IV field.
    const auto good =
        notes.transformedValue(legacy::LegacyValue(std::string("одна заметка")), core::Bytes(32, 9));
    ASSERT_TRUE(good.ok());
    core::Bytes damaged = *good;
    // The last byte belongs to the last cipher block. One flipped bit there garbles that whole
    // block on decryption, and with it the padding.
    damaged.back() ^= 1;

    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // Z_OPT is the literal 1 and takes no parameter, so parameter 3 is ZNAME and the numbers run
    // on to 8 for ZSERIAL.
    ASSERT_EQ(
        sqlite3_prepare_v2(database,
                           "INSERT INTO ZDOCUMENT (Z_PK, Z_ENT, Z_OPT, ZNAME, ZPOSITION, ZNOTES, ZNOTES1,"
                           " ZDELIVERYDATE, ZSERIAL) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr),
        SQLITE_OK);
    const auto row = [&](int pk, int ent, const char* name, std::optional<int> position,
                         const core::Bytes* first, const core::Bytes* second, std::optional<double> date) {
        sqlite3_reset(insert);
        // A reset keeps the old bindings. Without this call the "damaged" row, which has no
        // position, would inherit position 1 from the row before.
        sqlite3_clear_bindings(insert);
        sqlite3_bind_int(insert, 1, pk);
        sqlite3_bind_int(insert, 2, ent);
        sqlite3_bind_text(insert, 3, name, -1, SQLITE_TRANSIENT);
        if (position)
            sqlite3_bind_int(insert, 4, *position);
        if (first)
            sqlite3_bind_blob(insert, 5, first->data(), static_cast<int>(first->size()), SQLITE_TRANSIENT);
        if (second)
            sqlite3_bind_blob(insert, 6, second->data(), static_cast<int>(second->size()), SQLITE_TRANSIENT);
        if (date)
            sqlite3_bind_double(insert, 7, *date);
        sqlite3_bind_text(insert, 8, "12 34", -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    };
    // Both siblings hold the very same bytes, and still no value is expected: the reader must not
    // choose, even between equals.
    row(1, 7, "both columns", 2, &*good, &*good, std::nullopt);
    row(2, 7, "second column", 1, nullptr, &*good, std::nullopt);
    row(3, 7, "damaged", std::nullopt, &damaged, nullptr, std::nullopt);
    // A date of 0.0 is a real value, the start of Core Data's count, and must not be taken for a
    // missing one.
    row(4, 9, "tax number", 1, nullptr, nullptr, 0.0);
    // Position 0 would sort this row second if it were kept, so the order of the documents below
    // also shows that it was left out.
    row(5, 11, "ghost", 0, nullptr, nullptr, std::nullopt);
    // The statement must go first, since sqlite3_close refuses a connection that still has one.
    // Closing before the read leaves the reader a finished file.
    sqlite3_finalize(insert);
    sqlite3_close(database);

    const auto contents = CoreDataStoreReader::read(file, passwords);
    ASSERT_TRUE(contents.ok()) << contents.error().describe();
    const auto& documents = contents->documents;
    // Five rows went in; the ghost is the one not returned.
    ASSERT_EQ(documents.size(), 4u);
    // The one without a position first (SQLite sorts NULL first), then position 1 twice (ties by
    // Z_PK), then 2.
    EXPECT_EQ(documents[0].name(), "damaged");
    EXPECT_FALSE(documents[0].text("notes").has_value());
    EXPECT_EQ(documents[1].name(), "second column");
    EXPECT_EQ(documents[1].text("notes"), "одна заметка");
    EXPECT_EQ(documents[2].name(), "tax number");
    EXPECT_EQ(documents[2].date("deliveryDate"), core::Date(978307200.0)); // 1 January 2001
    EXPECT_EQ(documents[2].text("serial"), "12 34");
    EXPECT_FALSE(documents[2].timestamp().has_value()); // no such column
    EXPECT_EQ(documents[3].name(), "both columns");
    EXPECT_FALSE(documents[3].text("notes").has_value());
    // Rows 1, 3 and 5 by Z_PK give one problem each, in that order, while the documents are
    // ordered by position. The missing timestamp column gives none.
    ASSERT_EQ(contents->problems.size(), 3u);
    EXPECT_NE(contents->problems[0].find("several"), std::string::npos);
    EXPECT_NE(contents->problems[1].find("cannot be decoded"), std::string::npos);
    EXPECT_NE(contents->problems[2].find("no known document entity"), std::string::npos);
}

} // namespace
