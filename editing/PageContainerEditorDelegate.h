#pragma once

#include "editing/EditDocumentViewControllerDelegate.h"

#include <memory>

class DocumentPageContainerViewController;

// Carries what an editor opened from an open document reports to that document's page
// container: a save refills its pages, a delete closes it and the list drops the document, a
// cancel closes the editor. The editor keeps it; it holds the container weakly.
class PageContainerEditorDelegate final : public EditDocumentViewControllerDelegate {
public:
    explicit PageContainerEditorDelegate(std::weak_ptr<DocumentPageContainerViewController> container)
        : m_container(std::move(container)) {}

    void editDocumentViewControllerDidCancelEditDocument(
        EditDocumentViewController& editor, const std::shared_ptr<model::DDocument>& document) override;
    void editDocumentViewControllerDidAddDocument(EditDocumentViewController& editor,
                                                  const std::shared_ptr<model::DDocument>& document) override;
    void
    editDocumentViewControllerDidUpdateDocument(EditDocumentViewController& editor,
                                                const std::shared_ptr<model::DDocument>& document) override;
    void
    editDocumentViewControllerDidDeleteDocument(EditDocumentViewController& editor,
                                                const std::shared_ptr<model::DDocument>& document) override;

private:
    std::weak_ptr<DocumentPageContainerViewController> m_container;
};
