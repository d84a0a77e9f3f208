#include "platform/core/Plural.h"

#include "platform/core/Format.h"
#include "platform/core/Locale.h"

#include <memory>
#include <unicode/plurrule.h>

namespace core {

std::string pluralCategory(long long count, std::string_view language) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(std::string(language).c_str()), status));
    if (U_FAILURE(status) || !rules)
        return "other";
    // Whole counts: the double overload keeps 64-bit magnitudes apart from int32 truncation, and a
    // count with no fraction selects like an integer.
    std::string category;
    rules->select(static_cast<double>(count)).toUTF8String(category);
    return category;
}

std::string pluralKey(long long count, std::string_view noun, const std::optional<std::string>& language) {
    const std::string category = pluralCategory(count, language ? *language : locale::applicationLanguage());
    // Both arguments are text and the format is fixed, so this cannot fail.
    return formatString("%%d %@ (plural rule: %@)", {std::string(noun), category}).value();
}

} // namespace core
