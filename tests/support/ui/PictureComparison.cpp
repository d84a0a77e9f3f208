/*
 * Renders a view tree under a chosen font configuration and checks a picture, pixel by pixel,
 * against a PNG kept on disk. A comparison first looks at the environment, which can turn it into
 * a rewrite of the reference; otherwise it loads the reference, compares sizes, then walks both
 * surfaces while filling a difference map. The outcome is a gtest assertion result, with the
 * pictures written beside the reference as evidence of a mismatch.
 */
#include "support/ui/PictureComparison.h"

#include "platform/core/Files.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontSystem.h"
#include "platform/ui/Renderer.h"

#include <algorithm>
#include <cairo.h>
#include <cstdlib>
#include <sstream>

namespace dvtest {
namespace {

// The font system is shared by the process, so the configuration stays in force after the call and
// is loaded again only when another file is asked for. A failed load is a non-fatal test failure:
// rendering still goes on, but the test cannot pass.
void usePinnedFonts(const std::string& file) {
    if (gfx::FontSystem::shared().configFile() == file)
        return;
    if (const auto status = gfx::FontSystem::shared().useConfigFile(file); !status)
        ADD_FAILURE() << status.error().describe();
}

// Only the exact value "1" counts; unset, empty or "true" all mean compare. The null check must
// come first, since a std::string cannot be built from null.
bool writingReferences() {
    const char* value = std::getenv("DV_WRITE_PICTURES");
    return value && std::string(value) == "1";
}

core::Status writePng(const gfx::Image& image, const core::files::Path& path) {
    auto png = image.encodePng();
    if (!png)
        return png.error();
    return core::files::writeFileAtomically(path, *png);
}

// The largest gap among the four bytes of two pixels, alpha included. 0xFF102030 against
// 0xFF10262B gives gaps of 5, 6, 0 and 0, so 6. The casts to int keep a negative gap from wrapping
// around as unsigned.
int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

} // namespace

std::shared_ptr<gfx::Image> renderViewWithFonts(ui::View& view, double scale,
                                                std::optional<gfx::Color> background,
                                                const std::string& fontsConfiguration) {
    // Must precede the render, which draws with whatever fonts are set at that moment.
    usePinnedFonts(fontsConfiguration);
    return ui::Renderer::render(view, scale, background);
}

::testing::AssertionResult matchesPictureIn(const std::string& directory, const gfx::Image& image,
                                            const std::string& name, int tolerance) {
    const core::files::Path reference = core::files::Path(directory) / (name + ".png");
    const core::files::Path actualPath = core::files::Path(directory) / (name + ".actual.png");
    const core::files::Path diffPath = core::files::Path(directory) / (name + ".diff.png");

    if (writingReferences()) {
        if (auto status = writePng(image, reference); !status)
            return ::testing::AssertionFailure()
                   << "cannot write " << reference << ": " << status.error().describe();
        // Leftovers of an earlier mismatch no longer match the new reference; a file that isn't
        // there is no error here.
        std::remove(actualPath.c_str());
        std::remove(diffPath.c_str());
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }

    auto expected = gfx::Image::load(reference, image.scale());
    if (!expected) {
        (void)writePng(image, actualPath);
        return ::testing::AssertionFailure()
               << "no reference picture " << reference << " (" << expected.error().describe()
               << "); the actual picture is at " << actualPath << "; run with DV_WRITE_PICTURES=1 to make it";
    }
    const gfx::Image& want = **expected;
    // The loop below indexes both surfaces by this picture's width and height, so unequal sizes
    // have to leave here.
    if (want.pixelWidth() != image.pixelWidth() || want.pixelHeight() != image.pixelHeight()) {
        (void)writePng(image, actualPath);
        return ::testing::AssertionFailure()
               << name << ": size " << image.pixelWidth() << "x" << image.pixelHeight() << ", reference "
               << want.pixelWidth() << "x" << want.pixelHeight() << "; actual picture at " << actualPath;
    }

    // Premultiplied pixels straight from the surfaces: a picture has many of them.
    auto diff = gfx::Image::create(image.pixelWidth(), image.pixelHeight(), 1);
    // Cairo requires a flush before the pixel memory is touched directly, so that pending drawing
    // has landed in it.
    cairo_surface_flush(image.surface());
    cairo_surface_flush(want.surface());
    cairo_surface_flush(diff->surface());
    // The stride counts bytes and may include padding, so the row offset is added to the byte
    // pointer before the cast to pixels.
    auto row = [](const gfx::Image& i, int y) {
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(i.surface()) +
                                                      static_cast<std::size_t>(y) *
                                                          cairo_image_surface_get_stride(i.surface()));
    };
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        const std::uint32_t* got = row(image, y);
        const std::uint32_t* ref = row(want, y);
        auto* out = const_cast<std::uint32_t*>(row(*diff, y));
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const int d = channelDifference(got[x], ref[x]);
            worst = std::max(worst, d);
            // The limit itself still passes: with a tolerance of 8, a gap of 8 is accepted and 9
            // is counted.
            if (d > tolerance) {
                ++differing;
                out[x] = 0xFFFF0000;
            } else {
                // A faint grey copy of the picture, so the red marks can be placed.
                const std::uint32_t level = 255 - ((got[x] >> 24) & 0xFF) / 5;
                out[x] = 0xFF000000 | (level << 16) | (level << 8) | level;
            }
        }
    }
    // Tells cairo that the pixels were changed behind its back, before the map is encoded.
    cairo_surface_mark_dirty(diff->surface());
    // There is no allowance for a number of pixels: a single one over the tolerance fails the
    // comparison.
    if (differing == 0) {
        std::remove(actualPath.c_str());
        std::remove(diffPath.c_str());
        return ::testing::AssertionSuccess();
    }
    (void)writePng(image, actualPath);
    (void)writePng(*diff, diffPath);
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels differ by more than " << tolerance << " (worst " << worst
           << "); actual picture at " << actualPath << ", differences at " << diffPath;
}

} // namespace dvtest
