#pragma once

#include "templates/core/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian medical insurance policy of the card form; its two card sides are images of their own.
class RuMedicalInsurancePolicyCardTemplate final
    : public TemplateKind<RuMedicalInsurancePolicyCardTemplate, 108> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // {content}/page/1.png and {content}/page/2.png at scale 1; none when missing.
    ImagePointer pageFrontSideImage() const;
    ImagePointer pageBackSideImage() const;
};

} // namespace templates
