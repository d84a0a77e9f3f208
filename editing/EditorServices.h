#pragma once

#include "platform/core/Slot.h"
#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

class DocumentScanGalleryDataSource;
class EditDocumentViewController;
namespace gfx {
class Image;
}
namespace model {
class DDocument;
class DScan;
} // namespace model

// The scans of the document an editor works on, as the editor uses them: the viewer's shared scan
// list, or one the editor makes on first use of its scans row.
class EditorScans {
public:
    virtual ~EditorScans() = default;
    // Whether the scan gallery changed the list since it was last remembered.
    virtual bool changed() const = 0;
    // Keeps the changes: the list as it is becomes the remembered one.
    virtual void rememberChanges() = 0;
    // Goes back to the remembered list.
    virtual void dropChanges() = 0;
    virtual std::vector<std::shared_ptr<model::DScan>> scans() const = 0;
};

// The photo sheet the editor shows for the holder's photo field, while it is open.
class EditorPhotoSheet {
public:
    virtual ~EditorPhotoSheet() = default;
    // Closes the sheet (and what it opened) without an answer.
    virtual void cancel() = 0;
};

// What the editors reach of the scans and photo screens of the viewer: slots the program fills at
// start (tests fill them with fakes). An empty slot is an error that the editor logs; the step that
// needs it does nothing.
struct EditorServices {
    // The viewer's scan list, as the editor uses it.
    core::Slot<std::shared_ptr<EditorScans>(const std::shared_ptr<DocumentScanGalleryDataSource>& shared)>
        adaptScans{"EditorServices.adaptScans"};
    // A new scan list of the document (none: a new document) with the thumbnail size.
    core::Slot<std::shared_ptr<EditorScans>(const std::shared_ptr<model::DDocument>& document,
                                            gfx::Size thumbnail)>
        makeScans{"EditorServices.makeScans"};
    // Pushes the scan gallery editor over the list on the editor's stack; the gallery tells the
    // editor each new scan count (EditDocumentViewController::scanGalleryDidChangeScansWithCount).
    core::Slot<void(const std::shared_ptr<EditDocumentViewController>& editor,
                    const std::shared_ptr<EditorScans>& scans)>
        presentScanGallery{"EditorServices.presentScanGallery"};
    // Shows the photo sheet: a photograph cropped and sized to `photoSize` goes to
    // photoActionSheetDidPickPhoto, the remove option (offered only with `offerRemove`) to
    // photoActionSheetDidDestructPhoto.
    core::Slot<std::shared_ptr<EditorPhotoSheet>(const std::shared_ptr<EditDocumentViewController>& editor,
                                                 gfx::Size photoSize, bool offerRemove)>
        showPhotoSheet{"EditorServices.showPhotoSheet"};

    static EditorServices& shared();
};
