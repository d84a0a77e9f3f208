/*
 * Puts this layer's screens into two shared registries as factory functions, so lower layers can
 * open them without knowing their classes. It has to run before a slot is used; running it again
 * merely assigns equivalent functions.
 */
#include "viewing/ViewingWiring.h"

#include "foundation/ui/DorvellaScreens.h"
#include "templates/pages/DocumentPageScreens.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/DocumentTextPageViewController.h"
#include "viewing/MyDocumentsViewController.h"

namespace viewing {

void wireScreens() {
    auto& screens = DorvellaScreens::shared();
    screens.makeDocumentsList = [] {
        return std::static_pointer_cast<DorvellaViewController>(MyDocumentsViewController::create());
    };
    // The result tells the caller whether the controller was the documents list; any other
    // controller is left untouched.
    screens.reloadIfDocumentsList = [](ui::ViewController& controller) {
        auto* list = dynamic_cast<MyDocumentsViewController*>(&controller);
        if (list)
            list->reloadDocuments();
        return list != nullptr;
    };
    auto& pages = templates::DocumentPageScreens::shared();
    pages.makePageContainer = [](templates::DocumentPageScreens::Pages pages,
                                 std::optional<float> emergingWidth) {
        auto container = DocumentPageContainerViewController::initWithPages(std::move(pages));
        // Without a width the container keeps its own default.
        if (emergingWidth)
            container->setPage2EmergingWidth(*emergingWidth);
        return std::static_pointer_cast<DorvellaViewController>(container);
    };
    pages.makeTextPage = [](templates::DocumentPageScreens::AttributeGroupsBlock groups) {
        auto page = DocumentTextPageViewController::create();
        // The groups are set before the page is handed out, so the caller receives it already
        // configured.
        page->setAttributeGroups(std::move(groups));
        return std::static_pointer_cast<templates::DocumentPageViewController>(page);
    };
}

} // namespace viewing
