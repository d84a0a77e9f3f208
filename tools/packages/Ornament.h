#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

namespace packages {

// The security-print look of our forms, from our own curves: fine interlaced waves over the
// paper, a wavy band along the border and a rosette of rolling circles in place of an emblem.
// Every figure follows from its arguments alone, so a page draws the same every time.
class Ornament final {
public:
    explicit Ornament(gfx::Context& context) : m_context(context) {}

    // Two families of fine waves crossing the rectangle, `seed` varying their phases.
    void tint(const gfx::Rect& rect, const gfx::Color& colour, unsigned seed, double spacing = 1);
    // A double frame, its outer line on `outer` and its inner line `band` further in, with waves
    // between the two lines.
    void border(const gfx::Rect& outer, double band, const gfx::Color& colour, unsigned seed);
    // Rolling-circle loops in rings, a plain circle around them.
    void rosette(gfx::Point centre, double radius, const gfx::Color& colour);

private:
    void strokeCurrentPath(const gfx::Color& colour, double width);

    gfx::Context& m_context;
};

} // namespace packages
