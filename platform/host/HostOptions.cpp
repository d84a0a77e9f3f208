/*
 * Reads the window's device settings and a URL to open from the command line in one pass, then
 * derives the window's size from them. The first bad value or missing one ends the pass with an
 * error, so a caller gets a complete set of options or none.
 */
#include "platform/host/HostOptions.h"

#include <cmath>
#include <string_view>

namespace host {
namespace {

constexpr const char* kOptionsErrorDomain = "HostOptionsErrorDomain";

core::Error badOption(std::string_view option, std::string_view value, std::string_view allowed) {
    return core::Error(kOptionsErrorDomain, 1,
                       std::string(option) + ": \"" + std::string(value) + "\" is not one of " +
                           std::string(allowed));
}

} // namespace

core::Result<HostOptions> HostOptions::parse(int argc, const char* const* argv) {
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Only the unknown option is passed over, not a value after it: in `--other --scale 1` the
        // scale is still read.
        if (option != "--idiom" && option != "--scale" && option != "--language" && option != "--open-url")
            continue;
        if (i + 1 >= argc)
            return core::Error(kOptionsErrorDomain, 2, std::string(option) + " needs a value");
        // Taken as the value even if it looks like an option: `--language --scale` is refused as a
        // language. A repeated option overwrites the earlier one.
        const std::string_view value = argv[++i];
        if (option == "--open-url") {
            options.openURL = std::string(value);
        } else if (option == "--language") {
            // Only the languages the program has texts for: another would fall back unseen.
            if (value != "ru" && value != "uk")
                return badOption(option, value, "ru, uk");
            options.language = std::string(value);
        } else if (option == "--idiom") {
            if (value == "iphone")
                options.idiom = gfx::Idiom::Phone;
            else if (value == "ipad")
                options.idiom = gfx::Idiom::Pad;
            else
                return badOption(option, value, "iphone, ipad");
        } else {
            // Only `--scale` is left here: an option added to the check above needs its own branch
            // before this one.
            if (value == "1")
                options.scale = 1;
            else if (value == "2")
                options.scale = 2;
            else
                return badOption(option, value, "1, 2");
        }
    }
    return options;
}

gfx::Size HostOptions::pointSize() const {
    return idiom == gfx::Idiom::Phone ? gfx::Screen::kPhoneSize : gfx::Screen::kPadSize;
}

int HostOptions::pixelWidth() const {
    // Rounded to the nearest pixel, not cut: 320 points at scale 2 give 640.
    return static_cast<int>(std::lround(pointSize().width * scale));
}

int HostOptions::pixelHeight() const {
    return static_cast<int>(std::lround(pointSize().height * scale));
}

} // namespace host
