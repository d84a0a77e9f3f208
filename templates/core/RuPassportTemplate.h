#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian internal passport.
class RuPassportTemplate final : public TemplateKind<RuPassportTemplate, 110> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // {content}/page/1/1.png: page 1 has a folder of its own, with the photo stripe beside it.
    std::string page1ImagePath() const;
    // {content}/page/1/photoStripe.png at scale 1; none when missing.
    ImagePointer photoStripeImage() const;
};

} // namespace templates
