#include "foundation/ui/LabelFontFitting.h"

#include "foundation/ui/ViewExtensions.h"
#include "platform/core/Text.h"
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

// A text is looked at in pieces of this many UTF-16 units, growing fourfold: every value a form
// holds fits the first piece whole and is never measured here.
constexpr std::size_t kFirstPiece = 128;
// How much further than its slot a piece must run to stand for the whole text: the slot's font
// may shrink to a quarter of its size, and a line broken between words leaves room unused.
constexpr double kReach = 4;

// The start of the text that holds its first `units` UTF-16 units and the marks that may follow
// them (a unit takes at most three bytes of UTF-8), ending on a whole character: the piece is cut
// from it without reading the whole text.
std::string_view leadingBytes(std::string_view text, std::size_t units) {
    std::size_t end = std::min(text.size(), 4 * units + 64);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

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

std::string textForSlot(const std::string& text, const gfx::Font& font, double width, int lines) {
    if (text.size() <= kFirstPiece)
        return text;
    const double reach = kReach * std::max(width, 1.0) * std::max(lines, 1);
    auto& measurer = gfx::TextMeasurer::shared();
    for (std::size_t units = kFirstPiece;; units *= 4) {
        std::string piece = core::text::cutToLength(leadingBytes(text, units), units);
        if (piece.size() == text.size())
            return text;
        if (measurer.singleLineWidth(piece, font) >= reach)
            return piece + std::string(kEllipsis);
    }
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
    if (!text || labels.empty())
        return;
    double room = 0;
    for (const auto& label : labels)
        room += views::width(*label);
    const std::string shown = textForSlot(*text, *labels.front()->font(), room);
    if (labels.size() == 1) {
        labels.front()->setText(shown);
        return;
    }

    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t blank = shown.find(' '); blank != std::string::npos; blank = shown.find(' ', start)) {
        words.push_back(shown.substr(start, blank - start));
        start = blank + 1;
    }
    words.push_back(shown.substr(start));

    std::size_t word = 0;
    for (std::size_t i = 0; i < labels.size() && word < words.size(); ++i)
        word = fillLabel(*labels[i], words, word, i + 1 == labels.size()) + 1;
    const bool leftOver = std::any_of(words.begin() + static_cast<std::ptrdiff_t>(word), words.end(),
                                      [](const std::string& left) { return !left.empty(); });
    if (!leftOver)
        return;
    ui::Label& last = *labels.back();
    std::string cut = last.text();
    if (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    if (!cut.ends_with(kEllipsis))
        cut += kEllipsis;
    last.setText(cut);
}

} // namespace labels
