/*
 * Checks which files a PLeftovers, built over a store file, an image directory and a temporary
 * directory, finds and removes. The fixture sets up the image directory and the store file, each
 * test adds files around them, and the disk is looked at again after the removal. One test covers
 * leftovers known by their place and file name alone, the other covers pictures judged by whether
 * the JSON data names them. The find call comes before the matching remove, because remove takes
 * away what find would report.
 */
#include "model/store/PLeftovers.h"

#include "StoreTestSupport.h"
#include "model/store/PImageStore.h"
#include "platform/core/Uuid.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using model::PLeftovers;
namespace files = core::files;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class PLeftoversTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The store file's content does not
    // matter to the tests, which look only at whether it is still there.
    void SetUp() override {
        ASSERT_TRUE(files::createDirectories(images()).ok());
        storetest::writeText(dir / "ob", "{}");
    }
    files::Path images() const { return dir / "im"; }
    // Built anew for every call, so a remove cannot lean on what an earlier find kept in the
    // object.
    PLeftovers leftovers() const { return PLeftovers(dir / "ob", images(), dir / "temp"); }
    // The bare UUID as a file name, without an extension, is what makes the file a picture here.
    // The content is plain text and plays no part.
    files::Path picture() {
        const auto path = images() / core::makeUuidString();
        storetest::writeText(path, "picture");
        return path;
    }

    storetest::TemporaryDirectory dir;
};

// Found by a listing of their own, or among the image directory's listing made for the sign-in, which
// then loses the names removed.
TEST_F(PLeftoversTest, OnlyTemporaryFilesOfTheStoreAndOfPicturesAndThePasswordChangeAreLeftovers) {
    // Both passes share one directory, so the second also meets the kept files and directories of
    // the first. Its expected list names only its own files, which holds only if the first pass
    // removed all of its own.
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "with a listing" : "listing by itself");
        const std::string uuid = core::makeUuidString();
        const auto picturePath = picture();
        const std::string pictureName = picturePath.filename().string();
        // The pattern is a dot, the target's name, a dot, a UUID and ".tmp", beside the target. In
        // the image directory the target must itself be a UUID, in either case, and need not
        // exist: the third name belongs to no picture.
        const std::vector<files::Path> ours = {
            dir / (".ob." + uuid + ".tmp"),
            images() / ("." + pictureName + "." + uuid + ".tmp"),
            images() / ("." + lower(core::makeUuidString()) + "." + uuid + ".tmp"),
        };
        // Each name misses the pattern in one respect: another ending, a target that is neither
        // the store nor a picture, no UUID, or the right name in the wrong directory.
        const std::vector<files::Path> theirs = {
            dir / (".ob." + uuid + ".old"),
            dir / (".im." + uuid + ".tmp"),
            dir / (".other." + uuid + ".tmp"),
            dir / "ob.tmp",
            images() / (".ob." + uuid + ".tmp"),
            images() / (".readme." + uuid + ".tmp"),
            images() / "notes",
            dir / ("." + pictureName + "." + uuid + ".tmp"),
        };
        for (const auto& path : ours)
            storetest::writeText(path, "partial");
        for (const auto& path : theirs)
            storetest::writeText(path, "keep");
        // The temporary directory counts as one leftover with all it holds, so the expected list
        // gets "temp" but not "temp/im".
        ASSERT_TRUE(files::createDirectories(dir / "temp" / "im").ok());
        // Directories of the temporary pattern are not temporary files.
        ASSERT_TRUE(files::createDirectories(dir / (".ob." + core::makeUuidString() + ".tmp")).ok());
        ASSERT_TRUE(
            files::createDirectories(images() / ("." + core::makeUuidString() + "." + uuid + ".tmp")).ok());

        // Three files and the directory make four entries. They are sorted because find gives its
        // paths in order and the vectors are compared element by element.
        auto expected = ours;
        expected.push_back(dir / "temp");
        std::sort(expected.begin(), expected.end());
        // Taken after all files are written and before anything is removed, since the listed pass
        // judges the image directory by it.
        auto listing = model::PImageStore::listFiles(images());
        ASSERT_TRUE(listing);
        EXPECT_EQ(listed ? leftovers().find(*listing) : leftovers().find(), expected);
        const auto removed = listed ? leftovers().remove(*listing) : leftovers().remove();
        ASSERT_TRUE(removed.ok());
        EXPECT_EQ(*removed, expected.size());
        // Called without the listing, so it reads the disk and does not trust the updated names.
        EXPECT_TRUE(leftovers().find().empty());
        for (const auto& path : theirs)
            EXPECT_TRUE(files::isFile(path)) << path;
        EXPECT_TRUE(files::isFile(picturePath));
        EXPECT_TRUE(files::isFile(dir / "ob"));
        if (listed) {
            // The caller goes on using the listing after the removal, so it must equal a fresh
            // one.
            EXPECT_EQ(*listing, *model::PImageStore::listFiles(images()));
        }
    }
}

// The rule is that a picture's name protects it wherever it occurs in the data, as key or value,
// in either case, even inside longer text. Only the complete name counts.
TEST_F(PLeftoversTest, APictureNamedAnywhereInTheDataStays) {
    struct Case {
        const char* how;
        // A function, because each case gets a picture with a new name and the data must be built
        // around it.
        std::function<nlohmann::json(const std::string& name)> data;
        bool stays;
    };
    const auto json = [](const std::string& text) { return nlohmann::json::parse(text); };
    // In the overlapping case the 28 characters in front and the first 8 of the name already look
    // like a UUID of 36. A search that went on behind that match would miss the name, which starts
    // at offset 28. The partial case gives 35 of the 36 characters, which protects nothing.
    const Case cases[] = {
        {"as a ref in an entry",
         [&](const std::string& name) {
             return json(R"({"scans":{"S":{"image":{"uid":")" + name + R"("}}}})");
         },
         true},
        {"in an array", [&](const std::string& name) { return json(R"({"x":[1,")" + name + R"("]})"); },
         true},
        {"as a key", [&](const std::string& name) { return json(R"({"t":{")" + name + R"(":1}})"); }, true},
        {"in lower case",
         [&](const std::string& name) { return json(R"({"uid":")" + lower(name) + R"("})"); }, true},
        {"overlapping other UUID text",
         [&](const std::string& name) {
             return json(R"({"s":"AAAAAAAA-AAAA-AAAA-AAAA-AAAA)" + name + R"("})");
         },
         true},
        {"right after a named UUID",
         [&](const std::string& name) {
             return json(R"({"s":")" + core::makeUuidString() + lower(name) + R"("})");
         },
         true},
        {"at the end of a text of hyphens",
         [&](const std::string& name) { return json(R"({"s":"--------a-b-c-)" + name + R"("})"); }, true},
        {"inside a longer text",
         [&](const std::string& name) { return json(R"({"path":"im/)" + name + R"(.jpg"})"); }, true},
        {"nowhere",
         [&](const std::string&) {
             return json(R"({"uid":")" + core::makeUuidString() + R"(","n":12,"s":"text"})");
         },
         false},
        {"only in part",
         [&](const std::string& name) { return json(R"({"uid":")" + name.substr(0, 35) + R"("})"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const auto path = picture();
        const auto data = c.data(path.filename().string());
        const auto unnamed = leftovers().findUnnamedPictures(data);
        // This holds only while the case's own picture is the sole one in the directory.
        EXPECT_EQ(unnamed.empty(), c.stays);
        const auto removed = leftovers().removeUnnamedPictures(data);
        ASSERT_TRUE(removed.ok());
        EXPECT_EQ(files::isFile(path), c.stays);
        // A picture that stayed must go before the next case, whose data does not name it and
        // which would then report it as unnamed.
        if (files::isFile(path)) {
            ASSERT_TRUE(files::removeAll(path).ok());
        }
    }
    // Files that are no pictures are never judged by the data.
    storetest::writeText(images() / "notes", "keep");
    // The empty object names nothing, so a picture would be removed here.
    ASSERT_TRUE(leftovers().removeUnnamedPictures(nlohmann::json::object()).ok());
    EXPECT_TRUE(files::isFile(images() / "notes"));
}

} // namespace
