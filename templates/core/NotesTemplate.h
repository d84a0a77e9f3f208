#pragma once

#include "templates/core/DocumentTemplate.h"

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
    bool drawsPagePictures() const override { return false; }
    // A note always opens on the text page, installed or not.
    std::shared_ptr<DorvellaViewController> documentPageContainerViewController() const override {
        return textDocumentPageContainerViewController();
    }
};

} // namespace templates
