#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class FormatArgument;
class StringTable;
} // namespace core

// The string table of one named language, independent of the device language, so that a document
// drawn in Ukrainian takes its titles from the "uk" table on a Russian device. A fresh object is
// made at every request; several may be open at once.
class ZTLocalizedStrings final {
public:
    // The table of the user's first preferred language (element 0 of "AppleLanguages" in the
    // standard defaults). A region-qualified identifier ("ru-RU")
    // finds its language's table; a language the program does not ship falls back to the main
    // table's language, so the lookups never show raw keys for want of a table.
    static std::shared_ptr<ZTLocalizedStrings> localizedStrings();
    // No language gives localizedStrings(). Otherwise the table of that language ("ru_RU" and
    // "uk-UA" find "ru" and "uk"); for a language without any table the object still exists and
    // every lookup gives the key back.
    static std::shared_ptr<ZTLocalizedStrings>
    localizedStringsForLanguage(std::optional<std::string_view> language);

    // The text of the key; a key the table lacks comes back as itself.
    std::string stringWithKey(std::string_view key) const;
    // The identifier the object was made for, as given.
    const std::string& language() const { return m_language; }
    // Whether a table was found for the language.
    bool hasTable() const { return m_table != nullptr; }

    ZTLocalizedStrings(std::string language, std::shared_ptr<const core::StringTable> table);

private:
    std::string m_language;
    std::shared_ptr<const core::StringTable> m_table;
};

// The text of a key in the main string table (the device language); a missing key comes back as
// the key itself.
std::string LocalizedStringForKey(std::string_view key);
// The main table's text of the key used as a format with the arguments, its numbers written as the
// table's language writes them ("16,4 МБ"); a format that does not take them is shown as it stands
// (and logged) rather than filled wrongly.
std::string LocalizedFormatForKey(std::string_view key, const std::vector<core::FormatArgument>& arguments);

// Whether the program runs with the tablet idiom: the shared environment's answer, no when there is
// none yet.
bool IsIpad();
