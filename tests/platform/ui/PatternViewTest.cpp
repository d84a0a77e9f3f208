#include "platform/ui/PatternView.h"

#include "platform/gfx/Context.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A tile of one red and one blue pixel side by side, or stored as a column turned upright.
std::shared_ptr<const gfx::Image> tile(bool storedTurned) {
    auto image = gfx::Image::create(storedTurned ? 1 : 2, storedTurned ? 2 : 1);
    gfx::Context context(*image);
    context.fillRect({0, 0, 1, 1}, gfx::Color::hex(0xFF0000));
    context.fillRect({storedTurned ? 0.0 : 1.0, storedTurned ? 1.0 : 0.0, 1, 1}, gfx::Color::hex(0x0000FF));
    // Turned a quarter clockwise, the stored column shows as the row blue, red.
    return storedTurned ? image->withOrientation(gfx::ImageOrientation::Right) : image;
}

// The pattern repeats from the view's own corner, wherever the view stands, and upright.
TEST(PatternView, ThePatternRepeatsFromTheViewsCornerUpright) {
    const struct {
        const char* name;
        bool storedTurned;
        double x;
        std::uint32_t first, second;
    } cases[] = {
        {"at an even place", false, 4, kRed, kBlue},
        {"at an odd place", false, 3, kRed, kBlue},
        {"stored turned", true, 3, kBlue, kRed},
    };
    for (const auto& c : cases) {
        auto holder = ui::View::create({0, 0, 12, 2});
        holder->setBackgroundColor(gfx::Color::white());
        auto pattern = ui::PatternView::create(tile(c.storedTurned), {c.x, 0, 5, 2});
        holder->addSubview(pattern);
        const auto picture = dvtest::renderView(*holder, 1);
        const int x0 = static_cast<int>(c.x);
        EXPECT_EQ(picture->pixel(x0 - 1, 0), kWhite) << c.name;
        for (int i = 0; i < 5; ++i)
            for (int y = 0; y < 2; ++y)
                EXPECT_EQ(picture->pixel(x0 + i, y), i % 2 == 0 ? c.first : c.second)
                    << c.name << " at " << i;
        EXPECT_EQ(picture->pixel(x0 + 5, 0), kWhite) << c.name << ": nothing past the view";
    }
}

} // namespace
