/*
 * Declares the template whose description is one fixed group of certificate fields; the secure
 * flag does not change what it returns.
 */
#pragma once

#include "templates/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Ukrainian pension insurance certificate.
class UkPensionInsuranceCertificateTemplate final
    : public TemplateKind<UkPensionInsuranceCertificateTemplate, 202> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
