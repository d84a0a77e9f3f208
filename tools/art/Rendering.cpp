/*
 * Turns a catalogue entry into an image, names its file and measures how far two images are apart.
 * The writer and the checker both use the first two, so they agree on pixels and names.
 */
#include "tools/art/Rendering.h"

#include "platform/gfx/Context.h"
#include "tools/art/Canvas.h"

#include <cmath>
#include <cstdlib>

namespace art {

std::shared_ptr<gfx::Image> render(const Entry& entry, double scale) {
    // Rounds to the nearest pixel, halves away from zero: 22.5 gives 23 pixels at scale 1 and 45
    // at scale 2. The drawing function still receives the unscaled size.
    const int width = static_cast<int>(std::lround(entry.size.width * scale));
    const int height = static_cast<int>(std::lround(entry.size.height * scale));
    auto image = gfx::Image::create(width, height, scale);
    gfx::Context context(*image);
    Canvas canvas(context);
    entry.draw(canvas, entry.size, entry.parameter);
    return image;
}

std::string fileName(const Entry& entry, double scale) {
    // The cast drops any fraction, so the suffix is exact only for whole scales.
    return entry.fileStem() + (scale == 1.0 ? "" : "@" + std::to_string(static_cast<int>(scale)) + "x") +
           ".png";
}

int pictureDifference(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return -1;
    int worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == q)
                continue;
            // Colour under full transparency is not seen: compare premultiplied-equivalent values.
            const int alphaP = static_cast<int>(p >> 24), alphaQ = static_cast<int>(q >> 24);
            worst = std::max(worst, std::abs(alphaP - alphaQ));
            for (int shift = 0; shift < 24; shift += 8) {
                // Weighting by alpha makes invisible colour count as 0: 0x00FFFFFF against
                // 0x00000000 gives no difference, while white against black at alpha 128 gives
                // 128.
                const int cp = static_cast<int>((p >> shift) & 0xFF) * alphaP / 255;
                const int cq = static_cast<int>((q >> shift) & 0xFF) * alphaQ / 255;
                worst = std::max(worst, std::abs(cp - cq));
            }
        }
    return worst;
}

} // namespace art
