/*
 * Draws waves, frames and rosettes by joining closely spaced points on a curve with straight
 * segments. Each figure builds a cairo path and hands it to strokeCurrentPath, which draws it and
 * leaves the path empty for the next one. The seed only shifts the phases of the waves in tint and
 * border; the rosette has no random part.
 */
#include "tools/packages/Ornament.h"

#include <cairo.h>
#include <cmath>

namespace packages {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A phase in [0, 2 pi) from the seed and an index, the same on every machine.
double phase(unsigned seed, unsigned index) {
    // Unsigned arithmetic wraps on overflow, so large seeds are fine and the mixing stays
    // repeatable.
    unsigned v = seed * 2654435761u + index * 40503u + 12345u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    // The hash is cut to 10000 steps round the circle; a remainder of 2500 gives a quarter turn,
    // pi / 2.
    return (v % 10000u) / 10000.0 * 2 * kPi;
}

} // namespace

// Multiplies the colour's alpha by the context's, so ornaments fade with whatever else is drawn
// there. Source, line width and join stay set on the cairo context afterwards, since nothing is
// saved or restored.
void Ornament::strokeCurrentPath(const gfx::Color& colour, double width) {
    cairo_t* cr = m_context.cairo();
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha * m_context.alpha());
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Ornament::tint(const gfx::Rect& rect, const gfx::Color& colour, unsigned seed, double spacingFactor) {
    cairo_t* cr = m_context.cairo();
    const double w = rect.size.width;
    const double h = rect.size.height;
    // Line spacing grows with the width but not below 3: a width of 350 gives 5, and anything
    // under 210 gives 3. Factors below 1 count as 1. The amplitude follows the base spacing, so a
    // larger factor thins out the lines without making the waves taller.
    const double baseSpacing = std::max(3.0, w / 70);
    const double spacing = baseSpacing * std::max(1.0, spacingFactor);
    const double amplitude = baseSpacing * 2.2;
    const double wavelength = w / 3.5;
    const double step = 1.0;
    // Two families, one rising and one falling, so the lines interlace into a mesh.
    for (int family = 0; family < 2; ++family) {
        // The rising family takes phase indexes 1 and 2, the falling one 3 and 4, so the two don't
        // share a wave shape.
        const double p1 = phase(seed, family * 2 + 1);
        const double p2 = phase(seed, family * 2 + 2);
        const double slope = family == 0 ? 0.18 : -0.18;
        const int count = static_cast<int>((h + w * 0.2 + amplitude * 2) / spacing) + 2;
        for (int i = -2; i < count; ++i) {
            // Starting heights run from above the rectangle to below it, because slope and waves
            // carry a line up or down on its way across. Parts of the lines therefore fall outside
            // the rectangle, and no clip is set here.
            const double y0 = rect.origin.y - w * 0.1 - amplitude + i * spacing;
            bool first = true;
            // The extra step takes the line to the right edge or just past it when the width isn't
            // whole: 100.5 ends at 101.
            for (double x = 0; x <= w + step; x += step) {
                const double t = x / wavelength * 2 * kPi;
                // The terms in i move the two waves in opposite directions from line to line, so
                // neighbours differ slightly in shape instead of being parallel copies.
                const double y = y0 + slope * x + amplitude * std::sin(t + p1 + i * 0.21) +
                                 amplitude * 0.35 * std::sin(2.7 * t + p2 - i * 0.13);
                if (first)
                    cairo_move_to(cr, rect.origin.x + x, y);
                else
                    cairo_line_to(cr, rect.origin.x + x, y);
                first = false;
            }
            strokeCurrentPath(colour, 0.3);
        }
    }
}

void Ornament::border(const gfx::Rect& outer, double band, const gfx::Color& colour, unsigned seed) {
    cairo_t* cr = m_context.cairo();
    const gfx::Rect inner{{outer.origin.x + band, outer.origin.y + band},
                          {outer.size.width - 2 * band, outer.size.height - 2 * band}};
    for (const auto& r : {outer, inner}) {
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        strokeCurrentPath(colour, 0.6);
    }
    // Waves running round the band: along each side two sine lines in opposite phase.
    const double mid = band / 2;
    const double perimeter = 2 * (outer.size.width + outer.size.height);
    const double wave = band * 1.6;
    for (int line = 0; line < 2; ++line) {
        // Adding pi negates the sine, so the second line mirrors the first about the middle of the
        // band; both must use the same phase index for that.
        const double offset = line * kPi + phase(seed, 9);
        bool first = true;
        for (double s = 0; s <= perimeter; s += 0.75) {
            double x = 0;
            double y = 0;
            double nx = 0;
            double ny = 0; // inward normal
            const double w = outer.size.width;
            const double h = outer.size.height;
            // Turns the distance s into a point, going from the top left corner along the top,
            // down the right, back along the bottom and up the left. With a width of 100 and a
            // height of 50, s = 120 lies on the right side, 20 down.
            if (s < w) {
                x = outer.origin.x + s, y = outer.origin.y, ny = 1;
            } else if (s < w + h) {
                x = outer.origin.x + w, y = outer.origin.y + (s - w), nx = -1;
            } else if (s < 2 * w + h) {
                x = outer.origin.x + w - (s - w - h), y = outer.origin.y + h, ny = -1;
            } else {
                x = outer.origin.x, y = outer.origin.y + h - (s - 2 * w - h), nx = 1;
            }
            // Swings about the middle of the band and stops half a unit short of each frame line:
            // a band of 12 gives 0.5 to 11.5.
            const double d = mid + (mid - 0.5) * std::sin(s / wave * 2 * kPi + offset);
            if (first)
                cairo_move_to(cr, x + nx * d, y + ny * d);
            else
                cairo_line_to(cr, x + nx * d, y + ny * d);
            first = false;
        }
        cairo_close_path(cr);
        strokeCurrentPath(colour, 0.35);
    }
}

void Ornament::rosette(gfx::Point centre, double radius, const gfx::Color& colour) {
    cairo_t* cr = m_context.cairo();
    // Rolling-circle loops (hypotrochoids) of three sizes, each a ring of petals.
    const struct {
        double fixed, rolling, pen, scale, width;
    } rings[] = {{12, 5, 4.2, 1.0, 0.45}, {10, 3, 2.6, 0.66, 0.4}, {9, 4, 3.0, 0.38, 0.35}};
    for (const auto& ring : rings) {
        // The farthest point of the curve lies at fixed - rolling + pen, 11.2 for the first ring,
        // so dividing by it makes the ring reach exactly radius * scale.
        const double r = radius * ring.scale / (ring.fixed - ring.rolling + ring.pen);
        // The loop closes after this many turns because fixed and rolling are whole numbers with
        // no common factor: with 12 and 5, five turns of t make seven of k * t. A new ring needs
        // such a pair too.
        const int turns = static_cast<int>(ring.rolling);
        bool first = true;
        for (double t = 0; t <= 2 * kPi * turns + 0.01; t += 0.01) {
            const double k = (ring.fixed - ring.rolling) / ring.rolling;
            const double x = (ring.fixed - ring.rolling) * std::cos(t) + ring.pen * std::cos(k * t);
            const double y = (ring.fixed - ring.rolling) * std::sin(t) - ring.pen * std::sin(k * t);
            if (first)
                cairo_move_to(cr, centre.x + x * r, centre.y + y * r);
            else
                cairo_line_to(cr, centre.x + x * r, centre.y + y * r);
            first = false;
        }
        cairo_close_path(cr);
        strokeCurrentPath(colour, ring.width);
    }
    // The circles lie outside the loops, so the rosette needs more room than its radius: 50
    // reaches out to 56, plus half the line width.
    cairo_arc(cr, centre.x, centre.y, radius * 1.04, 0, 2 * kPi);
    strokeCurrentPath(colour, 0.8);
    cairo_arc(cr, centre.x, centre.y, radius * 1.12, 0, 2 * kPi);
    strokeCurrentPath(colour, 0.4);
}

} // namespace packages
