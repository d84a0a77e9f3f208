#pragma once

#include "platform/gfx/Geometry.h"

// The draw functions of the catalogue, by group. Each draws one picture (or a family told apart by
// `parameter`) into `size` points, at the canvas's scale.
namespace art {

class Canvas;

namespace screens {
void background(Canvas& canvas, gfx::Size size, int);
// `parameter`: the title band's height.
void titledPopup(Canvas& canvas, gfx::Size size, int bandHeight);
// `parameter`: 0 white, 1 black.
void backChevron(Canvas& canvas, gfx::Size size, int black);
void settingsGear(Canvas& canvas, gfx::Size size, int);
void closeCross(Canvas& canvas, gfx::Size size, int);
void editPencil(Canvas& canvas, gfx::Size size, int);
void createPlus(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 pointing right, 1 pointing left.
void disclosure(Canvas& canvas, gfx::Size size, int left);
void clearButton(Canvas& canvas, gfx::Size size, int);
// `parameter`: 0 normal, 1 selected.
void textOption(Canvas& canvas, gfx::Size size, int selected);
void pictureOption(Canvas& canvas, gfx::Size size, int selected);
} // namespace screens

namespace cards {
void colorPicker(Canvas& canvas, gfx::Size size, int colorCode);
void paymentSystemPicker(Canvas& canvas, gfx::Size size, int systemCode);
void bankCardIcon(Canvas& canvas, gfx::Size size, int systemCode);
} // namespace cards

} // namespace art
