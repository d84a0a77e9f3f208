#pragma once

#include "platform/core/Slot.h"
#include "templates/core/DocumentAttributeFunctions.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// The screens of the viewer and the editors that the templates hand out but higher libraries
// build: slots the program fills at start (tests fill them with fakes). Calling an empty slot is a
// wiring fault, reported by the slot's name; the operation that needed it answers none.
struct DocumentPageScreens {
    using Pages = std::vector<std::shared_ptr<DocumentPageViewController>>;
    using AttributeGroupsBlock = std::function<std::vector<GroupPointer>(const model::DDocument& document)>;

    // The document viewer over the pages (the scans page goes in front of them), showing the next
    // page by the emerging width at the current one's edge (none: not set).
    core::Slot<std::shared_ptr<DorvellaViewController>(Pages pages, std::optional<float> emergingWidth)>
        makePageContainer{"DocumentPageScreens.makePageContainer"};
    // The text page: lists the groups the block answers for the document it is filled with.
    core::Slot<std::shared_ptr<DocumentPageViewController>(AttributeGroupsBlock groups)> makeTextPage{
        "DocumentPageScreens.makeTextPage"};
    // The editor of the document type, plainly made.
    core::Slot<std::shared_ptr<ui::ViewController>(long typeCode)> makeEditor{
        "DocumentPageScreens.makeEditor"};
    // Gives a new editor its document (none: create one), its delegate (the presenting screen) and
    // the scan list it shares with the viewer (may be none).
    core::Slot<void(ui::ViewController& editor, std::shared_ptr<model::DDocument> document,
                    std::shared_ptr<ui::ViewController> presenter,
                    std::shared_ptr<DocumentScanGalleryDataSource> scans)>
        setUpEditor{"DocumentPageScreens.setUpEditor"};

    static DocumentPageScreens& shared();
};

} // namespace templates
