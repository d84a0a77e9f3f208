/*
 * Declares the taxpayer-number certificate's template, with constructors inherited from
 * TemplateKind and an override that lays out the description's single group.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian taxpayer-number certificate.
class RuInnCertificateTemplate final : public TemplateKind<RuInnCertificateTemplate, 103> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
