#include "LegacyTestSupport.h"
#include "legacy/core/CoreDataStoreReader.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

using legacy::CoreDataStoreReader;
using legacy_fixture::LegacyFixtureMaker;
using nlohmann::json;

// Compares one read document with its manifest entry, every attribute both ways.
void expectMatches(const legacy::Document& document, const json& expected) {
    SCOPED_TRACE(expected["entity"].get<std::string>() + " " +
                 std::to_string(expected["primaryKey"].get<long>()));
    EXPECT_EQ(document.entityName(), expected["entity"].get<std::string>());
    EXPECT_EQ(document.primaryKey(), expected["primaryKey"].get<std::int64_t>());
    const json& values = expected["values"];
    const auto check = [&](const legacy::AttributeInfo& attribute) {
        const std::string name(attribute.name);
        SCOPED_TRACE(name);
        const legacy::LegacyValue* value = document.value(name);
        if (!values.contains(name)) {
            EXPECT_EQ(value, nullptr);
            return;
        }
        ASSERT_NE(value, nullptr) << expected["encodings"][name];
        const json& want = values[name];
        if (want.contains("text"))
            EXPECT_EQ(std::get<std::string>(*value), want["text"].get<std::string>());
        else if (want.contains("number"))
            EXPECT_EQ(std::get<std::int64_t>(*value), want["number"].get<std::int64_t>());
        else if (want.contains("date"))
            // Plain columns hold seconds since 2001 as a double: equal to the microsecond.
            EXPECT_NEAR(std::get<core::Date>(*value).secondsSince1970(), want["date"].get<double>(), 1e-6);
        else
            EXPECT_EQ(legacy_testing::sha256Hex(std::get<legacy::LegacyImage>(*value).data),
                      want["image"]["sha256"].get<std::string>());
    };
    for (const auto& attribute : legacy::LegacyEntities::documentAttributes())
        check(attribute);
    for (const auto& attribute : document.entity().attributes)
        check(attribute);
}

TEST(StoreReaderTest, EveryFixtureRecordReadsAsTheManifestUnderBothNumberings) {
    for (const auto numbering :
         {LegacyFixtureMaker::Numbering::forward, LegacyFixtureMaker::Numbering::reverse}) {
        SCOPED_TRACE(numbering == LegacyFixtureMaker::Numbering::forward ? "forward" : "reverse");
        legacy_testing::FixtureTree tree(numbering);
        ASSERT_TRUE(tree.manifest.contains("documents"));
        const auto before = legacy_testing::snapshot(tree.documents());
        ASSERT_TRUE(before.contains(tree.storeFile().string() + "-wal"));

        const auto contents = CoreDataStoreReader::read(tree.storeFile(), tree.passwords);
        ASSERT_TRUE(contents.ok()) << contents.error().describe();
        EXPECT_TRUE(contents->problems.empty()) << contents->problems.front();
        const json& documents = tree.manifest["documents"];
        ASSERT_EQ(contents->documents.size(), documents.size());
        int inLog = 0;
        for (std::size_t i = 0; i < documents.size(); ++i) {
            expectMatches(contents->documents[i], documents[i]);
            inLog += documents[i]["inWriteAheadLog"].get<bool>() ? 1 : 0;
        }
        EXPECT_GT(inLog, 0);
        // The reader worked on a private copy: nothing under the documents directory changed.
        EXPECT_EQ(legacy_testing::snapshot(tree.documents()), before);
    }
}

using SqliteConnection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

SqliteConnection openForWriting(const std::filesystem::path& file) {
    sqlite3* opened = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    return SqliteConnection(opened, sqlite3_close_v2);
}

void executeOn(sqlite3* database, const char* sql) {
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
}

// Bytes 18 and 19 of the store's header: 2 and 2 in write-ahead-log mode, 1 and 1 under a rollback
// journal.
std::pair<int, int> formatVersions(const std::filesystem::path& store) {
    const auto bytes = testing_support::readBytes(store);
    if (!bytes.ok() || bytes->size() < 20)
        return {0, 0};
    return {(*bytes)[18], (*bytes)[19]};
}

bool hasCompanion(const std::filesystem::path& store) {
    for (const auto suffix : CoreDataStoreReader::kCompanionSuffixes)
        if (std::filesystem::exists(store.string() + std::string(suffix)))
            return true;
    return false;
}

// A writer cut off half way: every record changed in one transaction too large for SQLite's cache,
// so that changed pages reach the file before the end, and the file and its journal taken as they
// are then. Only the journal's rollback gives the records back.
void leaveHotJournal(const std::filesystem::path& store) {
    executeOn(openForWriting(store).get(), "PRAGMA journal_mode=DELETE;");
    const auto committed = testing_support::readBytes(store);
    testing_support::TemporaryDirectory scratch;
    const auto writing = scratch / "writing.sqlite";
    std::filesystem::copy_file(store, writing);
    const auto database = openForWriting(writing);
    executeOn(database.get(), "PRAGMA cache_size=10; BEGIN; UPDATE ZDOCUMENT SET ZNAME = randomblob(20000);");
    std::filesystem::copy_file(writing, store, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(writing.string() + "-journal", store.string() + "-journal");
    executeOn(database.get(), "ROLLBACK;");
    ASSERT_TRUE(committed.ok());
    ASSERT_TRUE(testing_support::readBytes(store).valueOr({}) != *committed)
        << "no changed page reached the file";
}

// While alive, TMPDIR names `folder`: where the reader makes its private copy, when it makes one.
class TemporaryFolderSetting final {
public:
    explicit TemporaryFolderSetting(const std::filesystem::path& folder) {
        if (const char* value = std::getenv("TMPDIR"))
            m_saved = value;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting() {
        if (m_saved)
            ::setenv("TMPDIR", m_saved->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    std::optional<std::string> m_saved;
};

// The store as the older release may have left it. A store with a companion is read from a private
// copy (SQLite applies a log or journal only from files), one without from memory: either way every
// record reads as written, nothing appears or changes beside the store, and nothing is left in the
// temporary folder. Where that folder takes nothing, only the read that needs a copy fails.
TEST(StoreReaderTest, EveryFormOfTheStoreReadsAsTheManifestAndLeavesNothingBehind) {
    struct Form {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        bool companion;
        std::pair<int, int> versions;
    };
    const Form forms[] = {
        {"rows still in the write-ahead log", [](const auto&) {}, true, {2, 2}},
        {"a hot journal", leaveHotJournal, true, {1, 1}},
        {"write-ahead-log mode, its log checkpointed and gone",
         [](const auto& store) {
             executeOn(openForWriting(store).get(), "PRAGMA wal_checkpoint(TRUNCATE);");
         },
         false,
         {2, 2}},
        {"rollback-journal mode",
         [](const auto& store) { executeOn(openForWriting(store).get(), "PRAGMA journal_mode=DELETE;"); },
         false,
         {1, 1}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        legacy_testing::FixtureTree tree;
        const auto store = tree.storeFile();
        form.make(store);
        if (testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(hasCompanion(store), form.companion);
        ASSERT_EQ(formatVersions(store), form.versions);
        const auto before = legacy_testing::snapshot(tree.documents());
        const auto names = legacy_testing::entryNames(tree.documents());
        const testing_support::TemporaryDirectory temporary;
        {
            const TemporaryFolderSetting setting(temporary.path());
            const auto contents = CoreDataStoreReader::read(store, tree.passwords);
            ASSERT_TRUE(contents.ok()) << contents.error().describe();
            EXPECT_TRUE(contents->problems.empty()) << contents->problems.front();
            const json& documents = tree.manifest["documents"];
            ASSERT_EQ(contents->documents.size(), documents.size());
            for (std::size_t i = 0; i < documents.size(); ++i)
                expectMatches(contents->documents[i], documents[i]);
        }
        EXPECT_EQ(legacy_testing::snapshot(tree.documents()), before);
        EXPECT_EQ(legacy_testing::entryNames(tree.documents()), names);
        EXPECT_TRUE(legacy_testing::entryNames(temporary.path()).empty());

        testing_support::makeReadOnly(temporary.path());
        const TemporaryFolderSetting setting(temporary.path());
        const testing_support::ScopedPermissionChecks permissions;
        const auto without = CoreDataStoreReader::read(store, tree.passwords);
        if (form.companion) {
            ASSERT_FALSE(without.ok());
            EXPECT_EQ(without.error().code, CoreDataStoreReader::copyFailed) << without.error().describe();
        } else {
            ASSERT_TRUE(without.ok()) << without.error().describe();
            EXPECT_EQ(without->documents.size(), tree.manifest["documents"].size());
        }
    }
}

TEST(StoreReaderTest, FixtureCoversTheCasesItPromises) {
    legacy_testing::FixtureTree tree;
    const json& documents = tree.manifest["documents"];
    std::set<std::string> entities;
    bool empty = false, negative = false, categories = false, jpegPhoto = false, archivedPhoto = false;
    for (const auto& document : documents) {
        entities.insert(document["entity"].get<std::string>());
        const json& values = document["values"];
        empty |= values.empty();
        negative |= values.contains("timestamp") && values["timestamp"]["number"].get<std::int64_t>() < 0;
        categories |= values.contains("categories") && values["categories"]["text"] == "(C)(A)";
        if (values.contains("photo")) {
            const auto encoder = document["encodings"]["photo"].get<std::string>();
            (encoder == "JPGImageEncryptionTransformer" ? jpegPhoto : archivedPhoto) = true;
        }
    }
    EXPECT_EQ(entities.size(), 12u);
    EXPECT_TRUE(empty && negative && categories && jpegPhoto && archivedPhoto);
    EXPECT_EQ(tree.manifest["transformerClasses"].size(), 23u);
    // The empty record has no position, so it reads first (SQLite sorts NULL first).
    EXPECT_TRUE(documents.front()["values"].empty());
}

} // namespace
