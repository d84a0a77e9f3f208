#pragma once

#include "templates/DocumentTemplate.h"
#include "templates/UkPageDrawing.h"

#include <string>
#include <string_view>

namespace templates {

// The Ukrainian driving licence.
class UkDrivingLicenseTemplate final : public TemplateKind<UkDrivingLicenseTemplate, 204> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // The front over {content}/page/1/1.png with the photo; the back over page/2.png, one row per
    // category type that has one.
    PagePointer page1ViewController() const override;
    PagePointer page2ViewController() const override;
    // The texts of the front by slot name: names upper-cased (Latin between the Cyrillic lines),
    // dates "dd.MM.yyyy", the category names joined by spaces.
    static UkPageDrawing::Values page1Values(const model::DDocument& document);
    // The back: the restrictions, and one entry per category in order with its type's code and
    // the texts of its row's cells.
    static UkPageDrawing::Values page2Values(const model::DDocument& document);
    static std::vector<UkPageDrawing::RowEntry> page2Rows(const model::DDocument& document);
    // {content}/page/1/1.png, with the photo placeholder beside it.
    std::string page1ImagePath() const;
    // {content}/page/1/photoPlaceholder.png
    std::string photoPlaceholderPath() const;
};

} // namespace templates
