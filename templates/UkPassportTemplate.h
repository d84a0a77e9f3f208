#pragma once

#include "templates/DocumentTemplate.h"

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
    // "uk text / ru text" of the key; a key a table lacks stands for itself.
    static std::string formatPageLineTitleWithKey(std::string_view key, const ZTLocalizedStrings& ukStrings,
                                                  const ZTLocalizedStrings& ruStrings);
};

} // namespace templates
