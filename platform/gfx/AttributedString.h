#pragma once

#include "platform/core/Text.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// Ranges of text count UTF-16 units.
using TextRange = core::text::Range;

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// How a line that does not fit is broken or cut. Every mode wraps lines at word boundaries when
// more than one line is allowed; the truncating modes put an ellipsis in the last line shown, and
// clipping cuts it at the edge.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct ParagraphStyle {
    TextAlignment alignment{TextAlignment::Natural};
    // Extra space between lines, in points.
    double lineSpacing{0};
    LineBreakMode lineBreakMode{LineBreakMode::WordWrap};

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// The attributes of a run of text; an absent value means the drawer's default (the label's font
// and colour, black system text otherwise).
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    bool underline{false};
    // A link target; an empty target is still a link.
    std::optional<std::string> link;
    std::optional<ParagraphStyle> paragraphStyle;

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// UTF-8 text with attributes over ranges counted in UTF-16 units. Runs always cover the whole
// text; adjacent runs with equal attributes are merged.
class AttributedString final {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return m_text; }
    // In UTF-16 units.
    std::size_t length() const { return m_length; }
    bool empty() const { return m_text.empty(); }

    std::vector<Run> runs() const;
    // The attributes of the unit at `index` (clamped to the last unit); `effectiveRange` receives
    // the run that holds it.
    TextAttributes attributesAt(std::size_t index, TextRange* effectiveRange = nullptr) const;

    // Every change below clamps the range to the text.
    void setAttributes(const TextAttributes& attributes, TextRange range);
    void modifyAttributes(TextRange range, const std::function<void(TextAttributes&)>& change);
    void addFont(const Font& font, TextRange range);
    void addColor(const Color& color, TextRange range);
    void addUnderline(TextRange range);
    void addLink(const std::string& target, TextRange range);
    void addParagraphStyle(const ParagraphStyle& style, TextRange range);
    TextRange wholeRange() const { return {0, m_length}; }

    // Replaces the units of the range. The new text takes the attributes of the first replaced
    // unit; an insertion takes those of the unit before it (or after it, at the start).
    void replaceCharacters(TextRange range, std::string_view text);
    void append(const AttributedString& other);
    void append(std::string_view text, const TextAttributes& attributes);

    // The first occurrence of the text (literal, case-sensitive); notFound for an empty needle.
    TextRange find(std::string_view needle) const { return core::text::find(m_text, needle); }

    // The text's first paragraph style, or the default one.
    ParagraphStyle paragraphStyle() const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    struct Span {
        std::size_t length;
        TextAttributes attributes;
        friend bool operator==(const Span&, const Span&) = default;
    };
    TextRange clamp(TextRange range) const;
    // Splits spans so that `at` is a span boundary; returns the index of the span starting there.
    std::size_t splitAt(std::size_t at);
    void merge();

    std::string m_text;
    std::size_t m_length{0};
    std::vector<Span> m_spans;
};

} // namespace gfx
