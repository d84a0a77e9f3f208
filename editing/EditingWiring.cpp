#include "editing/EditingWiring.h"

#include "editing/EditDocumentViewController.h"
#include "editing/EditNotesViewController.h"
#include "editing/EditorServices.h"
#include "foundation/DorvellaScreens.h"
#include "model/documents/DDocumentType.h"
#include "templates/DocumentPageScreens.h"

#include <map>

namespace editing {

namespace {

std::map<long, EditorFactory>& registry() {
    static std::map<long, EditorFactory> factories = [] {
        std::map<long, EditorFactory> made;
        made[model::DDocumentType::notesType()->code()] = [] {
            return std::static_pointer_cast<EditDocumentViewController>(EditNotesViewController::create());
        };
        return made;
    }();
    return factories;
}

} // namespace

void registerEditor(long typeCode, EditorFactory factory) {
    registry()[typeCode] = std::move(factory);
}

std::shared_ptr<EditDocumentViewController> makeEditor(long typeCode) {
    const auto& factories = registry();
    const auto found = factories.find(typeCode);
    return found != factories.end() && found->second ? found->second() : nullptr;
}

void wireScreens() {
    auto& pages = templates::DocumentPageScreens::shared();
    pages.makeEditor = [](long typeCode) -> std::shared_ptr<ui::ViewController> {
        return makeEditor(typeCode);
    };
    pages.setUpEditor = [](ui::ViewController& controller, std::shared_ptr<model::DDocument> document,
                           std::shared_ptr<ui::ViewController> presenter,
                           std::shared_ptr<DocumentScanGalleryDataSource> scans) {
        auto* editor = dynamic_cast<EditDocumentViewController*>(&controller);
        if (!editor)
            return;
        editor->setEditDocument(std::move(document));
        editor->setDelegate(std::dynamic_pointer_cast<EditDocumentViewControllerDelegate>(presenter));
        if (scans)
            if (const auto& adapt = EditorServices::shared().adaptScans)
                editor->setSharedScansDataSource(adapt(scans));
    };
    DorvellaScreens::shared().isDocumentEditor = [](const ui::ViewController& controller) {
        return dynamic_cast<const EditDocumentViewController*>(&controller) != nullptr;
    };
}

} // namespace editing
