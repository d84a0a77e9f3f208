/*
 * Lays out the notes form as the base editor's blocks followed by a single text view, whose height
 * is computed here so that it fills what is left of the screen.
 */
#include "editing/EditNotesViewController.h"

#include "foundation/core/LocalizedStrings.h"

namespace {

const EditorControlRow kNotesRows[] = {
    {.blockTitleKey = "document.attribute.notes.1",
     .control = [](DocumentEditControls& controls) -> EditControlSlot& { return controls.notes; },
     .factory = editorfactories::textView(),
     .placeholderKey = "document.attribute.notes.1"},
};

} // namespace

std::string EditNotesViewController::defaultDocumentNameInput() const {
    return LocalizedStringForKey("document.attribute.notes.1");
}

void EditNotesViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    setTitle(LocalizedStringForKey("document.attribute.notes.1"));
}

void EditNotesViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(kNotesRows, blocks);
}

double EditNotesViewController::prefferedHeightForEditControl(const EditorBlock& block,
                                                              const std::shared_ptr<ui::View>& control,
                                                              double atY) {
    // The text view gets the space left under its top edge: in a view 600 high with a top layout
    // guide of 64, a start at 200 leaves 600 - 200 - 25 - 64 = 311. Other controls, or a form
    // without its view, take the base class's height.
    const auto view = editView();
    if (view && documentEdit()->notes.is(control.get()))
        return view->bounds().height() - atY - kNotesBottomMargin - view->topLayoutGuideLength();
    return EditDocumentViewController::prefferedHeightForEditControl(block, control, atY);
}
