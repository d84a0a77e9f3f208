#pragma once

#include <functional>
#include <memory>

class EditDocumentViewController;

namespace editing {

// The editor of each document type, by type code: the notes editor is here; the per-type editors
// add theirs with registerEditor.
using EditorFactory = std::function<std::shared_ptr<EditDocumentViewController>()>;
void registerEditor(long typeCode, EditorFactory factory);
std::shared_ptr<EditDocumentViewController> makeEditor(long typeCode);

// Fills the template and screen slots the editors serve: the templates' editor making and set-up,
// the document-editor test of the scan gallery, the create-document screen, and the editors' scan
// and photo services over the viewer's scan list and photo sheet. The program calls it once at
// start.
void wireScreens();

} // namespace editing
