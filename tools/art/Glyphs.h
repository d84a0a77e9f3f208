#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace art {

class Canvas;

// Shapes several pictures share, drawn in the icon stroke unless told otherwise. Each fits the
// rectangle it is given.
namespace glyphs {

// A chevron in the box: its tip in the middle of the side it points to.
enum class Direction { Left, Right, Up, Down };
void chevron(Canvas& canvas, const gfx::Rect& box, Direction direction, const gfx::Color& color,
             double width);

// A plus of the arm length centred on the point.
void plus(Canvas& canvas, gfx::Point centre, double arm, const gfx::Color& color, double width);

// A check mark filling the box.
void check(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width);

// The path of a cloud whose flat bottom is the box's bottom.
void cloudPath(Canvas& canvas, const gfx::Rect& box);

// Two arrows chasing each other round the centre (sync).
void circularArrows(Canvas& canvas, gfx::Point centre, double radius, const gfx::Color& color, double width);

// An arrow down into an open tray (install, save).
void trayArrow(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width);

// A padlock: shackle over a body, a keyhole in the body.
void padlock(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width);

// An envelope outline with its flap.
void envelope(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width);

// A booklet: cover outline and spine line.
void booklet(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width);

// The mark's folder, closed, white with outlines; answers the front flap's rectangle.
gfx::Rect folder(Canvas& canvas, const gfx::Rect& box, const gfx::Color& outline);

// A small filled padlock (the mark's lock) centred on the point.
void smallLock(Canvas& canvas, gfx::Point centre, double height, const gfx::Color& color);

} // namespace glyphs
} // namespace art
