/*
 * Gives one document type its template: the constructors come from TemplateKind, and the only
 * override builds the grouped titles and values describing a document.
 */
#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian military ID.
class RuMilitaryIDTemplate final : public TemplateKind<RuMilitaryIDTemplate, 109> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
};

} // namespace templates
