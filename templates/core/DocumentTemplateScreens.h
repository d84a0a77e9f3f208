#pragma once

#include "foundation/core/ImageHelpers.h"

#include <memory>

class DocumentScanGalleryDataSource;
class DorvellaViewController;
namespace model {
class DDocument;
}
namespace ui {
class ViewController;
}

namespace templates {

class DocumentPageViewController;
class DocumentTemplate;
class DocumentThumbnail;

// What a template shows on screen: its drawn pages, the viewer over them, its card in the lists
// and its editor. The templates themselves are data (install state, files, text descriptions) and
// build without a window; the library of drawn pages installs these screens at start. Without
// them every screen a template is asked for is none.
class DocumentTemplateScreens {
public:
    using PagePointer = std::shared_ptr<DocumentPageViewController>;

    virtual ~DocumentTemplateScreens() = default;

    // The template's drawn page of that number (1 to 3); none where it has no such page.
    virtual PagePointer page(const DocumentTemplate& documentTemplate, int number) const = 0;
    // The viewer over the template's drawn pages, or over its text page when it is not installed
    // and up to date.
    virtual std::shared_ptr<DorvellaViewController>
    pageContainer(const DocumentTemplate& documentTemplate) const = 0;
    // A viewer holding only the text page of the template's description.
    virtual std::shared_ptr<DorvellaViewController>
    textPageContainer(const DocumentTemplate& documentTemplate) const = 0;
    // The template's card in the lists, its pictures read through the cache.
    virtual std::shared_ptr<DocumentThumbnail> thumbnail(const DocumentTemplate& documentTemplate,
                                                         const std::shared_ptr<ImageCache>& cache) const = 0;
    // A new editor of the template's type; none when there is none.
    virtual std::shared_ptr<ui::ViewController>
    makeEditor(const DocumentTemplate& documentTemplate) const = 0;
    // Shows an editor of the document (none: a new one) from the presenter, its delegate.
    virtual void presentEditor(const DocumentTemplate& documentTemplate,
                               std::shared_ptr<model::DDocument> document,
                               const std::shared_ptr<ui::ViewController>& presenter,
                               std::shared_ptr<DocumentScanGalleryDataSource> scans) const = 0;
    // Closes an editor shown by presentEditor.
    virtual void dismissEditor(const std::shared_ptr<ui::ViewController>& editor) const = 0;

    // Replaces the screens of every template (main thread, at start).
    static void install(std::shared_ptr<const DocumentTemplateScreens> screens);
    // The installed screens; none in a program without screens.
    static std::shared_ptr<const DocumentTemplateScreens> installed();
};

} // namespace templates
