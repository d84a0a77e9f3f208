/*
 * Answers text sizes through one shared, replaceable measurer, which is the Pango one until
 * setShared() puts another in place. The Pango measurer builds a TextLayout for each width or size
 * asked and throws it away, keeping no results.
 */
#include "platform/gfx/TextMeasurer.h"

#include "platform/gfx/FontSystem.h"

#include <atomic>
#include <mutex>

namespace gfx {
namespace {

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Made on first use, so it is ready even for a caller that runs during static initialization.
// Reached under sharedMutex().
std::shared_ptr<TextMeasurer>& sharedSlot() {
    static std::shared_ptr<TextMeasurer> slot = std::make_shared<PangoTextMeasurer>();
    return slot;
}

} // namespace

FontMetrics Font::metrics() const {
    return TextMeasurer::shared().metrics(*this);
}

// Wraps plain text as attributed text and hands over to the virtual overload, so a replaced
// measurer answers here too.
Size TextMeasurer::boundingSize(std::string_view text, const Font& font, Size box, LineBreakMode mode) {
    TextLayoutOptions options;
    options.defaultFont = font;
    options.lineBreakMode = mode;
    return boundingSize(AttributedString(std::string(text)), box, options);
}

TextMeasurer& TextMeasurer::shared() {
    std::lock_guard guard(sharedMutex());
    return *sharedSlot();
}

namespace {
std::atomic<std::uint64_t> measurerGeneration{0};
}

void TextMeasurer::setShared(std::shared_ptr<TextMeasurer> measurer) {
    std::lock_guard guard(sharedMutex());
    sharedSlot() = measurer ? std::move(measurer) : std::make_shared<PangoTextMeasurer>();
    ++measurerGeneration;
}

std::uint64_t TextMeasurer::sharedGeneration() {
    return measurerGeneration.load();
}

FontMetrics PangoTextMeasurer::metrics(const Font& font) {
    return FontSystem::shared().metrics(font);
}

// The options leave the width at 0, so nothing wraps; text with line breaks gives its widest line.
double PangoTextMeasurer::singleLineWidth(std::string_view text, const Font& font) {
    TextLayoutOptions options;
    options.defaultFont = font;
    return TextLayout(AttributedString(std::string(text)), options).size().width;
}

Size PangoTextMeasurer::boundingSize(const AttributedString& text, Size box,
                                     const TextLayoutOptions& options) {
    // The box overrides the width and height in the options; the line limit and the rest still
    // apply.
    TextLayoutOptions boxed = options;
    boxed.width = box.width;
    boxed.height = box.height;
    return TextLayout(text, boxed).size();
}

} // namespace gfx
