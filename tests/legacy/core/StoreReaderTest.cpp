#include "LegacyTestSupport.h"
#include "legacy/core/CoreDataStoreReader.h"

#include <cmath>
#include <gtest/gtest.h>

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
