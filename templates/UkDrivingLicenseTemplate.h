#pragma once

#include "templates/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Ukrainian driving licence.
class UkDrivingLicenseTemplate final : public TemplateKind<UkDrivingLicenseTemplate, 204> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    // {content}/page/1/1.png, with the photo placeholder beside it.
    std::string page1ImagePath() const;
    // {content}/page/1/photoPlaceholder.png
    std::string photoPlaceholderPath() const;
};

} // namespace templates
