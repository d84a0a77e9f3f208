/*
 * Declares the description groups and the first page that this kind of document supplies itself;
 * TemplateKind provides the constructors and ties the class to its number.
 */
#pragma once

#include "templates/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian foreign passport.
class RuForeignPassportTemplate final : public TemplateKind<RuForeignPassportTemplate, 102> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    PagePointer page1ViewController() const override;
};

} // namespace templates
