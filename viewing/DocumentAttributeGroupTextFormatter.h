#pragma once

#include "templates/core/DocumentAttributeFunctions.h"

#include <string>
#include <vector>

// The text form of a document's description, for mail and text messages: each titled group that
// shows anything as "---Title---", then one "Title: value" line per pair that has both, each
// ending with the delimiter. Line breaks in a value become the delimiter.
class DocumentAttributeGroupTextFormatter final {
public:
    DocumentAttributeGroupTextFormatter() = delete;

    // Titles and values as they stand (plain text).
    static std::string formatGroups(const std::vector<templates::GroupPointer>& groups,
                                    const std::string& delimiter);
    // For an HTML body: titles and values with their markup characters escaped, lines joined by
    // "<br>", so a value such as "<b>" or "A & B" shows as typed and adds no markup.
    static std::string formatGroupsAsHTML(const std::vector<templates::GroupPointer>& groups);
    static std::string escapeHTML(const std::string& text);

private:
    static std::string format(const std::vector<templates::GroupPointer>& groups,
                              const std::string& delimiter, bool html);
};
