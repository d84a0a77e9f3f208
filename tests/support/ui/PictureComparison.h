#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"
#include "support/ImageDifference.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace dvtest {

// The helper library itself; tests use PictureTest.h, which fills in the paths of the tree.

// Renders a view tree headless with the fonts of the given configuration (see renderView).
std::shared_ptr<gfx::Image> renderViewWithFonts(ui::View& view, double scale,
                                                std::optional<gfx::Color> background,
                                                const std::string& fontsConfiguration);

// Compares with <directory>/<name>.png (see matchesPicture).
::testing::AssertionResult matchesPictureIn(const std::string& directory, const gfx::Image& image,
                                            const std::string& name, int tolerance);

} // namespace dvtest
