/*
 * Checks where a horizontal pager puts its pages, which scroll offset shows each of them and how
 * wide the whole content is. A table of cases fills a plain geometry value, and one parameterised
 * test compares its answers page by page. The screen width stays at 320, so the cases differ only
 * in their pages and in the emerging width.
 */
#include "viewing/DocumentPageContainer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct GeometryCase {
    const char* name;
    // When set, the first entry of widths is the scans page, which takes 320 points whatever its
    // own width says.
    bool scansPage;
    std::vector<double> widths;
    double emerging;
    bool pulledIn;
    // A later drawn page starts 16 points after the one before, less the emerging width if pulled
    // in: 336 + 288 + 16 - 14 = 626.
    std::vector<double> x;
    // Must be as long as x, whose size drives the loop. An offset centres its page: 626 - (320 -
    // 288) / 2 = 610.
    std::vector<double> offsets;
    // The last offset plus one screen width, 610 + 320 = 930, or 0 without pages.
    double contentWidth;
};

// A phone-wide pager (320) with template pages 288 wide: the first page after the scans page sits
// in the middle of the second screen width; later pages follow half a free margin on, pulled in by
// the emerging width.
const GeometryCase kCases[] = {
    {"scans and one page", true, {320, 288}, 14, true, {0, 336}, {0, 320}, 640},
    {"scans and two pages", true, {320, 288, 288}, 0, true, {0, 336, 640}, {0, 320, 624}, 944},
    {"third page peeks in", true, {320, 288, 288}, 14, true, {0, 336, 626}, {0, 320, 610}, 930},
    {"pushed out before emerging", true, {320, 288, 288}, 14, false, {0, 336, 640}, {0, 320, 624}, 944},
    {"four pages", true, {320, 288, 288, 288}, 14, true, {0, 336, 626, 916}, {0, 320, 610, 900}, 1220},
    {"scans page is always screen wide", true, {100, 288}, 0, true, {0, 336}, {0, 320}, 640},
    {"no scans page", false, {288, 288}, 14, true, {16, 306}, {0, 290}, 610},
    {"single page without scans", false, {288}, 0, true, {16}, {0}, 320},
    {"no pages", true, {}, 0, true, {}, {}, 0},
};

class DocumentPageGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(DocumentPageGeometryTest, PlacesPagesAndOffsets) {
    const auto& c = GetParam();
    DocumentPageGeometry geometry;
    geometry.width = 320;
    geometry.emergingWidth = c.emerging;
    geometry.pageWidths = c.widths;
    geometry.fullWidthFirstPage = c.scansPage;
    geometry.emerging = c.pulledIn;
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        EXPECT_DOUBLE_EQ(geometry.xForPage(static_cast<int>(i)), c.x[i]) << "page " << i;
        EXPECT_DOUBLE_EQ(geometry.contentOffsetForPage(static_cast<int>(i)), c.offsets[i]) << "page " << i;
    }
    EXPECT_DOUBLE_EQ(geometry.contentWidth(), c.contentWidth);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentPageGeometryTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest accepts only letters, digits and underscores here, and the names must stay
    // distinct after the replacement.
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

} // namespace
