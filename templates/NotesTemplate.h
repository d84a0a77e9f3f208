#pragma once

#include "templates/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The template of a note: no drawn page, the same size on both idioms, titles in the device's
// language.
class NotesTemplate final : public TemplateKind<NotesTemplate, 1> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    float sizeInBytes() const override;
};

} // namespace templates
