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

// The lines of a text, split at each line break ("\n", "\r\n" or "\r").
std::vector<std::string> linesOfText(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string::npos;
         at = text.find_first_of("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + (text.compare(at, 2, "\r\n") == 0 ? 2 : 1);
    }
    lines.push_back(text.substr(start));
    return lines;
}

// A hyphen beside a digit or another hyphen joins a code ("770-045"), not words.
bool joinsCode(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

// Adds the word, split after each hyphen inside it: a double name breaks there as well as at its
// spaces.
void addWord(std::vector<Word>& words, const std::string& word) {
    std::size_t start = 0;
    for (std::size_t hyphen = word.find('-', 1); hyphen != std::string::npos && hyphen + 1 < word.size();
         hyphen = word.find('-', hyphen + 1)) {
        if (joinsCode(word[hyphen - 1]) || joinsCode(word[hyphen + 1]))
            continue;
        words.push_back({word.substr(start, hyphen + 1 - start), false});
        start = hyphen + 1;
    }
    words.push_back({word.substr(start), true});
}

// The words of a line, split at every single space (two spaces make an empty word).
std::vector<Word> wordsOfLine(const std::string& line) {
    std::vector<Word> words;
    std::size_t start = 0;
    for (std::size_t blank = line.find(' '); blank != std::string::npos; blank = line.find(' ', start)) {
        addWord(words, line.substr(start, blank - start));
        start = blank + 1;
    }
    addWord(words, line.substr(start));
    return words;
}

// Whether the label could not show the word even with its font shrunk to `share` of its size.
bool tooWideAtSmallest(const std::string& word, const ui::Label& label, double share) {
    const gfx::Font font = *label.font();
    const gfx::Font smallest = font.withSize(font.pointSize() * std::min(share, 1.0));
    return gfx::TextMeasurer::shared().singleLineWidth(word, smallest) > views::width(label);
}

// The bytes of the word's start that the label shows at its own size: whole characters (a letter
// keeps its marks), at least the first.
std::size_t bytesThatFit(const std::string& word, const ui::Label& label) {
    auto& measurer = gfx::TextMeasurer::shared();
    const gfx::Font font = *label.font();
    const double room = views::width(label);
    // Widths grow with the units taken: the longest start that fits is found by halving.
    std::size_t fits = core::text::cutToLength(word, 1).size();
    std::size_t low = 2, high = core::text::length(word);
    while (low <= high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::string start = core::text::cutToLength(word, middle);
        if (measurer.singleLineWidth(start, font) <= room) {
            fits = start.size();
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return fits;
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

std::size_t fillLabel(ui::Label& label, const std::vector<Word>& words, std::size_t fromIndex,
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
        running = static_cast<long>(running + measurer.singleLineWidth(words[i].text, font));
        if (i != words.size() - 1 && words[i].spaced)
            running = static_cast<long>(running + space);
        if (running >= limit) {
            last = grabTrancatedWord || i == fromIndex ? i : i - 1;
            break;
        }
    }
    std::string text;
    for (std::size_t i = fromIndex; i <= last; ++i)
        text += words[i].text + (words[i].spaced ? " " : "");
    label.setText(text);
    return last;
}

void distributeText(const std::optional<std::string>& text,
                    const std::vector<std::shared_ptr<ui::Label>>& labels, double smallestShare) {
    for (const auto& label : labels)
        label->setText("");
    if (!text || labels.empty())
        return;
    double room = 0;
    for (const auto& label : labels)
        room += views::width(*label);
    const std::string shown = textForSlot(*text, *labels.front()->font(), room);
    const std::vector<std::string> lines = linesOfText(shown);
    if (labels.size() == 1) {
        // A line of its own shows one line: the value's lines follow one another in it.
        std::string joined;
        for (const auto& line : lines)
            if (!line.empty())
                joined += (joined.empty() ? "" : " ") + line;
        labels.front()->setText(lines.size() == 1 ? shown : joined);
        return;
    }

    // Each line of the value starts on a label of its own; its words flow over the labels that
    // follow, only the very last label taking the word that overflows it.
    std::size_t next = 0;
    bool leftOver = false;
    for (const auto& line : lines) {
        std::vector<Word> words = wordsOfLine(line);
        const bool blank =
            std::all_of(words.begin(), words.end(), [](const Word& w) { return w.text.empty(); });
        if (blank && lines.size() > 1)
            continue;
        if (next == labels.size()) {
            leftOver = true;
            break;
        }
        std::size_t word = 0;
        while (word < words.size() && next < labels.size()) {
            ui::Label& label = *labels[next];
            const bool lastLabel = next + 1 == labels.size();
            // A word too wide for a line that others follow goes on over them: placed whole, its
            // middle would be cut away unseen.
            std::string& piece = words[word].text;
            const std::size_t shown = !lastLabel && tooWideAtSmallest(piece, label, smallestShare)
                                          ? bytesThatFit(piece, label)
                                          : piece.size();
            if (shown < piece.size()) {
                label.setText(piece.substr(0, shown));
                piece.erase(0, shown);
            } else {
                word = fillLabel(label, words, word, lastLabel) + 1;
            }
            ++next;
        }
        leftOver = std::any_of(words.begin() + static_cast<std::ptrdiff_t>(word), words.end(),
                               [](const Word& left) { return !left.text.empty(); });
        if (leftOver)
            break;
    }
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
