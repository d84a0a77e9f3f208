#include "LegacyTestSupport.h"
#include "legacy/core/DocumentScanRepository.h"
#include "legacy/core/ICloudScansDirectory.h"
#include "legacy/core/LocalScansDirectory.h"
#include "legacy/core/PropertyList.h"
#include "platform/core/RunLoop.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using legacy::DocumentScan;
using legacy::DocumentScanRepository;
using legacy::LocalScansDirectory;
using nlohmann::json;

class ScansTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }

    legacy_testing::FixtureTree tree;
};

TEST_F(ScansTest, EveryFixtureScanReadsAsTheManifestAndNothingChanges) {
    const auto before = legacy_testing::snapshot(tree.documents());
    const LocalScansDirectory directory(tree.documents(), tree.passwords);
    const json& scans = tree.manifest["scans"];
    ASSERT_EQ(scans.size(), 3u);
    bool sawNegative = false, sawBinary = false;
    for (const auto& [folder, expected] : scans.items()) {
        SCOPED_TRACE(folder);
        const std::int64_t timestamp = std::stoll(folder);
        sawNegative |= timestamp < 0;
        sawBinary |= expected["listFormat"] == "binary";
        EXPECT_EQ(directory.rootURLForDocumentId(timestamp), tree.documents() / "Scans" / folder);
        const auto listing = directory.fetchScansForDocumentId(timestamp);
        ASSERT_TRUE(listing.ok()) << listing.error().describe();
        EXPECT_TRUE(listing->problems.empty());
        const json& items = expected["items"];
        ASSERT_EQ(listing->scans.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DocumentScan& scan = listing->scans[i];
            EXPECT_EQ(scan.url().filename(), items[i]["file"].get<std::string>());
            const auto image = scan.image();
            if (items[i].contains("image")) {
                ASSERT_TRUE(image.ok()) << image.error().describe();
                EXPECT_EQ(legacy_testing::sha256Hex(image->data),
                          items[i]["image"]["sha256"].get<std::string>());
                EXPECT_TRUE(image->decode().ok());
                // Decrypted anew on each ask.
                EXPECT_EQ(scan.image()->data, image->data);
            } else {
                ASSERT_FALSE(image.ok());
                const long code =
                    items[i].contains("missing") ? DocumentScan::missingFile : DocumentScan::undecodable;
                EXPECT_EQ(image.error().code, code) << image.error().message;
            }
        }
    }
    EXPECT_TRUE(sawNegative && sawBinary);
    EXPECT_EQ(legacy_testing::snapshot(tree.documents()), before);
}

TEST_F(ScansTest, ListsWithoutFileDamagedOrNamingOutsideTheFolder) {
    const LocalScansDirectory directory(tree.documents(), tree.passwords);
    // No folder, no list: no scans, and asking creates nothing.
    const auto none = directory.fetchScansForDocumentId(42);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->scans.empty());
    EXPECT_FALSE(core::files::exists(tree.documents() / "Scans" / "42"));

    const auto folder = tree.documents() / "Scans" / "77";
    ASSERT_TRUE(core::files::createDirectories(folder).ok());
    const auto list = folder / "List.sca";
    struct Case {
        const char* name;
        core::Bytes content;
        bool ok;
        std::vector<std::string> scans;
        std::size_t problems;
    };
    const auto xml = [](const std::vector<std::string>& names) {
        return legacy::PropertyList::fromStrings(names).serialize(legacy::PropertyList::Format::xml);
    };
    const Case cases[] = {
        {"empty file", {}, true, {}, 0},
        {"damaged", core::bytesOf("<?xml version=\"1.0\"?><plist><array><string>A.sca"), false, {}, 0},
        {"not a list", core::bytesOf("garbage that is no property list"), false, {}, 0},
        {"names outside",
         xml({"../escape.sca", "/etc/passwd", "a/b.sca", "..", "", "GOOD.sca"}),
         true,
         {"GOOD.sca"},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(core::files::writeFileAtomically(list, core::ByteView(c.content)).ok());
        const auto before = legacy_testing::snapshot(folder);
        const auto listing = directory.fetchScansForDocumentId(77);
        ASSERT_EQ(listing.ok(), c.ok);
        if (listing.ok()) {
            std::vector<std::string> names;
            for (const auto& scan : listing->scans) {
                names.push_back(scan.url().filename().string());
                EXPECT_EQ(scan.url().parent_path(), folder);
            }
            EXPECT_EQ(names, c.scans);
            EXPECT_EQ(listing->problems.size(), c.problems);
        } else {
            EXPECT_NE(listing.error().message.find("damaged"), std::string::npos) << listing.error().message;
        }
        EXPECT_EQ(legacy_testing::snapshot(folder), before);
    }
}

TEST_F(ScansTest, AScanWithoutPasswordOrDamagedHasNoPictureAndSaysWhy) {
    const json& scans = tree.manifest["scans"];
    const std::string folder = scans.begin().key();
    const json& expected = scans.begin().value();
    const auto file = tree.documents() / "Scans" / folder / expected["items"][0]["file"].get<std::string>();
    EXPECT_EQ(DocumentScan(file, std::nullopt).image().error().code, DocumentScan::missingPassword);
    auto bytes = core::files::readFile(file);
    ASSERT_TRUE(bytes.ok());
    const std::string scanPassword(*tree.passwords.find(legacy::PasswordFamily::scanImage));
    for (const std::size_t length : {std::size_t(0), std::size_t(20), std::size_t(47), bytes->size() - 1}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(core::files::writeFileAtomically(file, core::ByteView(bytes->data(), length)).ok());
        const auto image = DocumentScan(file, scanPassword).image();
        ASSERT_FALSE(image.ok());
        EXPECT_EQ(image.error().code, DocumentScan::undecodable);
    }
}

TEST_F(ScansTest, RepositoryChoosesTheLocalRootAndRemovesOnlyIt) {
    const auto other = tree.documents() / "DorvellaScans";
    ASSERT_TRUE(core::files::createDirectories(other).ok());
    const auto repository = DocumentScanRepository::create(tree.documents(), tree.passwords);
    EXPECT_FALSE(repository->fetchScansForDocumentId(1).ok()); // before the load
    repository->loadTryUseiCloud(true);
    repository->loadTryUseiCloud(true); // a repeat while the first runs is ignored
    repository->waitForQueue();
    EXPECT_TRUE(repository->loaded());
    EXPECT_FALSE(repository->loading());
    EXPECT_TRUE(repository->tryUsingICloud());
    EXPECT_EQ(repository->scansDirectory(), repository->localDirectory());

    const std::string folder = tree.manifest["scans"].begin().key();
    const json& expected = tree.manifest["scans"].begin().value();
    const auto listing = repository->fetchScansForDocumentId(std::stoll(folder));
    ASSERT_TRUE(listing.ok());
    EXPECT_EQ(listing->scans.size(), expected["items"].size());

    std::optional<core::Status> outcome;
    repository->removeAllScansWithCompletion([&](core::Status status) { outcome = status; });
    repository->waitForQueue();
    for (int i = 0; i < 200 && !outcome; ++i) {
        core::RunLoop::main().runUntilIdle();
        if (!outcome)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->ok());
    EXPECT_FALSE(core::files::exists(tree.documents() / "Scans"));
    EXPECT_TRUE(core::files::exists(other));
    EXPECT_TRUE(core::files::exists(tree.storeFile()));
}

TEST(ICloudScansDirectoryTest, OnlyDownloadedItemsAndOnlyWhenTheListIsDownloaded) {
    const std::filesystem::path folder = "/c/DorvellaScans/1400000000";
    const auto item = [&](const std::string& name, std::optional<bool> downloaded) {
        services::CloudItem result;
        result.url = folder / name;
        result.isDownloaded = downloaded;
        return result;
    };
    const std::vector<std::string> names{"A.sca", "B.sca", "C.sca"};
    struct Case {
        const char* name;
        std::vector<services::CloudItem> results;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"list only in the cloud", {item("List.sca", false), item("A.sca", true), item("B.sca", true)}, {}},
        {"list not in the results", {item("A.sca", true)}, {}},
        {"one of three still in the cloud",
         {item("List.sca", true), item("A.sca", true), item("B.sca", false), item("C.sca", true)},
         {"A.sca", "C.sca"}},
        {"first result for a URL decides",
         {item("List.sca", true), item("A.sca", false), item("A.sca", true)},
         {}},
        {"no download state reads as not downloaded",
         {item("List.sca", true), item("B.sca", std::nullopt)},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            legacy::ICloudScansDirectory::downloadedNames(c.results, folder, folder / "List.sca", names),
            c.expected);
    }
}

} // namespace
