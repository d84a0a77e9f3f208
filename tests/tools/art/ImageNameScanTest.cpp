/*
 * Scans the program's sources as plain text for image names and checks that each has a catalogue
 * entry and picture files at both scales. One function finds the names in a string, another feeds
 * it the source files and adds the place of each find, and the last test looks the names up. The
 * scan does not parse the language, so a look-up written inside a comment counts as well.
 */
#include "platform/gfx/Image.h"
#include "tools/art/Catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

// Every image name the code asks for is found in the sources and has its pictures: a literal
// passed straight to a look-up, or a literal marked as an image name where it sits in a table.

namespace {

namespace fs = std::filesystem;

struct NameUse {
    std::string name;
    int line{0};
    friend bool operator==(const NameUse&, const NameUse&) = default;
};

// Accepts two forms: a look-up call whose first argument is a lone literal, and a literal with the
// _image suffix. The literal in a call must be followed by a comma or a closing bracket, which
// leaves out "built" + suffix, where the full name is known only at run time.
std::vector<NameUse> imageNamesInText(const std::string& text) {
    static const std::regex forms(
        R"re(\b(?:imageNamed|stretchableImageNamed|barButtonWithImageName)\s*\(\s*"([A-Za-z0-9_~]+)"\s*[,)]|"([A-Za-z0-9_~]+)"_image\b)re");
    std::vector<NameUse> uses;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), forms); it != std::sregex_iterator();
         ++it) {
        // The offset is where the whole match starts, so a call broken over two lines is reported
        // at the function's name, not at the literal. The line is one more than the newlines
        // before it.
        const auto offset = static_cast<std::size_t>(it->position(0));
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
        // Only one of the two groups takes part in a match: the first for a call, the second for a
        // marked literal.
        uses.push_back({(*it)[1].matched ? (*it)[1].str() : (*it)[2].str(), line});
    }
    return uses;
}

struct SourceUse {
    std::string name;
    std::string where;
};

std::vector<SourceUse> imageNamesInTheSources() {
    // The tests directory is not listed, which keeps the invented names in the sample below out of
    // the real scan. A new source directory has to be added here, or its image names go unchecked.
    static constexpr const char* kLayers[] = {"platform", "foundation", "model",  "templates", "app",
                                              "viewing",  "editing",    "legacy", "program"};
    std::vector<SourceUse> uses;
    for (const char* layer : kLayers) {
        const fs::path root = fs::path(DV_SOURCE_DIR) / layer;
        // Iterating over a directory that does not exist would throw, so such a layer is passed
        // over.
        if (!fs::is_directory(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& use : imageNamesInText(text.str()))
                uses.push_back({use.name, fs::relative(entry.path(), DV_SOURCE_DIR).string() + ":" +
                                              std::to_string(use.line)});
        }
    }
    return uses;
}

TEST(ImageNameScan, FindsLookupLiteralsAndMarkedNamesOnly) {
    const std::string source = R"(
        auto a = gfx::imageNamed("navigationBarBack");
        auto b = images::stretchableImageNamed( "zdPopup" ), c = gfx::imageNamed(name);
        auto d = Theme::barButtonWithImageName("navigationBarClose", target);
        constexpr std::string_view table[] = {"colorPickerRed"_image, "plain string", "bankCardJcbIcon"_image};
        auto e = myimageNamed("lookAlike");
        auto f = gfx::imageNamed("built" + suffix);
        auto g = "notMarked"_images;
        auto h = imageNamedFor("alsoNot");
    )";
    const std::vector<NameUse> expected{
        {"navigationBarBack", 2}, {"zdPopup", 3},         {"navigationBarClose", 4},
        {"colorPickerRed", 5},    {"bankCardJcbIcon", 5},
    };
    EXPECT_EQ(imageNamesInText(source), expected);
}

TEST(ImageNameScan, EveryNameInTheCodeHasItsPicturesAtOnceAndTwice) {
    const auto uses = imageNamesInTheSources();
    // Without this check, a wrong root directory or a broken pattern would leave the loop with
    // nothing to do and the test would pass.
    EXPECT_FALSE(uses.empty()) << "the scan found no image names at all";
    const fs::path images = fs::path(DV_SOURCE_DIR) / "resources" / "images";
    for (const auto& use : uses) {
        SCOPED_TRACE(use.name + " (" + use.where + ")");
        EXPECT_NE(art::findEntry(art::catalogue(), use.name), nullptr) << "not in the art catalogue";
        // The plain pictures are required. The tablet ones are checked only when the ~ipad file
        // exists at scale 1, and then its @2x partner must exist too.
        for (const std::string& stem : {use.name, use.name + "~ipad"}) {
            const bool optional = stem != use.name;
            if (optional && !fs::exists(images / (stem + ".png")))
                continue;
            const auto once = gfx::Image::load(images / (stem + ".png"));
            const auto twice = gfx::Image::load(images / (stem + "@2x.png"), 2);
            ASSERT_TRUE(once.ok()) << stem << ".png";
            ASSERT_TRUE(twice.ok()) << stem << "@2x.png";
            // Both sides are counted in pixels, so an image 21 wide needs a partner of exactly 42.
            EXPECT_EQ((*twice)->pixelWidth(), 2 * (*once)->pixelWidth()) << stem;
            EXPECT_EQ((*twice)->pixelHeight(), 2 * (*once)->pixelHeight()) << stem;
        }
    }
}

} // namespace
