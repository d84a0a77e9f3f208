#pragma once

#include "templates/core/DocumentTemplate.h"
#include "templates/core/UkPageTexts.h"

#include <string>
#include <string_view>

namespace templates {

// The Ukrainian pension insurance certificate.
class UkPensionInsuranceCertificateTemplate final
    : public TemplateKind<UkPensionInsuranceCertificateTemplate, 202> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // The texts of the page by slot name; the birth line is "dd.MM.yyyyр." and the upper-cased
    // place, the second service number is not drawn.
    static UkPageTexts::Values pageValues(const model::DDocument& document);
};

} // namespace templates
