#pragma once

#include "platform/gfx/TextMeasurer.h"

#include <memory>

namespace dvtest {

// Measures with Pango and counts the texts it measured.
class CountingTextMeasurer final : public gfx::TextMeasurer {
public:
    gfx::FontMetrics metrics(const gfx::Font& font) override { return m_pango.metrics(font); }
    double singleLineWidth(std::string_view text, const gfx::Font& font) override {
        ++measured;
        return m_pango.singleLineWidth(text, font);
    }
    gfx::Size boundingSize(const gfx::AttributedString& text, gfx::Size box,
                           const gfx::TextLayoutOptions& options) override {
        ++measured;
        return m_pango.boundingSize(text, box, options);
    }

    int measured{0};

private:
    gfx::PangoTextMeasurer m_pango;
};

// Puts a measurer in place as the shared one for a scope, the Pango one back after it.
class SharedTextMeasurer {
public:
    explicit SharedTextMeasurer(std::shared_ptr<gfx::TextMeasurer> measurer) {
        gfx::TextMeasurer::setShared(std::move(measurer));
    }
    ~SharedTextMeasurer() { gfx::TextMeasurer::setShared(nullptr); }
    SharedTextMeasurer(const SharedTextMeasurer&) = delete;
    SharedTextMeasurer& operator=(const SharedTextMeasurer&) = delete;
};

} // namespace dvtest
