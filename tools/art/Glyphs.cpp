/*
 * Draws small line icons whose shapes are mostly fractions of a box or height given by the caller,
 * so one function serves several sizes. The usual pattern is to build a path on the canvas and
 * then stroke or fill it before starting the next; filled parts are painted from back to front.
 * Two functions hand something back: cloudPath leaves its closed outline unpainted for the caller,
 * and folder returns the rectangle of its front flap. Angles are in degrees with y downwards, so
 * growing angles run clockwise on the screen.
 */
#include "tools/art/Glyphs.h"

#include "tools/art/Canvas.h"
#include "tools/art/HouseStyle.h"

#include <cmath>

namespace art::glyphs {

// The switch only builds the path; the single stroke at the end paints it. The tip touches the
// middle of one side of the box, and the stroke reaches beyond the box because the path runs along
// its edges.
void chevron(Canvas& canvas, const gfx::Rect& box, Direction direction, const gfx::Color& color,
             double width) {
    switch (direction) {
    case Direction::Left:
        canvas.polyline({{box.maxX(), box.minY()}, {box.minX(), box.midY()}, {box.maxX(), box.maxY()}});
        break;
    case Direction::Right:
        canvas.polyline({{box.minX(), box.minY()}, {box.maxX(), box.midY()}, {box.minX(), box.maxY()}});
        break;
    case Direction::Up:
        canvas.polyline({{box.minX(), box.maxY()}, {box.midX(), box.minY()}, {box.maxX(), box.maxY()}});
        break;
    case Direction::Down:
        canvas.polyline({{box.minX(), box.minY()}, {box.midX(), box.maxY()}, {box.maxX(), box.minY()}});
        break;
    }
    canvas.stroke(color, width);
}

void plus(Canvas& canvas, gfx::Point centre, double arm, const gfx::Color& color, double width) {
    // Both bars use the same adjusted centre, so the four arms stay equal after snapping.
    const double x = canvas.snapLine(centre.x, width), y = canvas.snapLine(centre.y, width);
    canvas.line({x - arm, y}, {x + arm, y}, color, width);
    canvas.line({x, y - arm}, {x, y + arm}, color, width);
}

// In a 20 by 20 box at the origin the stroke runs from (0, 11) down to (7.2, 20) and up to (20,
// 0).
void check(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width) {
    canvas.polyline({{box.minX(), box.minY() + box.height() * 0.55},
                     {box.minX() + box.width() * 0.36, box.maxY()},
                     {box.maxX(), box.minY()}});
    canvas.stroke(color, width);
}

namespace {

struct Circle {
    gfx::Point centre;
    double radius;
};

// The angle on `a` (degrees, y downwards) of the upper crossing point of two circles.
double upperCrossing(const Circle& a, const Circle& b) {
    const double dx = b.centre.x - a.centre.x, dy = b.centre.y - a.centre.y;
    const double d = std::hypot(dx, dy);
    // Distance from a's centre, towards b, to the chord joining the crossings; `across` is half
    // that chord. With both radii 5 and centres 6 apart horizontally, `along` is 3 and `across` 4,
    // so the upper point is (3, -4) from a, at about -53 degrees. The centres must differ, since
    // `d` is a divisor.
    const double along = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
    // Clamping at zero avoids the root of a negative number when the circles do not meet; both
    // points then fall on `base`.
    const double across = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
    const gfx::Point base{a.centre.x + along * dx / d, a.centre.y + along * dy / d};
    const gfx::Point p1{base.x + across * dy / d, base.y - across * dx / d};
    const gfx::Point p2{base.x - across * dy / d, base.y + across * dx / d};
    const gfx::Point& upper = p1.y < p2.y ? p1 : p2;
    return std::atan2(upper.y - a.centre.y, upper.x - a.centre.x) * 180.0 / M_PI;
}

} // namespace

void cloudPath(Canvas& canvas, const gfx::Rect& box) {
    // The outline of three overlapping circles standing on a flat base.
    const double w = box.width(), h = box.height(), x = box.minX(), bottom = box.maxY();
    // The left and right centres lie one radius above the bottom, so both circles touch the base
    // line.
    const Circle left{{x + h * 0.3, bottom - h * 0.3}, h * 0.3};
    const Circle top{{x + w * 0.55, box.minY() + h * 0.47}, h * 0.47};
    const Circle right{{x + w - h * 0.34, bottom - h * 0.34}, h * 0.34};
    // Each crossing is measured twice, once from each circle's centre, because the outline leaves
    // one arc and enters the next at the same point under different angles.
    const double leftTop = upperCrossing(left, top), topLeft = upperCrossing(top, left);
    const double topRight = upperCrossing(top, right), rightTop = upperCrossing(right, top);
    canvas.moveTo({left.centre.x, bottom});
    // upperCrossing returns -180 to 180, so an end below the start gets a full turn to keep the
    // sweep clockwise. In a 100 by 60 box `leftTop` is about -60.5, and the arc runs from 90 to
    // 299.5, over the circle's left side.
    canvas.arc(left.centre, left.radius, 90, leftTop < 90 ? leftTop + 360 : leftTop);
    canvas.arc(top.centre, top.radius, topLeft, topRight < topLeft ? topRight + 360 : topRight);
    canvas.arc(right.centre, right.radius, rightTop, 90 + 360 * (rightTop > 90 ? 1 : 0));
    // The right arc ends at 90 degrees, on the base line, so closing the path draws the flat
    // bottom.
    canvas.closePath();
}

void circularArrows(Canvas& canvas, gfx::Point centre, double radius, const gfx::Color& color, double width) {
    const double head = std::max(2.0, radius * 0.55);
    for (int half = 0; half < 2; ++half) {
        // The arcs span 20 to 150 and 200 to 330 degrees, which leaves two gaps of 50 degrees for
        // the heads.
        const double start = half * 180.0 + 20, end = half * 180.0 + 150;
        canvas.arc(centre, radius, start, end);
        canvas.stroke(color, width);
        // The head at the arc's end, along the direction of travel.
        const double a = end * M_PI / 180.0;
        const gfx::Point tip{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        // The arc is drawn with growing angles, so travel at its end points a quarter turn further
        // on.
        const double tangent = a + M_PI / 2;
        const auto back = [&](double spread) {
            // Turns around to face backwards, then opens by the spread: 0.6 radians, about 34
            // degrees, to either side of the arc.
            const double d = tangent + M_PI + spread;
            return gfx::Point{tip.x + head * std::cos(d), tip.y + head * std::sin(d)};
        };
        canvas.polyline({back(0.6), tip, back(-0.6)});
        canvas.stroke(color, width);
    }
}

void trayArrow(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width) {
    const double x0 = box.minX(), x1 = box.maxX(), y0 = box.minY(), y1 = box.maxY();
    const double tray = y0 + box.height() * 0.6;
    canvas.polyline({{x0, tray}, {x0, y1}, {x1, y1}, {x1, tray}});
    canvas.stroke(color, width);
    const double mid = canvas.snapLine(box.midX(), width);
    // The tip stops a fifth of the height above the tray's floor. In a 20 by 20 box the walls
    // start at 12, the tip is at 16 and the floor at 20, so the arrow ends inside the tray.
    const double tip = y1 - box.height() * 0.2;
    canvas.line({mid, y0}, {mid, tip}, color, width);
    const double head = box.width() * 0.28;
    canvas.polyline({{mid - head, tip - head}, {mid, tip}, {mid + head, tip - head}});
    canvas.stroke(color, width);
}

void padlock(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width) {
    const double bodyTop = box.minY() + box.height() * 0.45;
    const gfx::Rect body(box.minX(), bodyTop, box.width(), box.maxY() - bodyTop);
    const double shackle = box.width() * 0.3;
    canvas.moveTo({box.midX() - shackle, bodyTop});
    // The legs end where the half circle begins, one radius below the top of the box. For a 20 by
    // 30 box the body starts at 13.5 and the legs rise to 6. A box wider than 1.5 times its height
    // would put that point below the body's top.
    canvas.lineTo({box.midX() - shackle, box.minY() + shackle});
    canvas.arc({box.midX(), box.minY() + shackle}, shackle, 180, 360);
    canvas.lineTo({box.midX() + shackle, bodyTop});
    canvas.stroke(color, width);
    canvas.roundedRect(body, box.width() * 0.12);
    canvas.stroke(color, width);
    const double hole = body.height() * 0.14;
    canvas.circle({body.midX(), body.minY() + body.height() * 0.42}, hole);
    canvas.fill(color);
    canvas.line({body.midX(), body.minY() + body.height() * 0.42},
                {body.midX(), body.minY() + body.height() * 0.7}, color, width);
}

void envelope(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width) {
    canvas.roundedRect(box, 1.5);
    canvas.stroke(color, width);
    // The flap starts half a point inside the top corners, which are rounded, and dips to 55% of
    // the height.
    canvas.polyline({{box.minX() + 0.5, box.minY() + 0.5},
                     {box.midX(), box.minY() + box.height() * 0.55},
                     {box.maxX() - 0.5, box.minY() + 0.5}});
    canvas.stroke(color, width);
}

void booklet(Canvas& canvas, const gfx::Rect& box, const gfx::Color& color, double width) {
    canvas.roundedRect(box, 2);
    canvas.stroke(color, width);
    const double spine = canvas.snapLine(box.minX() + box.width() * 0.2, width);
    canvas.line({spine, box.minY()}, {spine, box.maxY()}, color, width);
}

// Three opaque layers, whose order matters: the back hides nothing, the sheet covers the back, and
// the flap covers the sheet's lower part. The result is the flap's rectangle, in the same
// coordinates as `box`.
gfx::Rect folder(Canvas& canvas, const gfx::Rect& box, const gfx::Color& outline) {
    const double r = box.width() * 0.05;
    const double tabWidth = box.width() * 0.36, tabHeight = box.height() * 0.1;
    // Back: a tab at the top left, then the body.
    canvas.moveTo({box.minX(), box.minY() + r});
    canvas.arc({box.minX() + r, box.minY() + r}, r, 180, 270);
    canvas.lineTo({box.minX() + tabWidth - r, box.minY()});
    // The tab's right side slopes: in a 100 by 80 box it runs from (31, 0) to (42.4, 8).
    canvas.lineTo({box.minX() + tabWidth + tabHeight * 0.8, box.minY() + tabHeight});
    canvas.lineTo({box.maxX() - r, box.minY() + tabHeight});
    canvas.arc({box.maxX() - r, box.minY() + tabHeight + r}, r, 270, 360);
    canvas.lineTo({box.maxX(), box.maxY() - r});
    canvas.arc({box.maxX() - r, box.maxY() - r}, r, 0, 90);
    canvas.lineTo({box.minX() + r, box.maxY()});
    canvas.arc({box.minX() + r, box.maxY() - r}, r, 90, 180);
    canvas.closePath();
    canvas.fillAndStroke(house::rgb(246, 244, 241), outline, house::kIconStroke);
    // A sheet of paper peeking out of the folder.
    const gfx::Rect sheet(box.minX() + box.width() * 0.1, box.minY() + tabHeight + box.height() * 0.08,
                          box.width() * 0.8, box.height() * 0.5);
    canvas.roundedRect(sheet, 1.5);
    canvas.fillAndStroke(house::kWhite, outline, 1.0);
    // The front flap.
    const gfx::Rect front(box.minX(), box.minY() + box.height() * 0.34, box.width(), box.height() * 0.66);
    canvas.roundedRect(front, r);
    canvas.fillAndStroke(house::kWhite, outline, house::kIconStroke);
    return front;
}

void smallLock(Canvas& canvas, gfx::Point centre, double height, const gfx::Color& color) {
    const double bodyHeight = height * 0.58, bodyWidth = height * 0.78;
    const gfx::Rect body(centre.x - bodyWidth / 2, centre.y + height / 2 - bodyHeight, bodyWidth, bodyHeight);
    const double shackle = bodyWidth * 0.32;
    // The minimum of 1.5 applies to heights below about 13.6 and keeps the shackle visible on tiny
    // locks.
    const double lineWidth = std::max(1.5, height * 0.11);
    // The legs start half a point inside the body, so the fill painted later covers the joint.
    canvas.moveTo({centre.x - shackle, body.minY() + 0.5});
    // Half the line width is added so that the stroke's outer edge, not its middle, meets the top
    // of `height`.
    canvas.lineTo({centre.x - shackle, centre.y - height / 2 + shackle + lineWidth / 2});
    canvas.arc({centre.x, centre.y - height / 2 + shackle + lineWidth / 2}, shackle, 180, 360);
    canvas.lineTo({centre.x + shackle, body.minY() + 0.5});
    canvas.stroke(color, lineWidth);
    canvas.roundedRect(body, bodyWidth * 0.14);
    canvas.fill(color);
    // The keyhole is white paint over the filled body, so it must come last and does not let the
    // background through.
    canvas.circle({body.midX(), body.minY() + bodyHeight * 0.42}, bodyHeight * 0.13);
    canvas.fill(house::kWhite);
    canvas.line({body.midX(), body.minY() + bodyHeight * 0.42}, {body.midX(), body.minY() + bodyHeight * 0.7},
                house::kWhite, bodyHeight * 0.12);
}

} // namespace art::glyphs
