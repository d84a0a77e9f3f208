#pragma once

#include "templates/core/DocumentTemplateScreens.h"

namespace templates {

// The screens of every template: its drawn pages (by document type) and the viewer over them from
// the page screens' slots, its card in the lists, and its editor, pushed on a phone and in a white
// form sheet on a tablet.
class DrawnTemplateScreens final : public DocumentTemplateScreens {
public:
    // Makes these the screens of every template (at start; again is harmless).
    static void install();

    PagePointer page(const DocumentTemplate& documentTemplate, int number) const override;
    std::shared_ptr<DorvellaViewController>
    pageContainer(const DocumentTemplate& documentTemplate) const override;
    std::shared_ptr<DorvellaViewController>
    textPageContainer(const DocumentTemplate& documentTemplate) const override;
    // The type's own card, else {content}/thumbnail.png at scale 2 through the cache while the
    // template is installed and up to date, else "documentThumbnailEmpty".
    std::shared_ptr<DocumentThumbnail> thumbnail(const DocumentTemplate& documentTemplate,
                                                 const std::shared_ptr<ImageCache>& cache) const override;
    std::shared_ptr<ui::ViewController> makeEditor(const DocumentTemplate& documentTemplate) const override;
    void presentEditor(const DocumentTemplate& documentTemplate, std::shared_ptr<model::DDocument> document,
                       const std::shared_ptr<ui::ViewController>& presenter,
                       std::shared_ptr<DocumentScanGalleryDataSource> scans) const override;
    void dismissEditor(const std::shared_ptr<ui::ViewController>& editor) const override;
};

} // namespace templates
