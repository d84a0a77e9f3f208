#pragma once

#include "support/ui/PictureComparison.h"

namespace dvtest {

// Where the reference pictures live: tests/data/pictures.
inline std::string picturesDirectory() {
    return DV_TEST_DATA_DIR "/pictures";
}

// Renders a view tree headless, as the window host would: the project's fonts, layout first,
// the view's bounds at the scale, over `background` (transparent when none).
inline std::shared_ptr<gfx::Image> renderView(ui::View& view, double scale,
                                              std::optional<gfx::Color> background = gfx::Color::white()) {
    return renderViewWithFonts(view, scale, background, DV_SOURCE_DIR "/resources/fonts/fonts.conf");
}

// Compares a picture with the reference tests/data/pictures/<name>.png: the sizes must agree and
// no channel of any pixel may differ by more than `tolerance` (of 255). On a mismatch the actual
// picture and a difference map (changed pixels in red) are written beside the reference as
// <name>.actual.png and <name>.diff.png, and the message says where.
//
// With DV_WRITE_PICTURES=1 in the environment the reference is (re)written instead and the
// comparison passes: do it deliberately, then look at the picture before committing it.
inline ::testing::AssertionResult matchesPicture(const gfx::Image& image, const std::string& name,
                                                 int tolerance = 8) {
    return matchesPictureIn(picturesDirectory(), image, name, tolerance);
}

} // namespace dvtest
