#pragma once

#include <cmath>
#include <limits>

namespace gfx {

// Points, sizes and rectangles in points (doubles), origin at the top left, y growing downward.

struct Point {
    double x{0};
    double y{0};

    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width{0};
    double height{0};

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top{0};
    double left{0};
    double bottom{0};
    double right{0};

    constexpr bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// A rectangle. The null rectangle ("no rectangle", the result of intersecting disjoint rectangles)
// is distinct from the zero rectangle at the origin. Rectangles with a negative size are read as
// their standardized form by every query.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin_, Size size_) : origin(origin_), size(size_) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    static constexpr Rect null() {
        constexpr double inf = std::numeric_limits<double>::infinity();
        return Rect(inf, inf, 0, 0);
    }
    bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    // Null, or without area.
    bool isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

    Rect standardized() const;

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    Point center() const { return {midX(), midY()}; }

    // Half-open on the right and bottom edges, as hit testing needs.
    bool contains(Point p) const;
    bool contains(const Rect& other) const;
    bool intersects(const Rect& other) const;
    // Null when the two do not overlap; a rectangle of zero width when they only touch.
    Rect intersection(const Rect& other) const;
    // The smallest rectangle holding both; a null operand is ignored.
    Rect unionWith(const Rect& other) const;

    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;
    Rect offsetBy(double dx, double dy) const;
    // The smallest rectangle with whole-number edges that holds this one.
    Rect integral() const;
    // Origin and size rounded down to whole numbers.
    Rect floored() const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// An affine transform [a b 0; c d 0; tx ty 1] mapping (x, y) to (a x + c y + tx, b x + d y + ty),
// as Cairo and the phone's graphics use it.
struct AffineTransform {
    double a{1};
    double b{0};
    double c{0};
    double d{1};
    double tx{0};
    double ty{0};

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians);

    constexpr bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform followed by `then`.
    AffineTransform concatenated(const AffineTransform& then) const;
    AffineTransform translated(double x, double y) const { return translation(x, y).concatenated(*this); }
    AffineTransform scaled(double sx, double sy) const { return scale(sx, sy).concatenated(*this); }
    AffineTransform rotated(double radians) const { return rotation(radians).concatenated(*this); }
    // The identity for a transform that cannot be inverted.
    AffineTransform inverted() const;
    bool isInvertible() const { return a * d - b * c != 0; }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applied to the size as a vector (no translation); the result may be negative.
    Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The bounding box of the transformed corners.
    Rect apply(const Rect& r) const;

    friend constexpr bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace gfx
