/*
 * Supplies the pages, viewer, card and editor for whichever template is passed in. Pages and
 * special cards come from template_pages, while the viewer, text page and editor are made through
 * the shared DocumentPageScreens. One installed instance serves all templates, and the template
 * arrives as an argument to each call. presentEditor and dismissEditor form a pair: both branch on
 * IsIpad(), so a change to how the editor is shown needs the matching change to how it is closed.
 */
#include "templates/pages/DrawnTemplateScreens.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/NavigationController.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/pages/DocumentPageScreens.h"
#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/DocumentThumbnail.h"
#include "templates/pages/TemplatePages.h"

namespace templates {

void DrawnTemplateScreens::install() {
    DocumentTemplateScreens::install(std::make_shared<DrawnTemplateScreens>());
}

DocumentTemplateScreens::PagePointer DrawnTemplateScreens::page(const DocumentTemplate& documentTemplate,
                                                                int number) const {
    return template_pages::page(documentTemplate, number);
}

std::shared_ptr<DorvellaViewController>
DrawnTemplateScreens::pageContainer(const DocumentTemplate& documentTemplate) const {
    // A template that is not up to date gets the text container instead, before any drawn page is
    // requested.
    if (!documentTemplate.isUpToDate())
        return documentTemplate.textDocumentPageContainerViewController();
    DocumentPageScreens::Pages pages;
    for (const auto& hook : {&DocumentTemplate::page1ViewController, &DocumentTemplate::page2ViewController,
                             &DocumentTemplate::page3ViewController}) {
        auto page = (documentTemplate.*hook)();
        // The first missing page ends the list: with pages 1 and 3 but no page 2, only page 1 is
        // used. Without a page 1, the container is made from an empty list.
        if (!page)
            break;
        pages.push_back(std::move(page));
    }
    return DocumentPageScreens::shared().makePageContainer(std::move(pages),
                                                           documentTemplate.pageEmergingWidth());
}

std::shared_ptr<DorvellaViewController>
DrawnTemplateScreens::textPageContainer(const DocumentTemplate& documentTemplate) const {
    const auto& screens = DocumentPageScreens::shared();
    // The block below can outlive this call, so it shares ownership of the template instead of
    // keeping the reference. The template must therefore already be owned by a shared pointer.
    const auto self = documentTemplate.shared_from_this();
    auto textPage = screens.makeTextPage([self](const model::DDocument& document) {
        return self->textDescriptionAttributeGroups(document, false);
    });
    // Without a text page the answer is null rather than a container around a null page.
    if (!textPage)
        return nullptr;
    return screens.makePageContainer({std::move(textPage)}, std::nullopt);
}

std::shared_ptr<DocumentThumbnail>
DrawnTemplateScreens::thumbnail(const DocumentTemplate& documentTemplate,
                                const std::shared_ptr<ImageCache>& cache) const {
    // A type's own card is returned as it is; the back image block below is set only on the
    // general card.
    if (auto own = template_pages::ownThumbnail(documentTemplate, cache))
        return own;
    auto thumbnail = DocumentThumbnail::create();
    const auto self = documentTemplate.shared_from_this();
    // The block holds both the template and the cache strongly, so they live at least as long as
    // the block does.
    thumbnail->setGetBackImage([self, cache](const model::DDocument*) -> DocumentThumbnail::ImagePointer {
        // Tested each time the image is requested, not when the card is made, so a card kept in a
        // table switches to the real picture once its template becomes up to date.
        if (!self->isUpToDate() || !cache)
            return gfx::imageNamed("documentThumbnailEmpty");
        return CachedImageWithContentsOfFile(self->contentFilePath({"thumbnail.png"}), *cache, 2.0);
    });
    return thumbnail;
}

std::shared_ptr<ui::ViewController>
DrawnTemplateScreens::makeEditor(const DocumentTemplate& documentTemplate) const {
    return DocumentPageScreens::shared().makeEditor(documentTemplate.typeCode());
}

void DrawnTemplateScreens::presentEditor(const DocumentTemplate& documentTemplate,
                                         std::shared_ptr<model::DDocument> document,
                                         const std::shared_ptr<ui::ViewController>& presenter,
                                         std::shared_ptr<DocumentScanGalleryDataSource> scans) const {
    auto editor = documentTemplate.createEditorViewController();
    // Leaves before the document and scans are handed over, so nothing is set up without both an
    // editor and a presenter.
    if (!editor || !presenter)
        return;
    // Setup comes before either way of showing the editor. The document and scans are moved from
    // here and must not be used below.
    DocumentPageScreens::shared().setUpEditor(*editor, std::move(document), presenter, std::move(scans));
    if (!IsIpad()) {
        // The push goes through the presenter's navigation controller; if it has none, no editor
        // appears.
        if (const auto navigation = presenter->navigationController())
            navigation->pushViewController(std::move(editor), true);
        return;
    }
    // On a tablet the editor becomes the root of a new navigation controller, and it is that
    // controller which is presented.
    auto navigation = DorvellaNavigationController::create(std::move(editor));
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    Theme::setNavigationControllerStyleWhite(*navigation);
    presenter->presentViewController(std::move(navigation), true);
}

void DrawnTemplateScreens::dismissEditor(const std::shared_ptr<ui::ViewController>& editor) const {
    if (!editor)
        return;
    if (!IsIpad()) {
        if (const auto navigation = editor->navigationController())
            navigation->popViewController(true);
        return;
    }
    // What was presented is the surrounding navigation controller, so that is the one asked for
    // its presenter. The cast to the base type lets the same variable fall back to the editor
    // itself when there is no navigation controller.
    auto presented = std::static_pointer_cast<ui::ViewController>(editor->navigationController());
    if (!presented)
        presented = editor;
    // With no presenting controller, nothing is dismissed.
    if (const auto presenter = presented->presentingViewController())
        presenter->dismissViewController(true);
}

} // namespace templates
