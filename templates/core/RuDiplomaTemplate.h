/*
 * Declares the diploma's template, which takes its constructors from TemplateKind and supplies its
 * own grouping of the description.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian diploma.
class RuDiplomaTemplate final : public TemplateKind<RuDiplomaTemplate, 113> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
