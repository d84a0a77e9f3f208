/*
 * Turns text keys into display texts along two paths. ZTLocalizedStrings objects carry one
 * language's table and answer from it, while the free functions read the main table directly.
 * Language requests pass through resolveLanguage to a table, or to none, and an object without a
 * table answers with the key itself. LocalizedFormatForKey goes one step further and fills the
 * main table's text with arguments.
 */
#include "foundation/core/LocalizedStrings.h"

#include "foundation/core/Environment.h"
#include "platform/core/Defaults.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/StringTable.h"

namespace tables = core::string_tables;

ZTLocalizedStrings::ZTLocalizedStrings(std::string language, std::shared_ptr<const core::StringTable> table)
    : m_language(std::move(language)), m_table(std::move(table)) {}

std::shared_ptr<ZTLocalizedStrings> ZTLocalizedStrings::localizedStrings() {
    const auto preferred = core::Defaults::standard()->preferredLanguages();
    if (preferred.empty())
        return localizedStringsForLanguage(tables::mainLanguage());
    auto strings = localizedStringsForLanguage(preferred.front());
    // A preferred language without a table still yields an object, so hasTable() has to be asked;
    // the object built next reads the main table but keeps reporting the preferred identifier.
    if (strings->hasTable())
        return strings;
    return std::make_shared<ZTLocalizedStrings>(preferred.front(),
                                                tables::tableForLanguage(tables::mainLanguage()));
}

std::shared_ptr<ZTLocalizedStrings>
ZTLocalizedStrings::localizedStringsForLanguage(std::optional<std::string_view> language) {
    // The two factories call each other, but localizedStrings() passes a language on, so the call
    // does not come back here a second time.
    if (!language)
        return localizedStrings();
    const auto resolved = tables::resolveLanguage(*language);
    return std::make_shared<ZTLocalizedStrings>(std::string(*language),
                                                resolved ? tables::tableForLanguage(*resolved) : nullptr);
}

std::string ZTLocalizedStrings::stringWithKey(std::string_view key) const {
    tables::noteLookup(key);
    return m_table ? m_table->textForKey(key) : std::string(key);
}

std::string LocalizedStringForKey(std::string_view key) {
    return tables::mainText(key);
}

std::string LocalizedFormatForKey(std::string_view key, const std::vector<core::FormatArgument>& arguments) {
    const std::string format = LocalizedStringForKey(key);
    auto result =
        core::formatString(format, arguments, core::NumberConventions::forLanguage(tables::mainLanguage()));
    if (!result) {
        core::logLine("format of \"" + std::string(key) +
                      "\" does not fit its arguments: " + result.error().message);
        // The unfilled format is returned, so a mismatch leaves its placeholders visible instead
        // of failing the caller.
        return format;
    }
    return *result;
}

bool IsIpad() {
    const auto environment = Environment::sharedEnvironment();
    return environment && environment->isUserInterfaceIdiomIpad();
}
