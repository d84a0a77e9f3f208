/*
 * Changes a field's return key and measures a text view's selection.
 */
#include "foundation/ui/TextInputExtensions.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace textinput {

void setReturnKeyTypeAndReloadInputViews(ui::TextField& field, ui::ReturnKeyType type) {
    if (field.traits().returnKeyType == type)
        return;
    field.setReturnKeyType(type);
    field.reloadInputViews();
}

gfx::Rect selectedTextRect(const ui::TextView& view) {
    // Null marks that no rectangle has been seen yet, so the first one is taken whole.
    gfx::Rect result = gfx::Rect::null();
    for (const gfx::Rect& rect : view.selectionRectsForRange(view.selectedRange()))
        result = result.isNull() ? rect : result.unionWith(rect);
    return result;
}

} // namespace textinput
