#include "foundation/ui/LabelFontFitting.h"

#include "foundation/ui/ViewExtensions.h"
#include "platform/gfx/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace labels {
namespace {

gfx::Size measure(const ui::Label& label) {
    return gfx::TextMeasurer::shared().boundingSize(label.text(), *label.font(), tallerSize(),
                                                    gfx::LineBreakMode::TruncateTail);
}

// A font size of zero or less would draw nothing: the smallest the fitting goes is one point.
constexpr int kSmallestSize = 1;

} // namespace

gfx::Size tallerSize() {
    return {9999, 9999};
}

double textWidth(const ui::Label& label) {
    return measure(label).width;
}

double textHeight(const ui::Label& label) {
    return measure(label).height;
}

void adjustFontWithMinSize(ui::Label& label, int minSize, int maxSize) {
    const double baseline = topBaseLineY(label);
    const gfx::Rect frame = label.frame();
    const gfx::Font face = *label.font();
    const int floorSize = std::max(minSize, kSmallestSize);
    int size = std::max(maxSize, kSmallestSize);
    label.setFont(face.withSize(size));
    while (size > floorSize) {
        const gfx::Size text = measure(label);
        if (text.width <= frame.width() && text.height <= frame.height())
            break;
        --size;
        label.setFont(face.withSize(size));
    }
    label.setFont(face.withSize(size));
    views::heightToFit(label);
    setTopBaseLineY(label, baseline);
}

std::size_t fillLabel(ui::Label& label, const std::vector<std::string>& words, std::size_t fromIndex,
                      bool grabTrancatedWord) {
    if (fromIndex >= words.size())
        throw std::out_of_range("fillLabel: the first word index is past the words");
    auto& measurer = gfx::TextMeasurer::shared();
    const gfx::Font font = *label.font();
    const double space = measurer.singleLineWidth(" ", font);
    const double limit = views::width(label);

    std::size_t last = words.size() - 1;
    long running = 0;
    for (std::size_t i = fromIndex; i < words.size(); ++i) {
        running = static_cast<long>(running + measurer.singleLineWidth(words[i], font));
        if (i != words.size() - 1)
            running = static_cast<long>(running + space);
        if (running >= limit) {
            last = grabTrancatedWord || i == fromIndex ? i : i - 1;
            break;
        }
    }
    std::string text;
    for (std::size_t i = fromIndex; i <= last; ++i)
        text += words[i] + " ";
    label.setText(text);
    return last;
}

void distributeText(const std::optional<std::string>& text,
                    const std::vector<std::shared_ptr<ui::Label>>& labels) {
    for (const auto& label : labels)
        label->setText("");
    if (labels.size() == 1) {
        labels.front()->setText(text.value_or(""));
        return;
    }
    if (!text || labels.empty())
        return;

    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t blank = text->find(' '); blank != std::string::npos; blank = text->find(' ', start)) {
        words.push_back(text->substr(start, blank - start));
        start = blank + 1;
    }
    words.push_back(text->substr(start));

    std::size_t word = 0;
    for (std::size_t i = 0; i < labels.size() && word < words.size(); ++i)
        word = fillLabel(*labels[i], words, word, i + 1 == labels.size()) + 1;
}

} // namespace labels
