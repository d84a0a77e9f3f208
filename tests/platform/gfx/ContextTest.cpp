#include "platform/gfx/Context.h"

#include "platform/gfx/TextMeasurer.h"

#include <cairo.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {
namespace context {

using gfx::Color;
using gfx::Context;
using gfx::Image;
using gfx::Rect;

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kNone = 0;

std::shared_ptr<Image> canvas(int points, double scale) {
    return Image::create(static_cast<int>(points * scale), static_cast<int>(points * scale), scale);
}

TEST(Context, FillsInPointsAtTheImageScale) {
    for (double scale : {1.0, 2.0}) {
        auto image = canvas(20, scale);
        {
            Context context(*image);
            context.fillRect(Rect(5, 5, 10, 10), Color::rgb(1, 0, 0));
        }
        const int s = static_cast<int>(scale);
        EXPECT_EQ(image->pixel(5 * s, 5 * s), kRed) << scale;
        EXPECT_EQ(image->pixel(15 * s - 1, 15 * s - 1), kRed) << scale;
        EXPECT_EQ(image->pixel(15 * s, 10 * s), kNone) << scale;
        EXPECT_EQ(image->pixel(5 * s - 1, 10 * s), kNone) << scale;
    }
}

TEST(Context, HairlinesCoverWholeDevicePixels) {
    // A 0.5-point line at scale 2 and a 1-point line at scale 1 are one sharp pixel row; a
    // 1-point line at scale 2 is two rows.
    const struct {
        double scale;
        double width;
        double y;
        std::vector<int> rows; // fully covered device rows
    } cases[] = {
        {2, 0.5, 10, {20}}, {2, 0.5, 10.3, {20}}, {1, 1, 10, {10}}, {2, 1, 10, {19, 20}}, {1, 0.5, 10, {}},
    };
    for (const auto& c : cases) {
        auto image = canvas(20, c.scale);
        {
            Context context(*image);
            context.strokeLine({0, c.y}, {20, c.y}, Color::rgb(0, 0, 1), c.width);
        }
        int fullRows = 0;
        for (int row = 0; row < image->pixelHeight(); ++row) {
            const auto p = image->pixel(3, row);
            if (p == kBlue) {
                ++fullRows;
                EXPECT_NE(std::find(c.rows.begin(), c.rows.end(), row), c.rows.end())
                    << c.scale << " " << row;
            }
        }
        EXPECT_EQ(fullRows, static_cast<int>(c.rows.size())) << c.scale << " width " << c.width;
    }
}

TEST(Context, ClipsToRoundedRectanglesAndRestoresState) {
    auto image = canvas(40, 2);
    {
        Context context(*image);
        {
            Context::SavedState saved(context);
            context.clipToRoundedRect(Rect(0, 0, 40, 40), 10);
            context.fillRect(Rect(0, 0, 40, 40), Color::rgb(1, 0, 0));
        }
        context.fillRect(Rect(0, 38, 2, 2), Color::rgb(0, 0, 1)); // the clip is gone
    }
    EXPECT_EQ(image->pixel(0, 0), kNone);  // the corner is cut
    EXPECT_EQ(image->pixel(40, 40), kRed); // the middle is filled
    EXPECT_EQ(image->pixel(40, 0), kRed);  // an edge between corners is filled
    EXPECT_EQ(image->pixel(1, 79), kBlue);
}

TEST(Context, AlphaLayersAndTransforms) {
    auto image = canvas(10, 1);
    {
        Context context(*image);
        context.fillRect(Rect(0, 0, 10, 10), Color::white());
        context.beginTransparencyLayer(0.5);
        context.fillRect(Rect(0, 0, 5, 10), Color::black());
        context.fillRect(Rect(2, 0, 5, 10), Color::black()); // overlap is not darker inside a layer
        context.endTransparencyLayer();
        context.save();
        context.translate(8, 0);
        context.scaleBy(2, 1);
        EXPECT_EQ(context.transform().apply(gfx::Point{1, 0}), (gfx::Point{10, 0}));
        context.fillRect(Rect(0, 0, 1, 1), Color::rgb(1, 0, 0));
        context.restore();
    }
    EXPECT_NEAR((image->pixel(1, 5) >> 16) & 0xFF, 128, 1);
    EXPECT_EQ(image->pixel(1, 5), image->pixel(3, 5));
    EXPECT_EQ(image->pixel(8, 0), kRed);
    EXPECT_EQ(image->pixel(9, 0), kRed);
    EXPECT_EQ(image->pixel(9, 1), kWhite);
}

// A layer that shrinks from frame to frame (a view fading as it zooms away) reuses the last
// frame's larger pixels: nothing of what the larger layer held shows, and nothing drawn in the
// smaller one reaches past its reach.
TEST(Context, AShrinkingLayerShowsOnlyItsOwnDrawing) {
    auto image = canvas(40, 1);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const double side = 40 - 4 * frame; // 40, 36, 32, 28: each within twice the last's area
        {
            Context context(*image);
            context.fillRect(Rect(0, 0, 40, 40), Color::white());
            context.beginTransparencyLayer(1.0, Rect(0, 0, side, side));
            // The whole reach black at the first frame; later a small red square alone, drawn
            // past the reach too.
            if (frame == 0)
                context.fillRect(Rect(0, 0, 40, 40), Color::black());
            else
                context.fillRect(Rect(side - 6, side - 6, 20, 20), Color::rgb(1, 0, 0));
            context.endTransparencyLayer();
        }
        if (frame == 0) {
            EXPECT_EQ(image->pixel(20, 20), 0xFF000000u);
            continue;
        }
        for (const auto& [x, y] :
             {std::pair{1, 1}, {1, static_cast<int>(side) - 8}, {static_cast<int>(side) - 8, 1}})
            EXPECT_EQ(image->pixel(x, y), kWhite) << "what the larger layer held shows at " << x << ", " << y;
        EXPECT_EQ(image->pixel(static_cast<int>(side) - 3, static_cast<int>(side) - 3), kRed);
        EXPECT_EQ(image->pixel(static_cast<int>(side) + 2, static_cast<int>(side) + 2), kWhite)
            << "drawing past the reach shows";
    }
}

TEST(Context, StretchableImagesKeepTheirCaps) {
    // A 9 x 9 point source: a 4-point red frame around a blue middle pixel.
    auto source = Image::create(9, 9, 1);
    {
        Context context(*source);
        context.fillRect(Rect(0, 0, 9, 9), Color::rgb(1, 0, 0));
        context.fillRect(Rect(4, 4, 1, 1), Color::rgb(0, 0, 1));
    }
    const auto stretchable = source->stretchable(4, 4);
    EXPECT_EQ(stretchable->capInsets(), (gfx::EdgeInsets{4, 4, 4, 4}));
    auto image = canvas(30, 1);
    {
        Context context(*image);
        context.drawImage(*stretchable, Rect(0, 0, 30, 30));
    }
    for (int edge : {0, 3, 26, 29})
        EXPECT_EQ(image->pixel(edge, 15), kRed) << edge;
    for (int middle : {5, 15, 24})
        EXPECT_EQ(image->pixel(middle, middle), kBlue) << middle;

    // Smaller than both caps: the caps shrink in proportion and nothing is drawn outside.
    auto small = canvas(6, 1);
    {
        Context context(*small);
        context.drawImage(*stretchable, Rect(0, 0, 4, 4));
    }
    EXPECT_EQ(small->pixel(0, 0), kRed);
    EXPECT_EQ(small->pixel(3, 3), kRed);
    EXPECT_EQ(small->pixel(4, 4), kNone);
}

// A stretched picture's parts meet on whole device pixels, wherever the cap edges fall and however
// a quarter turn lays the picture (an alert on a turned tablet): a pixel shared by two parts would
// let what lies under the picture show through as a faint line.
TEST(Context, StretchedPartsMeetOnWholeDevicePixels) {
    // An opaque 10 x 10 point picture at scale 2 stretched about its middle pixel: its right and
    // bottom caps are 4.5 points, so at scale 1 their edges fall within a pixel.
    auto source = Image::create(20, 20, 2);
    {
        Context context(*source);
        context.fillRect(Rect(0, 0, 10, 10), Color::rgb(1, 0, 0));
    }
    const auto stretchable = source->stretchable(5, 5);
    constexpr double kCanvas = 20;
    const struct {
        double scale;
        Rect where;
        int quarterTurns; // clockwise, about the canvas
    } cases[] = {{1, Rect(0, 0, 16, 16), 0},           {1, Rect(3, 2, 15.5, 13), 0},
                 {2, Rect(0.25, 0.75, 13.3, 12.1), 0}, {1, Rect(3, 2, 15.5, 13), 1},
                 {2, Rect(0.25, 0.75, 13.3, 12.1), 1}, {2, Rect(0.25, 0.75, 13.3, 12.1), -1},
                 {1, Rect(3, 2.5, 15.5, 13), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.where.x() << "," << c.where.y() << " x" << c.scale << " turns " << c.quarterTurns);
        auto image = canvas(static_cast<int>(kCanvas), c.scale);
        {
            Context context(*image);
            if (c.quarterTurns == 1)
                context.translate(kCanvas, 0);
            else if (c.quarterTurns == -1)
                context.translate(0, kCanvas);
            else if (c.quarterTurns == 2)
                context.translate(kCanvas, kCanvas);
            context.rotate(c.quarterTurns * M_PI / 2);
            context.drawImage(*stretchable, c.where);
        }
        // The rectangle as it lands on the canvas, in points.
        Rect landed = c.where;
        if (c.quarterTurns == 1)
            landed = Rect(kCanvas - c.where.maxY(), c.where.minX(), c.where.height(), c.where.width());
        else if (c.quarterTurns == -1)
            landed = Rect(c.where.minY(), kCanvas - c.where.maxX(), c.where.height(), c.where.width());
        else if (c.quarterTurns == 2)
            landed =
                Rect(kCanvas - c.where.maxX(), kCanvas - c.where.maxY(), c.where.width(), c.where.height());
        // Every pixel wholly inside the rectangle is wholly covered.
        const int left = static_cast<int>(std::ceil(landed.minX() * c.scale - 1e-9));
        const int right = static_cast<int>(std::floor(landed.maxX() * c.scale + 1e-9));
        const int top = static_cast<int>(std::ceil(landed.minY() * c.scale - 1e-9));
        const int bottom = static_cast<int>(std::floor(landed.maxY() * c.scale + 1e-9));
        int uncovered = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                uncovered += image->pixel(x, y) != kRed;
        EXPECT_EQ(uncovered, 0);
    }
}

// A strip's pattern: stripes of colours and alphas, so that a filter's every tap shows.
std::shared_ptr<Image> stripedPattern(int width, int height, double scale) {
    auto pattern = Image::create(width, height, scale);
    cairo_surface_t* surface = pattern->surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = 128 + static_cast<std::uint32_t>((x * 37 + y * 11) % 128);
            const std::uint32_t red = alpha * static_cast<std::uint32_t>(x) / static_cast<std::uint32_t>(width);
            const std::uint32_t green = alpha * static_cast<std::uint32_t>(y) / static_cast<std::uint32_t>(height);
            const std::uint32_t blue = (x + y) % 3 == 0 ? alpha : 0;
            *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = alpha << 24 | red << 16 | green << 8 | blue;
        }
    cairo_surface_mark_dirty(surface);
    return pattern;
}

TEST(Context, ARepeatedPictureDrawnAtAnotherSizeIsFilteredOverOnePeriodWithTheSamePixels) {
    const auto pattern = stripedPattern(8, 96, 2); // a footer's strip: 4 x 48 points
    const struct {
        const char* name;
        double scale;           // the canvas's pixels a point
        double turn;            // a quarter turn of the drawing, or none
        Rect rect;              // where it repeats
        double alpha;
        bool layer;             // drawn in a transparency layer (pixels with an offset)
        bool onePeriodFiltered; // the filter's work is one period's, not the strip's
    } cases[] = {
        {"a quarter of the pixels (the blur's picture)", 0.5, 0, Rect(0, 40, 300, 48), 1, false, true},
        {"turned a quarter", 0.5, M_PI / 2, Rect(0, 40, 300, 48), 1, false, true},
        {"half the pixels, faded, in a layer", 1, 0, Rect(10, 30, 200, 60), 0.6, true, true},
        {"an eighth", 0.25, 0, Rect(4, 8, 400, 96), 1, false, true},
        {"from a corner between pixels", 0.5, 0, Rect(3.3, 40.7, 250, 47.5), 1, false, true},
        {"a period not on whole pixels", 2.0 / 3.0, 0, Rect(0, 30, 300, 48), 1, false, false},
        {"at its own pixels (a copy)", 2, 0, Rect(0, 40, 150, 48), 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawWith = [&](const std::function<void(Context&)>& tile) {
            auto image = canvas(320, c.scale);
            Context context(*image);
            context.fillRect(Rect(0, 0, 320, 320), Color::rgb(0.2, 0.4, 0.6));
            if (c.turn != 0) {
                context.translate(320, 0);
                context.rotate(c.turn);
            }
            if (c.layer)
                context.beginTransparencyLayer(c.alpha);
            else
                context.setAlpha(c.alpha);
            tile(context);
            if (c.layer)
                context.endTransparencyLayer();
            return image;
        };
        const std::uint64_t filteredBefore = gfx::repeatedPixelsFilteredOnThisThread();
        const auto drawn = drawWith([&](Context& context) { context.drawImageTiled(*pattern, c.rect); });
        const std::uint64_t filtered = gfx::repeatedPixelsFilteredOnThisThread() - filteredBefore;
        // Cairo alone: the picture repeated through its filter at every pixel.
        const auto plain = drawWith([&](Context& context) {
            cairo_t* cr = context.cairo();
            cairo_pattern_t* repeated = cairo_pattern_create_for_surface(pattern->surface());
            cairo_matrix_t m;
            cairo_matrix_init_scale(&m, pattern->scale(), pattern->scale());
            cairo_matrix_translate(&m, -c.rect.x(), -c.rect.y());
            cairo_pattern_set_matrix(repeated, &m);
            cairo_pattern_set_extend(repeated, CAIRO_EXTEND_REPEAT);
            cairo_save(cr);
            cairo_rectangle(cr, c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height());
            cairo_clip(cr);
            cairo_set_source(cr, repeated);
            cairo_paint_with_alpha(cr, c.layer ? 1 : c.alpha);
            cairo_restore(cr);
            cairo_pattern_destroy(repeated);
        });
        int differing = 0;
        for (int y = 0; y < drawn->pixelHeight(); ++y)
            for (int x = 0; x < drawn->pixelWidth(); ++x)
                differing += drawn->pixel(x, y) != plain->pixel(x, y);
        EXPECT_EQ(differing, 0);
        const double stripPixels = c.rect.width() * c.rect.height() * c.scale * c.scale;
        if (c.onePeriodFiltered) {
            EXPECT_LT(static_cast<double>(filtered), stripPixels / 20);
        } else if (c.scale != pattern->scale()) {
            EXPECT_GT(static_cast<double>(filtered), stripPixels / 2);
        }
    }
}

TEST(Context, TemplateImagesAreFilledWithTheTint) {
    auto mask = Image::create(4, 4, 2);
    {
        Context context(*mask);
        context.fillRect(Rect(0, 0, 1, 2), Color::black());
    }
    auto image = canvas(2, 2);
    {
        Context context(*image);
        context.drawImage(*mask, Rect(0, 0, 2, 2), 1.0, Color::rgb(0, 0, 1));
    }
    EXPECT_EQ(image->pixel(0, 0), kBlue);
    EXPECT_EQ(image->pixel(3, 0), kNone);
}

TEST(Context, TextDrawsInkInsideItsRectAndHonoursAlignment) {
    const gfx::Font font("HelveticaNeue-Bold", 20);
    const double width = gfx::TextMeasurer::shared().singleLineWidth("Ж", font);
    auto inkColumns = [&](gfx::TextAlignment alignment) {
        auto image = canvas(100, 2);
        {
            Context context(*image);
            context.drawString("Ж", Rect(0, 0, 100, 40), font, Color::black(), alignment);
        }
        int first = -1, last = -1;
        for (int x = 0; x < image->pixelWidth(); ++x)
            for (int y = 0; y < image->pixelHeight(); ++y)
                if ((image->pixel(x, y) >> 24) > 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return std::pair(first / 2.0, last / 2.0);
    };
    const auto left = inkColumns(gfx::TextAlignment::Left);
    const auto centre = inkColumns(gfx::TextAlignment::Center);
    const auto right = inkColumns(gfx::TextAlignment::Right);
    ASSERT_GE(left.first, 0);
    EXPECT_LT(left.second, width + 1);
    EXPECT_NEAR((centre.first + centre.second) / 2, 50, 1.5);
    EXPECT_GT(right.first, 100 - width - 1);
    EXPECT_LE(right.second, 100);
}

} // namespace context
} // namespace
