/*
 * Ties one document type to its template: TemplateKind brings the constructors, and the one
 * override describes a policy as titled values.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian vehicle insurance policy.
class RuVehicleInsurancePolicyTemplate final : public TemplateKind<RuVehicleInsurancePolicyTemplate, 104> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
