#pragma once

#include "platform/core/Result.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Screen.h"

#include <optional>
#include <string>

namespace host {

// The device the window shows: `--idiom iphone|ipad` (320 x 568 or 768 x 1024 points),
// `--scale 1|2` (pixels per point) and `--language ru|uk` (the interface's language). Other
// options are the program's and are left alone.
struct HostOptions {
    gfx::Idiom idiom{gfx::Idiom::Phone};
    double scale{2};
    // None: the environment's language.
    std::optional<std::string> language;
    // `--open-url URL`: handed to the application after it first became active.
    std::optional<std::string> openURL;

    // A missing value, or one other than those above, is an error naming the option.
    static core::Result<HostOptions> parse(int argc, const char* const* argv);

    gfx::Size pointSize() const;
    int pixelWidth() const;
    int pixelHeight() const;
};

} // namespace host
