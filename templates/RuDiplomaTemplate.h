#pragma once

#include "templates/DocumentTemplate.h"

#include <string>
#include <string_view>

namespace templates {

// The Russian diploma.
class RuDiplomaTemplate final : public TemplateKind<RuDiplomaTemplate, 113> {
public:
    using TemplateKind::TemplateKind;

    Groups textDescriptionAttributeGroups(const model::DDocument& document, bool secure) const override;
    PagePointer page1ViewController() const override;
    // {content}/thumbnail/red.png for a diploma with honours, blue.png otherwise (and in the
    // create-document gallery), while the template is installed and up to date.
    std::shared_ptr<DocumentThumbnail>
    thumbnailWithCache(const std::shared_ptr<ImageCache>& cache) const override;
};

} // namespace templates
