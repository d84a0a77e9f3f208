/*
 * Checks the reader that turns a JSON file into a model document. Each test writes small files
 * into a temporary directory, reads one back and looks at the document or at the error. The tests
 * draw a line between two kinds of trouble: a photo or scan reference that leads nowhere leaves a
 * readable document without it, while a malformed file, an unusable type or a missing file is an
 * error.
 */
#include "templates/core/DocumentSample.h"

#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "platform/gfx/Image.h"
#include "templates/TemplateTestSupport.h"

#include <gtest/gtest.h>

namespace {

using templates::DocumentSample;

class DocumentSampleTest : public ::testing::Test {
protected:
    testing_support::TemporaryDirectory directory{"dv-sample"};
    // Returns the full path so that a write can stand directly inside a read. The loops reuse one
    // name, so a write has to replace the earlier text.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto path = directory.path() / name;
        template_tests::writeFile(path, text);
        return path;
    }
};

TEST_F(DocumentSampleTest, ReadsTheStoredFormWithThePortrait) {
    const auto file =
        write("passport.json", R"({"type": 110, "name": "Паспорт", "serial": "4512", "code": "770045",
        "person": {"lastName": "Иванова", "photo": "portrait"}, "registration": {"date": "21.09.2015"}})");
    const auto document = DocumentSample::read(file);
    ASSERT_TRUE(document.ok()) << document.error().describe();
    // The cast proves that type 110 yields the passport class. The pointer is borrowed from
    // document, which has to outlive it.
    const auto* passport = dynamic_cast<const model::DRuPassport*>(document->get());
    ASSERT_NE(passport, nullptr);
    EXPECT_EQ(passport->codeWithMask(), "770-045");
    EXPECT_EQ(passport->person()->lastName(), "Иванова");
    ASSERT_NE(passport->person()->photo(), nullptr);
    ASSERT_NE(passport->person()->photo()->image(), nullptr);
    // No file named "portrait" was written, so the picture comes from the reader itself.
    EXPECT_EQ(passport->person()->photo()->image()->size(), (gfx::Size{120, 160}));
    EXPECT_TRUE(passport->registration()->date().has_value());
}

TEST_F(DocumentSampleTest, APhotoNamesAFileBesideTheDocument) {
    const auto png = gfx::Image::create(30, 40, 2.0)->encodePng();
    ASSERT_TRUE(png.ok());
    write("face.png", std::string(png->begin(), png->end()));
    const auto cases = std::vector<std::pair<std::string, bool>>{
        {"face.png", true}, {"missing.png", false}, {"../face.png", false}, {"", false}};
    for (const auto& [name, found] : cases) {
        // The name is pasted into the JSON unescaped, giving {"photo": "face.png"}; names in the
        // table must therefore hold no quotes or backslashes.
        const auto document = DocumentSample::read(
            write("doc.json", R"({"type": 110, "person": {"photo": ")" + name + R"("}})"));
        ASSERT_TRUE(document.ok()) << name;
        // A name that yields no photo is not an error: the document reads and only its photo is
        // null.
        EXPECT_EQ((*document)->person()->photo() != nullptr, found) << name;
    }
}

// A document read on its own has no store behind it: a reference to stored scans reads as none
// (and is kept), never as a read through a missing store.
TEST_F(DocumentSampleTest, ReferencesToStoredScansReadAsNone) {
    // The second list mixes a malformed uid with a bare number; neither may make the whole
    // document fail.
    for (const std::string scans :
         {R"([{"uid": "2B5E9A2C-1F0D-4C57-9C43-5B6A8E1F0D11"}])", R"([{"uid": "x"}, 7])"}) {
        const auto document =
            DocumentSample::read(write("doc.json", R"({"type": 110, "scans": )" + scans + "}"));
        ASSERT_TRUE(document.ok()) << scans;
        EXPECT_TRUE((*document)->scans().empty()) << scans;
    }
}

TEST_F(DocumentSampleTest, BadFilesAreErrors) {
    // Each text breaks one rule. 1e400 is valid JSON but exceeds the largest double, about
    // 1.8e308; the 100000 brackets are balanced, so only their depth can be refused.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{type"},
        {"no object", "[1, 2]"},
        {"no type", R"({"name": "x"})"},
        {"a type that is no number", R"({"type": "110"})"},
        {"an unknown type", R"({"type": 999})"},
        {"a number past a double", R"({"type": 110, "name": 1e400})"},
        {"nesting past the limit",
         R"({"type": 110, "name": )" + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DocumentSample::read(write("bad.json", c.text)).ok()) << c.what;
    EXPECT_FALSE(DocumentSample::read(directory.path() / "none.json").ok()) << "a missing file";
}

} // namespace
