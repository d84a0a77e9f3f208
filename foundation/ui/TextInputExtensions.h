#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Responder.h"

namespace ui {
class TextField;
class TextView;
} // namespace ui

// Small operations every text field and text view of the program has.
namespace textinput {

// Gives the field a return key and, when it changed, makes a band already on screen show it at
// once (the editors give every field "next" and the last one "done").
void setReturnKeyTypeAndReloadInputViews(ui::TextField& field, ui::ReturnKeyType type);

// The insets of the text inside a text view.
constexpr double kHorizontalContentPadding = 5;
constexpr double kVerticalContentPadding = 9;

// The union of the selection's rectangles in the view's coordinates; null when there are none.
gfx::Rect selectedTextRect(const ui::TextView& view);

} // namespace textinput
