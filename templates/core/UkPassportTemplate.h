#pragma once

#include "templates/core/DocumentTemplate.h"
#include "templates/core/UkPageTexts.h"

#include <string>
#include <string_view>

namespace templates {

// The Ukrainian internal passport: its three pages share one background image.
class UkPassportTemplate final : public TemplateKind<UkPassportTemplate, 200> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // {content}/page/page.png at scale 2; none when missing.
    ImagePointer page1BackgroundImage() const override;
    // {content}/page/photoPlaceholder.png
    std::string photoPlaceholderPath() const;
    // The texts each page draws, by the slot names of its table: page 1 the names, serial and
    // number, birth date and place; page 2 the same with the issuing body and the date of issue
    // split into day and "month year"; page 3 the registration.
    static UkPageTexts::Values page1Values(const model::DDocument& document);
    static UkPageTexts::Values page2Values(const model::DDocument& document);
    static UkPageTexts::Values page3Values(const model::DDocument& document);
    // "uk text / ru text" of the key; a key a table lacks stands for itself.
    static std::string formatPageLineTitleWithKey(std::string_view key, const ZTLocalizedStrings& ukStrings,
                                                  const ZTLocalizedStrings& ruStrings);
};

} // namespace templates
