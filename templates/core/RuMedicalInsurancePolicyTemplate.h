#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian medical insurance policy of the old form.
class RuMedicalInsurancePolicyTemplate final : public TemplateKind<RuMedicalInsurancePolicyTemplate, 106> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
