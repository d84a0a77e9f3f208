/*
 * Declares the birth certificate's template: it takes its constructors from TemplateKind and
 * overrides only the method that builds the description groups.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian birth certificate.
class RuBirthCertificateTemplate final : public TemplateKind<RuBirthCertificateTemplate, 100> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
