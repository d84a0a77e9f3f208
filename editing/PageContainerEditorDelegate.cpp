/*
 * Forwards the outcome of an editor to the page container of the open document, or just dismisses
 * the editor when that container is gone. Each forwarding callback locks the weak pointer once and
 * works on the result, so the container stays alive for the length of the call.
 */
#include "editing/PageContainerEditorDelegate.h"

#include "editing/EditDocumentViewController.h"
#include "templates/core/DocumentTemplate.h"
#include "viewing/DocumentPageContainerViewController.h"

namespace {

// The editor must already be owned by a shared_ptr, as shared_from_this throws otherwise. The cast
// to ViewController is made without a runtime check.
std::shared_ptr<ui::ViewController> shared(EditDocumentViewController& editor) {
    return std::static_pointer_cast<ui::ViewController>(editor.shared_from_this());
}

} // namespace

void PageContainerEditorDelegate::editDocumentViewControllerDidCancelEditDocument(
    EditDocumentViewController& editor, const std::shared_ptr<model::DDocument>&) {
    if (const auto container = m_container.lock())
        container->editorDidFinish(shared(editor));
    else
        templates::DocumentTemplate::dismissEditor(shared(editor));
}

void PageContainerEditorDelegate::editDocumentViewControllerDidAddDocument(
    EditDocumentViewController& editor, const std::shared_ptr<model::DDocument>&) {
    // An open document's editor edits that document; should one ever add, it still closes.
    editDocumentViewControllerDidCancelEditDocument(editor, nullptr);
}

// The only callback that passes the document on; cancel ignores it, which is why an add can hand
// it null.
void PageContainerEditorDelegate::editDocumentViewControllerDidUpdateDocument(
    EditDocumentViewController& editor, const std::shared_ptr<model::DDocument>& document) {
    if (const auto container = m_container.lock())
        container->editorDidUpdateDocument(shared(editor), document);
    else
        templates::DocumentTemplate::dismissEditor(shared(editor));
}

void PageContainerEditorDelegate::editDocumentViewControllerDidDeleteDocument(
    EditDocumentViewController& editor, const std::shared_ptr<model::DDocument>&) {
    if (const auto container = m_container.lock())
        container->editorDidDeleteDocument(shared(editor));
    else
        templates::DocumentTemplate::dismissEditor(shared(editor));
}
