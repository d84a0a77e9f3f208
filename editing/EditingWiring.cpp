/*
 * Keeps a process-wide map from document type code to editor factory, and puts the viewer's scan
 * list and photo sheet behind the EditorScans and EditorPhotoSheet interfaces. A screen obtains an
 * editor by type code through one slot, then passes it to the set-up slot together with its
 * document, presenter and scans. Scan and photo requests go the other way, through EditorServices,
 * and the photo sheet's answers come back to the editor that showed it. The slots are empty of
 * these handlers until wireScreens has run.
 */
#include "editing/EditingWiring.h"

#include "app/ScreenTransition.h"
#include "editing/CreateDocumentViewController.h"
#include "editing/EditDocumentViewController.h"
#include "editing/EditNotesViewController.h"
#include "editing/EditorServices.h"
#include "editing/PageContainerEditorDelegate.h"
#include "editing/editors/CardEditors.h"
#include "editing/editors/IdentityEditors.h"
#include "editing/editors/VehicleEditors.h"
#include "foundation/ui/DorvellaScreens.h"
#include "model/documents/DDocumentType.h"
#include "templates/pages/DocumentPageScreens.h"
#include "viewing/DocumentPageContainerViewController.h"
#include "viewing/DocumentScanGalleryDataSource.h"
#include "viewing/ZFPhotoActionSheet.h"

#include <map>

namespace editing {

namespace {

// The map is built on the first call, with the notes factory already in it, so a registration made
// at any time adds to a complete map and does not depend on the order in which static objects are
// set up.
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

// The viewer's scan list as an editor uses it.
class DocumentScans final : public EditorScans {
public:
    explicit DocumentScans(std::shared_ptr<DocumentScanGalleryDataSource> source)
        : m_source(std::move(source)) {}
    bool changed() const override { return m_source->changed(); }
    void rememberChanges() override { m_source->rememberChanges(); }
    void dropChanges() override { m_source->dropChanges(); }
    std::vector<std::shared_ptr<model::DScan>> scans() const override { return m_source->scans(); }
    // Not part of EditorScans: the gallery slot needs the viewer's own list back and reaches it by
    // casting to this class.
    const std::shared_ptr<DocumentScanGalleryDataSource>& source() const { return m_source; }

private:
    std::shared_ptr<DocumentScanGalleryDataSource> m_source;
};

// The viewer's photo sheet, answering the editor that showed it.
class PhotoSheet final : public EditorPhotoSheet, public ZFPhotoActionSheetDelegate {
public:
    // The editor is held weakly, so an editor that keeps its sheet does not form an ownership
    // ring, and an answer arriving after the editor is gone is dropped.
    explicit PhotoSheet(std::weak_ptr<EditDocumentViewController> editor) : m_editor(std::move(editor)) {}
    // self must be the shared pointer that owns this object: the inner sheet is given a weak
    // delegate made from it, which could not be done inside the constructor. Whoever receives the
    // sheet has to keep it, or the picked photo finds no delegate.
    void show(const std::shared_ptr<PhotoSheet>& self, gfx::Size photoSize, bool offerRemove) {
        const auto editor = m_editor.lock();
        if (!editor)
            return;
        m_sheet = PhotoActionSheetForController(std::static_pointer_cast<ui::ViewController>(editor),
                                                std::weak_ptr<ZFPhotoActionSheetDelegate>(self));
        m_sheet->setCropRatio(photoSize);
        m_sheet->setPhotoSize(photoSize);
        m_sheet->showWithDestructiveButton(offerRemove);
    }
    // Does nothing when show returned early because the editor was gone, since no inner sheet was
    // made.
    void cancel() override {
        if (m_sheet)
            m_sheet->cancel();
    }
    void photoActionSheetDidPickPhoto(ZFPhotoActionSheet&, std::shared_ptr<const gfx::Image> photo) override {
        if (const auto editor = m_editor.lock())
            editor->photoActionSheetDidPickPhoto(std::move(photo));
    }
    void photoActionSheetDidDestructPhoto(ZFPhotoActionSheet&) override {
        if (const auto editor = m_editor.lock())
            editor->photoActionSheetDidDestructPhoto();
    }

private:
    std::weak_ptr<EditDocumentViewController> m_editor;
    std::shared_ptr<ZFPhotoActionSheet> m_sheet;
};

// A null source stays null instead of becoming an adapter around nothing, because the adapter's
// methods use their source without a check.
std::shared_ptr<EditorScans> adapt(const std::shared_ptr<DocumentScanGalleryDataSource>& source) {
    return source ? std::make_shared<DocumentScans>(source) : nullptr;
}

} // namespace

// Registering a code a second time replaces its earlier factory, the built-in notes one included.
void registerEditor(long typeCode, EditorFactory factory) {
    registry()[typeCode] = std::move(factory);
}

std::shared_ptr<EditDocumentViewController> makeEditor(long typeCode) {
    const auto& factories = registry();
    const auto found = factories.find(typeCode);
    // Both an unregistered code and an empty factory give null, so callers must be ready for no
    // editor. The lookup uses find because indexing would add an empty entry for each unknown
    // code.
    return found != factories.end() && found->second ? found->second() : nullptr;
}

void wireScreens() {
    registerIdentityEditors();
    registerCardEditors();
    registerVehicleEditors();
    auto& pages = templates::DocumentPageScreens::shared();
    pages.makeEditor = [](long typeCode) -> std::shared_ptr<ui::ViewController> {
        return makeEditor(typeCode);
    };
    pages.setUpEditor = [](ui::ViewController& controller, std::shared_ptr<model::DDocument> document,
                           std::shared_ptr<ui::ViewController> presenter,
                           std::shared_ptr<DocumentScanGalleryDataSource> scans) {
        // A controller that is not a document editor is left untouched.
        auto* editor = dynamic_cast<EditDocumentViewController*>(&controller);
        if (!editor)
            return;
        editor->setEditDocument(std::move(document));
        // An open document's container hears its editor through an adapter; other presenters
        // (the create screen) are editor delegates themselves.
        if (auto container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(presenter))
            editor->setOwnedDelegate(std::make_shared<PageContainerEditorDelegate>(std::move(container)));
        else
            editor->setDelegate(std::dynamic_pointer_cast<EditDocumentViewControllerDelegate>(presenter));
        if (scans)
            if (const auto& adaptScans = EditorServices::shared().adaptScans)
                editor->setSharedScansDataSource(adaptScans(scans));
    };
    auto& services = EditorServices::shared();
    services.adaptScans = adapt;
    services.makeScans = [](const std::shared_ptr<model::DDocument>& document, gfx::Size thumbnail) {
        return adapt(DocumentScanGalleryDataSource::create(document, thumbnail));
    };
    services.presentScanGallery = [](const std::shared_ptr<EditDocumentViewController>& editor,
                                     const std::shared_ptr<EditorScans>& scans) {
        const auto shared = std::dynamic_pointer_cast<DocumentScans>(scans);
        // The gallery opens only if the editor exists, has transitions, and the scans are the
        // adapter defined above; otherwise the request is ignored.
        if (const auto transitions = editor ? editor->transitions() : nullptr; transitions && shared)
            transitions->presentScanGalleryForEditWithScansDataSource(shared->source());
    };
    services.showPhotoSheet = [](const std::shared_ptr<EditDocumentViewController>& editor,
                                 gfx::Size photoSize, bool offerRemove) -> std::shared_ptr<EditorPhotoSheet> {
        auto sheet = std::make_shared<PhotoSheet>(editor);
        sheet->show(sheet, photoSize, offerRemove);
        return sheet;
    };
    DorvellaScreens::shared().makeCreateDocument = [] {
        return std::static_pointer_cast<DorvellaViewController>(CreateDocumentViewController::create());
    };
    DorvellaScreens::shared().isDocumentEditor = [](const ui::ViewController& controller) {
        return dynamic_cast<const EditDocumentViewController*>(&controller) != nullptr;
    };
}

} // namespace editing
