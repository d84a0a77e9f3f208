#include "platform/gfx/Context.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Renderer.h"
#include "support/ImageDifference.h"

#include <gtest/gtest.h>
#include <optional>

namespace {
namespace blur_view_tint {

using gfx::Color;
using gfx::Rect;

// What a blur view should show: its blurred picture with the tint laid over it at its strength.
std::shared_ptr<gfx::Image> expectedFrame(const ui::BlurView& blur, std::optional<Color> tint, double scale) {
    const gfx::Size size = blur.bounds().size;
    auto frame = gfx::Image::create(static_cast<int>(size.width * scale),
                                    static_cast<int>(size.height * scale), scale);
    gfx::Context context(*frame);
    context.drawImage(*blur.snapshot(), Rect({0, 0}, size));
    if (tint)
        context.fillRect(Rect({0, 0}, size), tint->withAlpha(tint->alpha * ui::BlurView::kTintStrength));
    return frame;
}

// A blur view shows its picture of what lies under it with its tint over it, the picture taken
// with or without a tint, and a tint set, changed or taken away afterwards shows at the next frame.
TEST(BlurViewTint, TheTintShowsOverThePictureWhenEverItIsSet) {
    const double scale = gfx::Screen::main().scale();
    auto root = ui::View::create(Rect(0, 0, 60, 40));
    root->setBackgroundColor(Color::white());
    auto stripe = ui::View::create(Rect(10, 0, 12, 40));
    stripe->setBackgroundColor(Color::hex(0x1F5FBF));
    root->addSubview(stripe);
    auto blur = ui::BlurView::create(root->bounds());
    blur->setBlurRadius(4);
    root->addSubview(blur);
    blur->updateSnapshot();
    ASSERT_TRUE(blur->snapshot());
    const std::optional<Color> tints[] = {std::nullopt, Color::black(), Color::hex(0xD0021B), std::nullopt};
    for (const auto& tint : tints) {
        SCOPED_TRACE(tint ? "tinted" : "no tint");
        blur->setTintColor(tint);
        const auto shown = ui::Renderer::render(*root, scale);
        EXPECT_LE(dvtest::largestDifference(*shown, *expectedFrame(*blur, tint, scale)), 1);
    }
    // Taken again with a tint set, the picture is shown tinted too.
    blur->setTintColor(Color::black());
    stripe->setBackgroundColor(Color::hex(0x2E9E44));
    blur->updateSnapshot();
    const auto shown = ui::Renderer::render(*root, scale);
    EXPECT_LE(dvtest::largestDifference(*shown, *expectedFrame(*blur, Color::black(), scale)), 1);
}

} // namespace blur_view_tint
} // namespace
