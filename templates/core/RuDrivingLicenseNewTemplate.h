#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian driving licence of the new form.
class RuDrivingLicenseNewTemplate final : public TemplateKind<RuDrivingLicenseNewTemplate, 114> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
