#pragma once

#include "templates/core/DocumentTemplate.h"
#include "templates/core/UkPageTexts.h"

#include <string>
#include <string_view>

namespace templates {

// The Ukrainian driving licence.
class UkDrivingLicenseTemplate final : public TemplateKind<UkDrivingLicenseTemplate, 204> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // The texts of the front by slot name: names upper-cased (Latin between the Cyrillic lines),
    // dates "dd.MM.yyyy", the category names joined by spaces.
    static UkPageTexts::Values page1Values(const model::DDocument& document);
    // The back: the restrictions, and one entry per category in order with its type's code and
    // the texts of its row's cells.
    static UkPageTexts::Values page2Values(const model::DDocument& document);
    static std::vector<UkPageTexts::RowEntry> page2Rows(const model::DDocument& document);
    // {content}/page/1/1.png, with the photo placeholder beside it.
    std::string page1ImagePath() const;
    // {content}/page/1/photoPlaceholder.png
    std::string photoPlaceholderPath() const;
};

} // namespace templates
