/*
 * Turns attribute groups into one string, either plain or for an HTML body. Both public entry
 * points run the same pass, which walks the groups in order and hands each non-empty item to a
 * block visitor. The visitor's blocks append to one shared Output, so the order of the calls is
 * the order of the text. Escaping is applied to titles and values but not to the delimiter, which
 * has to stay markup in the HTML form.
 */
#include "viewing/DocumentAttributeGroupTextFormatter.h"

#include "templates/core/DocumentAttributeGroup.h"
#include "templates/core/DocumentAttributeItem05.h"
#include "templates/core/DocumentAttributeItem1.h"
#include "templates/core/DocumentAttributeItem2.h"
#include "templates/core/DocumentAttributeItem3.h"
#include "viewing/DocumentAttributeItemBlockVisitor.h"

namespace {

struct Output {
    std::string text;
    std::string delimiter;
    bool html{false};

    std::string clean(const std::string& text) const {
        return html ? DocumentAttributeGroupTextFormatter::escapeHTML(text) : text;
    }
    // With the delimiter "<br>", title "Note" and value "a\nb" append "Note: a<br>b<br>". A pair
    // lacking either side adds nothing, not even a delimiter.
    void appendPair(const std::optional<std::string>& title, const std::optional<std::string>& value) {
        if (!title || title->empty() || !value || value->empty())
            return;
        std::string changed;
        // Escaping comes before the line breaks are replaced; the other way round, an inserted
        // "<br>" would itself be escaped and show as text.
        for (const char c : clean(*value)) {
            if (c == '\n')
                changed += delimiter;
            else
                changed += c;
        }
        text += clean(*title) + ": " + changed + delimiter;
    }
};

} // namespace

// Reads the input once and writes to a separate string, so the ampersands it adds are not escaped
// again. Applying it twice does change the text: "&" becomes "&amp;", then "&amp;amp;".
std::string DocumentAttributeGroupTextFormatter::escapeHTML(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string
DocumentAttributeGroupTextFormatter::formatGroups(const std::vector<templates::GroupPointer>& groups,
                                                  const std::string& delimiter) {
    return format(groups, delimiter, false);
}

std::string
DocumentAttributeGroupTextFormatter::formatGroupsAsHTML(const std::vector<templates::GroupPointer>& groups) {
    return format(groups, "<br>", true);
}

std::string DocumentAttributeGroupTextFormatter::format(const std::vector<templates::GroupPointer>& groups,
                                                        const std::string& delimiter, bool html) {
    Output output{{}, delimiter, html};
    // The blocks hold output by reference, so this visitor must not outlive the call.
    DocumentAttributeItemBlockVisitor visitor;
    visitor.visitItem1 = [&output](templates::DocumentAttributeItem1& item, const std::any&) {
        output.appendPair(item.title1(), item.value1());
        return std::any{};
    };
    visitor.visitItem05 = [&output](templates::DocumentAttributeItem05& item, const std::any&) {
        output.appendPair(item.title1(), item.value1());
        output.appendPair(item.title2(), item.value2());
        return std::any{};
    };
    visitor.visitItem2 = [&output](templates::DocumentAttributeItem2& item, const std::any&) {
        output.appendPair(item.title1(), item.value1());
        output.appendPair(item.title2(), item.value2());
        return std::any{};
    };
    visitor.visitItem3 = [&output](templates::DocumentAttributeItem3& item, const std::any&) {
        output.appendPair(item.title1(), item.value1());
        output.appendPair(item.title2(), item.value2());
        output.appendPair(item.title3(), item.value3());
        return std::any{};
    };
    for (const auto& group : groups) {
        if (!group)
            continue;
        // A group without a title gets no heading, but its items below are still written.
        if (!group->title().empty() && !group->isEmpty())
            output.text += "---" + output.clean(group->title()) + "---" + delimiter;
        for (const auto& item : group->notEmptyItems())
            visitor.visitItem(*item, {});
    }
    return output.text;
}
