/*
 * Does the arithmetic behind Rect and AffineTransform. Rect's edge queries go through
 * standardized(), and the tests and combinations are built on those edges, so a negative size
 * gives the same answers as its positive form. The null rectangle is checked before any
 * arithmetic, because its infinite origin would turn sums and products into infinities or NaN.
 * AffineTransform's functions build on the same edges when they map a rectangle corner by corner.
 */
#include "platform/gfx/Geometry.h"

#include <algorithm>

namespace gfx {

// Moves the origin to the other side of a negative extent: (10, 10, -4, 6) becomes (6, 10, 4, 6).
Rect Rect::standardized() const {
    if (isNull())
        return *this;
    Rect r = *this;
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

double Rect::minX() const {
    return standardized().origin.x;
}
double Rect::midX() const {
    const Rect r = standardized();
    return r.origin.x + r.size.width / 2;
}
double Rect::maxX() const {
    const Rect r = standardized();
    return r.origin.x + r.size.width;
}
double Rect::minY() const {
    return standardized().origin.y;
}
double Rect::midY() const {
    const Rect r = standardized();
    return r.origin.y + r.size.height / 2;
}
double Rect::maxY() const {
    const Rect r = standardized();
    return r.origin.y + r.size.height;
}

bool Rect::contains(Point p) const {
    if (isEmpty())
        return false;
    // The right and bottom edges are left out, so of two rectangles side by side only one holds a
    // point on their shared edge.
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    if (isNull() || other.isNull())
        return false;
    // Edges may coincide here, so a rectangle holds itself, and one without area can be held too.
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const {
    const Rect i = intersection(other);
    return !i.isNull() && !i.isEmpty();
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull())
        return null();
    const double left = std::max(minX(), other.minX());
    const double top = std::max(minY(), other.minY());
    const double right = std::min(maxX(), other.maxX());
    const double bottom = std::min(maxY(), other.maxY());
    // Strict comparisons let touching rectangles through with a zero width or height. intersects()
    // then rules those out by its isEmpty() test.
    if (right < left || bottom < top)
        return null();
    return Rect(left, top, right - left, bottom - top);
}

// Only a null operand is ignored. A rectangle without area still stretches the result to its
// position.
Rect Rect::unionWith(const Rect& other) const {
    if (isNull())
        return other.standardized();
    if (other.isNull())
        return standardized();
    const double left = std::min(minX(), other.minX());
    const double top = std::min(minY(), other.minY());
    const double right = std::max(maxX(), other.maxX());
    const double bottom = std::max(maxY(), other.maxY());
    return Rect(left, top, right - left, bottom - top);
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull())
        return *this;
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    // Insets that meet beyond the middle leave nothing: a width of 10 inset by 6 would be -2, so
    // the answer is null. At exactly 5 it is a zero width and not null.
    if (r.size.width < 0 || r.size.height < 0)
        return null();
    return r;
}

Rect Rect::inset(const EdgeInsets& insets) const {
    if (isNull())
        return *this;
    Rect r = standardized();
    r.origin.x += insets.left;
    r.origin.y += insets.top;
    r.size.width -= insets.left + insets.right;
    r.size.height -= insets.top + insets.bottom;
    return r;
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull())
        return *this;
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
}

// Rounds the edges outward, not the size: a span from 0.5 to 2.2 becomes 0 to 3. floored() would
// give origin 0 and width 1 for it.
Rect Rect::integral() const {
    if (isNull())
        return *this;
    const double left = std::floor(minX());
    const double top = std::floor(minY());
    const double right = std::ceil(maxX());
    const double bottom = std::ceil(maxY());
    return Rect(left, top, right - left, bottom - top);
}

Rect Rect::floored() const {
    if (isNull())
        return *this;
    const Rect r = standardized();
    return Rect(std::floor(r.origin.x), std::floor(r.origin.y), std::floor(r.size.width),
                std::floor(r.size.height));
}

AffineTransform AffineTransform::rotation(double radians) {
    // A quarter turn is exact: cos(pi / 2) is not quite 0, and a turn with that noise left in is
    // not upright when undone, so what it holds could neither be kept nor found covered.
    const auto exact = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v; };
    const double c = exact(std::cos(radians));
    const double s = exact(std::sin(radians));
    // As y grows downward, a positive angle turns clockwise on the screen: (1, 0) goes to (c, s).
    return {c, s, -s, c, 0, 0};
}

// The matrix product for row vectors, so the order matters: a translation by 10 followed by a
// scale of 2 gives tx 20, the reverse order gives 10.
AffineTransform AffineTransform::concatenated(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverted() const {
    const double det = a * d - b * c;
    if (det == 0)
        return identity();
    // The translation is undone in the inverted axes: a scale of 2 with tx 6 gives a scale of 0.5
    // with tx -3.
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect AffineTransform::apply(const Rect& r) const {
    if (r.isNull())
        return r;
    const Rect s = r.standardized();
    // All four corners are needed, because a turn can make any of them the outermost one.
    const Point corners[] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                             apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return Rect(left, top, right - left, bottom - top);
}

} // namespace gfx
