#pragma once

#include <memory>

class EditDocumentViewController;
namespace model {
class DDocument;
}

// The presenter of an editor, told how the editing ended (main thread). The editor never closes
// itself: the presenter dismisses it or replaces the screen. A save or delete that fails is not
// reported here: the editor stays open and says so.
class EditDocumentViewControllerDelegate {
public:
    virtual ~EditDocumentViewControllerDelegate() = default;
    // Cancel: nothing was saved; the document is the edited one (none for a new document).
    virtual void
    editDocumentViewControllerDidCancelEditDocument(EditDocumentViewController& /*editor*/,
                                                    const std::shared_ptr<model::DDocument>& /*document*/) {}
    // A new document was added to the folder and the folder was saved.
    virtual void
    editDocumentViewControllerDidAddDocument(EditDocumentViewController& /*editor*/,
                                             const std::shared_ptr<model::DDocument>& /*document*/) {}
    virtual void
    editDocumentViewControllerDidUpdateDocument(EditDocumentViewController& /*editor*/,
                                                const std::shared_ptr<model::DDocument>& /*document*/) {}
    // The document was taken out of the folder and the folder was saved.
    virtual void
    editDocumentViewControllerDidDeleteDocument(EditDocumentViewController& /*editor*/,
                                                const std::shared_ptr<model::DDocument>& /*document*/) {}
};
