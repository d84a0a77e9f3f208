/*
 * Declares the override that lists the reference's fields as titled groups for its description;
 * TemplateKind supplies the constructors and carries the template's number.
 */
#pragma once

#include "templates/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Ukrainian identification number reference.
class UkIdentificationNumberReferenceTemplate final
    : public TemplateKind<UkIdentificationNumberReferenceTemplate, 203> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
