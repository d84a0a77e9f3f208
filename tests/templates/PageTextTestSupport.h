#pragma once

// Fixed text metrics for the page drawing tests: every character of a text is half its font's
// size wide, a line is 1.25 sizes tall with the baseline 0.8 sizes below its top. Installs itself
// as the shared measurer for the life of the object.

#include "platform/core/Text.h"
#include "platform/gfx/TextMeasurer.h"

#include <memory>

namespace template_tests {

class HalfSizeMeasurer final : public gfx::TextMeasurer {
public:
    gfx::FontMetrics metrics(const gfx::Font& font) override {
        const double size = font.pointSize();
        return {size * 0.8, -size * 0.45, 0, size * 1.25};
    }
    double singleLineWidth(std::string_view text, const gfx::Font& font) override {
        return static_cast<double>(core::text::length(text)) * font.pointSize() / 2;
    }
    gfx::Size boundingSize(const gfx::AttributedString& text, gfx::Size,
                           const gfx::TextLayoutOptions& options) override {
        const gfx::Font fallback = options.defaultFont;
        const gfx::Font font =
            text.string().empty() ? fallback : text.attributesAt(0).font.value_or(fallback);
        return {singleLineWidth(text.string(), font), font.pointSize() * 1.25};
    }
};

class ScopedHalfSizeMeasurer final {
public:
    ScopedHalfSizeMeasurer() { gfx::TextMeasurer::setShared(std::make_shared<HalfSizeMeasurer>()); }
    ~ScopedHalfSizeMeasurer() { gfx::TextMeasurer::setShared(nullptr); }
    ScopedHalfSizeMeasurer(const ScopedHalfSizeMeasurer&) = delete;
    ScopedHalfSizeMeasurer& operator=(const ScopedHalfSizeMeasurer&) = delete;
};

} // namespace template_tests
