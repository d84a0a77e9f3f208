/*
 * Checks the built template archives, for phone and pad, against a table of files kept here and
 * against the catalogue. The contents test reads each archive in memory and compares names, folder
 * order and PNG sizes with expectedFiles; the others compare archive sizes with the announced
 * ones, unpack the archives as an install would, and build six samples again to compare bytes. The
 * host folder must be filled before the tests run; only the last test builds archives, and it does
 * so in a temporary folder of its own.
 */
#include "ArchiveReader.h"
#include "platform/core/Files.h"
#include "platform/gfx/Image.h"
#include "support/FileTestSupport.h"
#include "tools/packages/ArchiveBuilder.h"
#include "tools/packages/Catalogue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace packages;
using packages::testing::readArchive;

namespace {

// The folder of the built archives, passed in by the build as a macro.
const std::filesystem::path kHost = DV_TEMPLATE_HOST_DIR;

// A picture's size in points on phone and pad together, so one table row serves both idioms.
struct Size2 {
    double phoneW, phoneH, padW, padH;
};
constexpr Size2 kThumbnail{108, 137, 108, 137};

// The files each archive holds under "1/" and their sizes in points (the pixels are twice that),
// as the host's layout and the pages' sizes fix them.
std::map<std::string, Size2> expectedFiles(int id) {
    // Takes phone width and height, then pad width and height.
    const auto page = [](double pw, double ph, double dw, double dh) { return Size2{pw, ph, dw, dh}; };
    std::map<std::string, Size2> files;
    const auto onePage = [&](Size2 size) {
        files["thumbnail.png"] = kThumbnail;
        files["page.png"] = size;
    };
    const auto twoPages = [&](Size2 size) {
        files["thumbnail.png"] = kThumbnail;
        files["page/1.png"] = size;
        files["page/2.png"] = size;
    };
    switch (id) {
    // The card is kept in parts: 13 colours and 10 payment systems, each once for the thumbnail
    // and once for the page, and five single pictures, so 2 * 13 + 2 * 10 + 5 = 51 files.
    case 0: {
        const Size2 face{284, 180, 408, 258};
        for (int c = 0; c <= 12; ++c) {
            files["thumbnail/frontSideColor/" + std::to_string(c) + ".png"] = kThumbnail;
            files["page/1/frontSideColor/" + std::to_string(c) + ".png"] = page(32, 32, 40, 40);
        }
        for (int p = 0; p <= 9; ++p) {
            files["thumbnail/paymentSystem/" + std::to_string(p) + ".png"] = page(26, 41, 26, 41);
            files["page/1/paymentSystem/" + std::to_string(p) + ".png"] = page(72, 44, 104, 64);
        }
        files["thumbnail/frontSideOverlay.png"] = kThumbnail;
        files["page/1/frontSideOverlay.png"] = face;
        files["page/1/chip.png"] = page(36, 28, 52, 40);
        files["page/1/validThru.png"] = page(20, 12, 28, 16);
        files["page/1/backSide.png"] = face;
        break;
    }
    case 1:
        files["thumbnail.png"] = kThumbnail;
        break;
    case 100:
    case 112:
        onePage(page(264, 352, 396, 525));
        break;
    case 101:
        onePage(page(312, 225, 385, 275));
        break;
    case 102:
        onePage(page(310, 365, 465, 550));
        break;
    case 103:
        onePage(page(264, 352, 396, 522));
        break;
    case 104:
        onePage(page(285, 358, 405, 524));
        break;
    case 105:
        onePage(page(280, 265, 360, 335));
        break;
    case 106:
        onePage(page(264, 335, 398, 495));
        break;
    case 107:
        onePage(page(274, 375, 410, 560));
        break;
    case 108:
        twoPages(page(270, 175, 310, 200));
        break;
    case 109:
        twoPages(page(248, 345, 372, 512));
        break;
    case 111:
        twoPages(page(286, 362, 406, 512));
        break;
    case 114:
        twoPages(page(300, 210, 390, 285));
        break;
    // Page 1 is a folder, as it holds the stripe beside the page's own picture, while page 2 is a
    // single file. Template 204 is laid out the same way with its placeholder.
    case 110:
        files["thumbnail.png"] = kThumbnail;
        files["page/1/1.png"] = page(280, 370, 420, 550);
        files["page/1/photoStripe.png"] = page(36, 36, 54, 54);
        files["page/2.png"] = page(272, 370, 430, 550);
        break;
    case 113:
        files["thumbnail/red.png"] = kThumbnail;
        files["thumbnail/blue.png"] = kThumbnail;
        files["page.png"] = page(267, 360, 398, 532);
        break;
    case 200:
        files["thumbnail.png"] = kThumbnail;
        files["page/page.png"] = page(268, 375, 359, 495);
        files["page/photoPlaceholder.png"] = page(82, 111, 111, 148);
        break;
    case 202:
        onePage(page(310, 230, 414, 300));
        break;
    case 203:
        onePage(page(297, 218, 396, 290));
        break;
    case 204:
        files["thumbnail.png"] = kThumbnail;
        files["page/1/1.png"] = page(285, 240, 380, 315);
        files["page/1/photoPlaceholder.png"] = page(72, 89, 96, 118);
        files["page/2.png"] = page(285, 240, 380, 315);
        break;
    // An id without a row gives an empty map, which the contents test refuses, so a template added
    // to the catalogue needs a row here too.
    default:
        break;
    }
    return files;
}

// The pixel size a PNG's header gives, or nullopt when the bytes are no PNG.
std::optional<std::pair<int, int>> pngSize(const core::Bytes& bytes) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG starts with 8 signature bytes, the 4-byte length of the first chunk and its type
    // "IHDR" at 12; width follows at 16 and height at 20. That makes 24 bytes, and shorter input
    // is turned away before they are read.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR")
        return std::nullopt;
    // The numbers are big-endian: bytes 0, 0, 2, 16 give 2 * 256 + 16 = 528, twice the 264 points
    // of template 100's phone page.
    const auto word = [&](std::size_t at) {
        return static_cast<int>((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
                                bytes[at + 3]);
    };
    return std::pair{word(16), word(20)};
}

std::string describe(int id, Idiom idiom) {
    return std::to_string(id) + " " + std::string(idiomWord(idiom));
}

} // namespace

TEST(TemplateArchives, HoldTheFilesOfTheirTemplateAtTheirSizes) {
    // expectedFiles has rows for 21 ids, so a change in the catalogue's length shows here before
    // the archives are compared.
    ASSERT_EQ(kTemplates.size(), 21u);
    for (const auto idiom : {Idiom::Phone, Idiom::Pad}) {
        for (const auto& entry : kTemplates) {
            SCOPED_TRACE(describe(entry.id, idiom));
            const auto archive = readArchive(kHost / archivePath(idiom, entry.id));
            ASSERT_TRUE(archive.has_value()) << "cannot read " << archivePath(idiom, entry.id);
            // A fresh table for each archive; files are struck off as they are found.
            auto expected = expectedFiles(entry.id);
            ASSERT_FALSE(expected.empty());
            // Folder entries seen so far, with their closing slash: "1/page/1.png" needs "1/page/"
            // in here, and "1/thumbnail.png" needs "1/".
            std::set<std::string> folders;
            bool decodedOne = false;
            for (const auto& file : *archive) {
                ASSERT_TRUE(file.name.starts_with("1/")) << file.name << " lies outside the version folder";
                if (file.name.ends_with('/')) {
                    EXPECT_TRUE(file.bytes.empty());
                    folders.insert(file.name);
                    continue;
                }
                // A folder comes before what it holds, as unpackers expect.
                EXPECT_TRUE(folders.count(file.name.substr(0, file.name.rfind('/') + 1))) << file.name;
                // Cuts off the leading "1/", which the assertion at the top of the loop has made
                // certain, to get the table's key.
                const auto found = expected.find(file.name.substr(2));
                ASSERT_NE(found, expected.end()) << "unexpected " << file.name;
                const auto size = pngSize(file.bytes);
                ASSERT_TRUE(size) << file.name << " is no PNG";
                const bool phone = idiom == Idiom::Phone;
                EXPECT_EQ(size->first, 2 * (phone ? found->second.phoneW : found->second.padW)) << file.name;
                EXPECT_EQ(size->second, 2 * (phone ? found->second.phoneH : found->second.padH)) << file.name;
                // Only one picture is decoded per archive; the others are judged by their headers
                // alone.
                if (!decodedOne) {
                    decodedOne = true;
                    // The first picture of each archive decodes whole.
                    auto image = gfx::Image::decode(file.bytes);
                    ASSERT_TRUE(image) << file.name << ": " << image.error().describe();
                    EXPECT_EQ((*image)->pixelWidth(), size->first);
                }
                // Striking the file off also catches a duplicate: a second entry of the same name
                // is no longer expected. Whatever remains after the loop is reported as missing.
                expected.erase(found);
            }
            for (const auto& [missing, size] : expected)
                ADD_FAILURE() << "missing 1/" << missing;
        }
    }
}

TEST(TemplateArchives, StayWithinTheAnnouncedSizes) {
    for (const auto idiom : {Idiom::Phone, Idiom::Pad}) {
        for (const auto& entry : kTemplates) {
            // With an error code the call does not throw, so an archive that is not there fails
            // with its template and idiom named.
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(kHost / archivePath(idiom, entry.id), ec);
            ASSERT_FALSE(ec) << describe(entry.id, idiom);
            // As a ratio the bound works both ways: a tolerance of t lets an archive have from 1/t
            // to t times the announced bytes, so one that shrank too far fails as well.
            const double ratio = static_cast<double>(bytes) / entry.bytes(idiom);
            EXPECT_LE(ratio, kSizeTolerance) << describe(entry.id, idiom) << ": " << bytes << " bytes";
            EXPECT_GE(ratio, 1 / kSizeTolerance) << describe(entry.id, idiom) << ": " << bytes << " bytes";
        }
    }
}

// Unpacked into a template root as the installer does, each archive leaves exactly one entry
// "1" in its template's folder, so the template reads as installed in version 1.
TEST(TemplateArchives, InstallAsVersionOneOfTheirTemplate) {
    auto root = core::files::makeTemporaryDirectory("dv-packages");
    ASSERT_TRUE(root);
    for (const auto idiom : {Idiom::Phone, Idiom::Pad}) {
        for (const auto& entry : kTemplates) {
            SCOPED_TRACE(describe(entry.id, idiom));
            // Idiom and id are both part of the path, so the phone and pad copies of a template do
            // not mix and the listing below shows what a single archive left.
            const auto folder = *root / idiomWord(idiom) / std::to_string(entry.id);
            ASSERT_TRUE(packages::testing::unpackArchive(kHost / archivePath(idiom, entry.id), folder));
            auto names = core::files::listNames(folder);
            ASSERT_TRUE(names);
            EXPECT_EQ(*names, std::vector<std::string>{"1"});
        }
    }
    // The bank card's page reads its parts from one folder.
    EXPECT_TRUE(core::files::isFile(*root / "iphone/0/1/page/1/frontSideColor/12.png"));
    // These paths also pin the folder words "iphone" and "ipad"; the 12 above is the last of the
    // card's colours.
    EXPECT_TRUE(core::files::isFile(*root / "ipad/110/1/page/1/photoStripe.png"));
    EXPECT_TRUE(core::files::removeAll(*root));
}

// A second build writes the same bytes as the build tree's, archive by archive.
TEST(TemplateArchives, TwoBuildsAreByteIdentical) {
    auto root = core::files::makeTemporaryDirectory("dv-packages-again");
    ASSERT_TRUE(root);
    // Writes below the temporary root under the same relative paths as in the host folder, so the
    // host's archives stay untouched and both copies are found through archivePath.
    const ArchiveBuilder builder(*root);
    // Templates that cover every kind of picture: card parts, grained covers and sheets, forms
    // with boxes and tables, placeholders and the stripe, in both idioms.
    const std::pair<int, Idiom> samples[] = {{0, Idiom::Phone},   {1, Idiom::Pad},     {104, Idiom::Pad},
                                             {110, Idiom::Phone}, {114, Idiom::Phone}, {204, Idiom::Pad}};
    for (const auto& [id, idiom] : samples) {
        {
            SCOPED_TRACE(describe(id, idiom));
            const auto* entry = &kTemplates[0];
            // The samples give ids, but build wants the catalogue's entry, so it is looked up by
            // id.
            for (const auto& e : kTemplates)
                if (e.id == id)
                    entry = &e;
            auto report = builder.build(*entry, idiom);
            ASSERT_TRUE(report) << report.error().describe();
            const auto again = testing_support::readBytes(*root / archivePath(idiom, id));
            const auto first = testing_support::readBytes(kHost / archivePath(idiom, id));
            // Both reads must have succeeded before their results are dereferenced. The comparison
            // covers the whole archive and not just the pictures: a build time stored with a zip
            // entry would already make the copies differ.
            ASSERT_TRUE(again);
            ASSERT_TRUE(first);
            EXPECT_TRUE(*again == *first) << "the archives differ";
        }
    }
    EXPECT_TRUE(core::files::removeAll(*root));
}
