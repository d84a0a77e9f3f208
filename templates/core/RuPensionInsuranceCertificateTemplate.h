/*
 * Binds one document type to its template: TemplateKind supplies the constructors, and the single
 * override turns a certificate into titled attribute items.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian pension insurance certificate.
class RuPensionInsuranceCertificateTemplate final
    : public TemplateKind<RuPensionInsuranceCertificateTemplate, 105> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
