#pragma once

#include "templates/core/DocumentTemplate.h"
#include "templates/core/UkPageTexts.h"

#include <string>
#include <string_view>

namespace templates {

// The Ukrainian identification number reference.
class UkIdentificationNumberReferenceTemplate final
    : public TemplateKind<UkIdentificationNumberReferenceTemplate, 203> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // The texts of the page by slot name: issuing body and names upper-cased, dates "dd/MM/yyyy",
    // the service numbers in their masks.
    static UkPageTexts::Values pageValues(const model::DDocument& document);
};

} // namespace templates
