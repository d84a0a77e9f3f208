#pragma once

class DocumentPageContainerViewController;

// The screen that shows a document's container (the documents list) hears when it wants to go,
// and when its document changed or went.
class DocumentPageContainerViewControllerDelegate {
public:
    virtual ~DocumentPageContainerViewControllerDelegate() = default;
    virtual void
    documentPageContainerViewControllerDidRequestDismiss(DocumentPageContainerViewController& container) = 0;
    virtual void
    documentPageContainerViewControllerDidUpdateDocument(DocumentPageContainerViewController& container) = 0;
    virtual void
    documentPageContainerViewControllerDidDeleteDocument(DocumentPageContainerViewController& container) = 0;
};
