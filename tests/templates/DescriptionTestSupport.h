#pragma once

// Renders text descriptions into lines a test can compare, and builds the expected lines from
// string-table keys, so a wrong key, a missing item or a wrong order shows as one differing line.

#include "foundation/core/DateExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "templates/core/DocumentTemplate.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace template_tests {

// "G|title" for a group, then per item its kind and "title=value" pairs.
inline std::vector<std::string> renderDescription(const templates::DocumentTemplate::Groups& groups) {
    using namespace templates;
    std::vector<std::string> lines;
    for (const auto& group : groups) {
        lines.push_back("G|" + group->title());
        for (const auto& item : group->items()) {
            std::string line;
            const auto pair = [](const std::optional<std::string>& t, const std::optional<std::string>& v) {
                return "|" + t.value_or("<none>") + "=" + v.value_or("<none>");
            };
            if (const auto* three = dynamic_cast<const DocumentAttributeItem3*>(item.get()))
                line = "I3" + pair(three->title1(), three->value1()) +
                       pair(three->title2(), three->value2()) + pair(three->title3(), three->value3());
            else if (const auto* two = dynamic_cast<const DocumentAttributeItem2*>(item.get()))
                line = "I2" + pair(two->title1(), two->value1()) + pair(two->title2(), two->value2());
            else if (const auto* half = dynamic_cast<const DocumentAttributeItem05*>(item.get()))
                line = "I05" + pair(half->title1(), half->value1()) + pair(half->title2(), half->value2());
            else if (const auto* one = dynamic_cast<const DocumentAttributeItem1*>(item.get()))
                line = "I1" + pair(one->title1(), one->value1());
            else
                line = std::string("?") + typeid(*item).name();
            lines.push_back(line);
        }
    }
    return lines;
}

// Builds the lines renderDescription gives, from keys of one string table.
class Expect final {
public:
    explicit Expect(std::shared_ptr<ZTLocalizedStrings> strings) : m_strings(std::move(strings)) {}
    explicit Expect(const char* language)
        : Expect(ZTLocalizedStrings::localizedStringsForLanguage(std::string_view(language))) {}

    // A group titled by the key; "" for none.
    Expect& group(const std::string& key) { return add("G|" + (key.empty() ? "" : t(key))); }
    // A group titled by a text that is no key.
    Expect& groupText(const std::string& text) { return add("G|" + text); }
    Expect& one(const std::string& key, const std::string& value) {
        return add("I1|" + t(key) + "=" + value);
    }
    Expect& oneText(const std::string& title, const std::string& value) {
        return add("I1|" + title + "=" + value);
    }
    Expect& two(const std::string& key1, const std::string& key2, const std::string& v1,
                const std::string& v2) {
        return add("I2|" + t(key1) + "=" + v1 + "|" + t(key2) + "=" + v2);
    }
    Expect& serialAndNumber(const std::string& serial, const std::string& number) {
        return add("I05|" + t("document.attribute.serial") + "=" + serial + "|" +
                   t("document.attribute.number") + "=" + number);
    }
    Expect& personName(const std::string& last, const std::string& first, const std::string& middle) {
        return add("I3|" + t("document.attribute.person.name.last.1") + "=" + last + "|" +
                   t("document.attribute.person.name.first.1") + "=" + first + "|" +
                   t("document.attribute.person.name.middle.1") + "=" + middle);
    }
    std::string t(const std::string& key) const { return m_strings->stringWithKey(key); }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    Expect& add(std::string line) {
        m_lines.push_back(std::move(line));
        return *this;
    }
    std::shared_ptr<ZTLocalizedStrings> m_strings;
    std::vector<std::string> m_lines;
};

inline core::Date gmtDate(const char* text) {
    return *dates::gmtDateFromString(std::string(text), "dd.MM.yyyy");
}

} // namespace template_tests
