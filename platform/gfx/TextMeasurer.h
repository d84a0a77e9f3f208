#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace gfx {

// Text measurement. The program measures with Pango over the project's fonts; a test may put a
// measurer with fixed advances in its place to check rules that depend on widths.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    virtual FontMetrics metrics(const Font& font) = 0;
    // The unbounded width of the text on one line (fractional).
    virtual double singleLineWidth(std::string_view text, const Font& font) = 0;
    // The size the text takes in a box with the options' line-break rules: `box` gives the wrap
    // width and the height lines must fit in. A 9999 x 9999 box gives the natural size.
    virtual Size boundingSize(const AttributedString& text, Size box, const TextLayoutOptions& options) = 0;

    Size boundingSize(std::string_view text, const Font& font, Size box, LineBreakMode mode);

    static TextMeasurer& shared();
    // Replaces the shared measurer; null restores the Pango one.
    static void setShared(std::shared_ptr<TextMeasurer> measurer);
    // Changes whenever setShared puts a measurer in place: sizes kept from before are stale.
    static std::uint64_t sharedGeneration();
};

class PangoTextMeasurer final : public TextMeasurer {
public:
    FontMetrics metrics(const Font& font) override;
    double singleLineWidth(std::string_view text, const Font& font) override;
    Size boundingSize(const AttributedString& text, Size box, const TextLayoutOptions& options) override;
};

} // namespace gfx
