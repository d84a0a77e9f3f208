/*
 * Declares the foreign passport's template; construction is inherited from TemplateKind, and the
 * description is the only behaviour it overrides here.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian foreign passport.
class RuForeignPassportTemplate final : public TemplateKind<RuForeignPassportTemplate, 102> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
