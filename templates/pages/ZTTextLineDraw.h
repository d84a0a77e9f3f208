#pragma once

#include "platform/gfx/Color.h"
#include "templates/pages/PageTable.h"
#include "templates/pages/ZTTextLine.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Label;
class View;
} // namespace ui

namespace templates {

// What a block-drawn page asks of its drawer: a size range for the next texts, texts flowed over
// line slots, and rules.
class ZTTextLineDraw {
public:
    using Lines = std::vector<ZTTextLine>;
    // Each label of one text, in line order, with its index and how many labels got a word.
    using TextCompletion = std::function<void(ui::Label& label, std::size_t index, std::size_t count)>;
    // Each rule, in order, with its index and whether it is the last.
    using LineCompletion = std::function<void(ui::View& rule, std::size_t index, bool isLast)>;

    virtual ~ZTTextLineDraw() = default;

    virtual ZTTextLineDraw& setFontRange(pages::FontRange range) = 0;
    // One label per line; the text's words flow over them in order.
    virtual void drawText(const std::optional<std::string>& text, const Lines& lines,
                          const TextCompletion& completion = {}) = 0;
    // One rule per line: x..endX, its top edge at the line's baseline, `height` tall.
    virtual void drawLines(const Lines& lines, double height, const gfx::Color& color,
                           const LineCompletion& completion = {}) = 0;
};

} // namespace templates
