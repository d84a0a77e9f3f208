#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian medical insurance policy of the paper form.
class RuMedicalInsurancePolicyPaperTemplate final
    : public TemplateKind<RuMedicalInsurancePolicyPaperTemplate, 107> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
