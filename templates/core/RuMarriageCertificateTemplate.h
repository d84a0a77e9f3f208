/*
 * Declares the marriage certificate's template, built through TemplateKind's constructors and
 * overriding the description to cover both spouses, the act and the registration.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian marriage certificate.
class RuMarriageCertificateTemplate final : public TemplateKind<RuMarriageCertificateTemplate, 112> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
