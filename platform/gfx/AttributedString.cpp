/*
 * Keeps the text as UTF-8 bytes and, beside it, a list of spans that store lengths but no
 * positions: a span starts where the lengths before it add up to. A change to a range clamps it,
 * cuts the spans at both ends with splitAt, edits or replaces those between, and lets merge join
 * equal neighbours. The span lengths must add up to m_length after each change, and an empty text
 * has no spans. Because of this merged form, equality does not depend on the order of the edits
 * that led to a text.
 */
#include "platform/gfx/AttributedString.h"

#include <algorithm>

namespace gfx {

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : m_text(std::move(text)), m_length(core::text::length(m_text)) {
    if (m_length > 0)
        m_spans.push_back({m_length, std::move(attributes)});
}

std::vector<AttributedString::Run> AttributedString::runs() const {
    std::vector<Run> out;
    std::size_t at = 0;
    for (const auto& span : m_spans) {
        out.push_back({{at, span.length}, span.attributes});
        at += span.length;
    }
    return out;
}

TextAttributes AttributedString::attributesAt(std::size_t index, TextRange* effectiveRange) const {
    if (m_spans.empty()) {
        if (effectiveRange)
            *effectiveRange = {0, 0};
        return {};
    }
    // This cannot wrap below zero: where there are spans, m_length is at least 1.
    index = std::min(index, m_length - 1);
    std::size_t at = 0;
    for (const auto& span : m_spans) {
        if (index < at + span.length) {
            if (effectiveRange)
                *effectiveRange = {at, span.length};
            return span.attributes;
        }
        at += span.length;
    }
    return m_spans.back().attributes; // not reached: the spans cover the text
}

TextRange AttributedString::clamp(TextRange range) const {
    const std::size_t start = std::min(range.location, m_length);
    // Compared by subtraction because start + length could overflow: in 10 units, location 4 with
    // length 8 has 6 left, so the end is 10.
    const std::size_t end = range.length > m_length - start ? m_length : start + range.length;
    // Keep surrogate pairs whole.
    const std::size_t byteStart = core::text::byteOffset(m_text, start);
    const std::size_t byteEnd = core::text::byteOffset(m_text, end, true);
    // With a surrogate pair at units 1 and 2, the range {2, 1} comes out as {1, 2}.
    const std::size_t s = core::text::utf16Index(m_text, byteStart);
    const std::size_t e = byteEnd >= m_text.size() ? m_length : core::text::utf16Index(m_text, byteEnd);
    return {s, e - s};
}

std::size_t AttributedString::splitAt(std::size_t at) {
    std::size_t position = 0;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        if (position == at)
            return i;
        if (at < position + m_spans[i].length) {
            // Built before the span is shortened, as it needs the old length. Spans of 5 and 4
            // units cut at 7 become 5, 2 and 2, and the result is index 2.
            Span tail{position + m_spans[i].length - at, m_spans[i].attributes};
            m_spans[i].length = at - position;
            m_spans.insert(m_spans.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        position += m_spans[i].length;
    }
    return m_spans.size();
}

void AttributedString::merge() {
    std::vector<Span> merged;
    for (auto& span : m_spans) {
        // A deletion leaves an empty span behind; dropping it here lets the spans on its two sides
        // join.
        if (span.length == 0)
            continue;
        if (!merged.empty() && merged.back().attributes == span.attributes)
            merged.back().length += span.length;
        else
            merged.push_back(std::move(span));
    }
    m_spans = std::move(merged);
}

// The change runs once for each span in the range, on the attributes already there, so the add
// methods can set one field and keep the others.
void AttributedString::modifyAttributes(TextRange range, const std::function<void(TextAttributes&)>& change) {
    range = clamp(range);
    if (range.length == 0)
        return;
    // The start is cut first: the later cut inserts only behind it, so this index stays valid.
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.end());
    for (std::size_t i = first; i < last; ++i)
        change(m_spans[i].attributes);
    merge();
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    modifyAttributes(range, [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::addFont(const Font& font, TextRange range) {
    modifyAttributes(range, [&](TextAttributes& a) { a.font = font; });
}

void AttributedString::addColor(const Color& color, TextRange range) {
    modifyAttributes(range, [&](TextAttributes& a) { a.color = color; });
}

void AttributedString::addUnderline(TextRange range) {
    modifyAttributes(range, [](TextAttributes& a) { a.underline = true; });
}

void AttributedString::addLink(const std::string& target, TextRange range) {
    modifyAttributes(range, [&](TextAttributes& a) { a.link = target; });
}

void AttributedString::addParagraphStyle(const ParagraphStyle& style, TextRange range) {
    modifyAttributes(range, [&](TextAttributes& a) { a.paragraphStyle = style; });
}

void AttributedString::replaceCharacters(TextRange range, std::string_view text) {
    range = clamp(range);
    // Read before the spans are cut and erased, while the old attributes can still be found.
    TextAttributes attributes;
    if (range.length > 0)
        attributes = attributesAt(range.location);
    else if (range.location > 0)
        attributes = attributesAt(range.location - 1);
    else if (m_length > 0)
        attributes = attributesAt(0);

    const std::size_t byteStart = core::text::byteOffset(m_text, range.location);
    const std::size_t byteEnd = core::text::byteOffset(m_text, range.end(), true);
    m_text.replace(byteStart, byteEnd - byteStart, text);

    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.end());
    m_spans.erase(m_spans.begin() + static_cast<std::ptrdiff_t>(first),
                  m_spans.begin() + static_cast<std::ptrdiff_t>(last));
    const std::size_t inserted = core::text::length(text);
    m_spans.insert(m_spans.begin() + static_cast<std::ptrdiff_t>(first),
                   Span{inserted, std::move(attributes)});
    // Replacing 3 units of 10 with 1 gives 10 - 3 + 1 = 8, the new sum of the spans.
    m_length = m_length - range.length + inserted;
    merge();
}

void AttributedString::append(const AttributedString& other) {
    m_text += other.m_text;
    m_length += other.m_length;
    m_spans.insert(m_spans.end(), other.m_spans.begin(), other.m_spans.end());
    // Both lists were merged already, so only the two spans at the seam can join.
    merge();
}

void AttributedString::append(std::string_view text, const TextAttributes& attributes) {
    append(AttributedString(std::string(text), attributes));
}

ParagraphStyle AttributedString::paragraphStyle() const {
    // Spans without a style are passed over, so one set late in the text can still decide.
    for (const auto& span : m_spans)
        if (span.attributes.paragraphStyle)
            return *span.attributes.paragraphStyle;
    return {};
}

} // namespace gfx
