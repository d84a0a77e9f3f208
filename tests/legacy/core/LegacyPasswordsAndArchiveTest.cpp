/*
 * Checks how the old release's passwords are loaded from a JSON file and how a picture is found
 * inside a keyed archive. The password test rewrites one temporary file for each case, loads it
 * directly, then reaches it through a path kept in the settings, and last writes the loaded set
 * back out and reads it again. The archive test makes archives with the code's own writer and also
 * builds a property list by hand, to cover object lists the writer is not asked for.
 */
#include "legacy/core/KeyedArchive.h"
#include "legacy/core/LegacyPasswords.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

namespace {

using legacy::LegacyPasswords;
using legacy::PasswordFamily;

TEST(LegacyPasswordsTest, ReadFromTheFileTheSettingNames) {
    testing_support::TemporaryDirectory directory;
    const auto file = directory / "passwords.json";
    struct Case {
        const char* name;
        std::string content;
        bool ok;
    };
    // One unknown name or one value that is not text fails the whole load; such entries are not
    // skipped. Only the first row loads, so the checks after the continue can expect its two
    // values.
    const Case cases[] = {
        {"two families", R"({"notes": "n o t e s !", "shared": "twenty characters..."})", true},
        {"unknown family", R"({"note": "x"})", false},
        {"not text", R"({"notes": 5})", false},
        {"not an object", R"(["notes"])", false},
        {"not JSON", "notes=secret", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(core::files::writeFileAtomically(file, c.content).ok());
        const auto loaded = LegacyPasswords::load(file);
        ASSERT_EQ(loaded.ok(), c.ok);
        if (!loaded.ok()) {
            // No error text repeats what the file holds as a value.
            EXPECT_EQ(loaded.error().message.find("secret"), std::string::npos);
            continue;
        }
        EXPECT_EQ(loaded->find(PasswordFamily::notes), "n o t e s !");
        EXPECT_EQ(loaded->find(PasswordFamily::shared), "twenty characters...");
        EXPECT_FALSE(loaded->has(PasswordFamily::militaryID));
    }
    EXPECT_FALSE(LegacyPasswords::load(directory / "none.json").ok());

    core::Defaults defaults(directory / "defaults.json");
    const auto none = LegacyPasswords::fromSettings(defaults);
    // With no file named in the settings the load succeeds with an empty set, unlike a direct load
    // of a file that does not exist, which is an error.
    ASSERT_TRUE(none.ok());
    for (const auto family : legacy::kPasswordFamilies)
        EXPECT_FALSE(none->has(family));
    ASSERT_TRUE(core::files::writeFileAtomically(file, std::string(R"({"scanImage": "scan"})")).ok());
    defaults.setString(file.string(), LegacyPasswords::kFileSettingKey);
    const auto named = LegacyPasswords::fromSettings(defaults);
    ASSERT_TRUE(named.ok());
    EXPECT_EQ(named->find(PasswordFamily::scanImage), "scan");
    // The file form reads back the same.
    ASSERT_TRUE(core::files::writeFileAtomically(file, named->toJson()).ok());
    EXPECT_EQ(LegacyPasswords::load(file)->find(PasswordFamily::scanImage), "scan");
}

TEST(KeyedArchiveTest, ThePictureIsTheDataObjectWithAPictureSignatureInEitherForm) {
    // The samples are just a signature and a few bytes more, FF D8 FF for JPEG and the eight-byte
    // PNG signature, so the search cannot depend on a picture that decodes.
    const core::Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    const core::Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 9};
    for (const auto format : {legacy::PropertyList::Format::binary, legacy::PropertyList::Format::xml})
        for (const auto& picture : {jpeg, png}) {
            const auto archive = legacy::KeyedArchive::archivePicture(picture, format);
            const auto read = legacy::KeyedArchive::pictureData(archive);
            ASSERT_TRUE(read.ok()) << read.error().describe();
            EXPECT_EQ(*read, picture);
        }
    // Other data objects before the picture are passed over; an archive without one is an error.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$top", plist_new_dict());
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    // The length 13 leaves out the literal's closing zero.
    plist_array_append_item(objects, plist_new_data("not a picture", 13));
    // The dictionary takes over the array node without copying it, so the objects pointer stays
    // usable and the picture appended through it later shows up in the same list.
    plist_dict_set_item(root, "$objects", objects);
    const legacy::PropertyList withoutPicture(root);
    const auto bytes = withoutPicture.serialize(legacy::PropertyList::Format::binary);
    EXPECT_EQ(legacy::KeyedArchive::pictureData(bytes).error().code, legacy::KeyedArchive::noPicture);
    plist_array_append_item(objects, plist_new_data(reinterpret_cast<const char*>(png.data()), png.size()));
    EXPECT_EQ(*legacy::KeyedArchive::pictureData(withoutPicture.serialize(legacy::PropertyList::Format::xml)),
              png);
    // The right magic with no body must be reported as no archive at all, a different code from a
    // readable archive that holds no picture.
    EXPECT_EQ(legacy::KeyedArchive::pictureData(core::bytesOf("bplist00 and then nothing")).error().code,
              legacy::KeyedArchive::notAnArchive);
}

} // namespace
