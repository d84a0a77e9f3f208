#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian driving licence of the old form.
class RuDrivingLicenseTemplate final : public TemplateKind<RuDrivingLicenseTemplate, 101> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
