/*
 * Draws the password and digit pad pictures, the package and offer logos, the row and settings
 * icons, the entrance picture and the help bubble. The functions take the canvas, the size and an
 * integer, which may be a state, a picture constant, a percentage or a position. logo, rowIcon and
 * settingsIcon switch on that constant and leave the canvas untouched for a value they do not
 * know. Much of the layout is in fixed coordinates, with shapes painted from back to front, so the
 * order of the calls decides what is hidden. Clips and transforms are held in SavedState objects,
 * whose scope limits them to the shapes that need them.
 */
#include "tools/art/Canvas.h"
#include "tools/art/CardPalette.h"
#include "tools/art/Drawings.h"
#include "tools/art/Glyphs.h"
#include "tools/art/HouseStyle.h"

#include <cmath>

// The password and digit pad, the welcome and update pages, the package rows, the empty screen
// and the settings rows.
namespace art::welcome {

namespace {

constexpr double kStroke = house::kIconStroke;
using glyphs::Direction;

gfx::Rect whole(gfx::Size size) {
    return gfx::Rect({0, 0}, size);
}

// The booklet of the package rows with a band of plain colours across its cover.
void flaggedBooklet(Canvas& canvas, const gfx::Rect& box, std::initializer_list<gfx::Color> bands) {
    canvas.roundedRect(box, 2);
    canvas.fill(house::kWhite);
    const double spine = box.minX() + box.width() * 0.2;
    const double bandHeight = 2.5;
    // Centres the stack of bands on the cover. In the box used by the rows the middle is at 14, so
    // three bands of 2.5 start at 10.25 and two start at 11.5.
    const double top = box.midY() - bandHeight * bands.size() / 2;
    double y = top;
    // The list order is the order from top to bottom. The left edge is 2 past the spine and the
    // width takes off 4, which leaves the same 2 before the cover's right edge.
    for (const auto& band : bands) {
        canvas.roundedRect(canvas.snapRect(gfx::Rect(spine + 2, y, box.maxX() - spine - 4, bandHeight)), 0);
        canvas.fill(band);
        y += bandHeight;
    }
    canvas.roundedRect(canvas.snapRect(gfx::Rect(spine + 2, top, box.maxX() - spine - 4, y - top)), 0);
    canvas.stroke(house::kSeparator, 0.5);
    // The outline and spine come last so that they lie over the edge of the white cover.
    glyphs::booklet(canvas, box, house::kBlueTint, kStroke);
}

void keyPlate(Canvas& canvas, gfx::Size size, bool highlighted) {
    const gfx::Rect plate = canvas.snapRect(whole(size));
    // Only the plain plate has a border; the highlighted one is a solid blue shape of the same
    // outline.
    if (highlighted) {
        canvas.roundedRect(plate, 5);
        canvas.fill(house::kBlueTint);
    } else {
        canvas.roundedRect(plate, 5);
        canvas.fill(gfx::Color::white(1, 0.9));
        canvas.borderInside(plate, 5, house::kSeparator, house::kBorder);
    }
}

} // namespace

void hintIcon(Canvas& canvas, gfx::Size size, int) {
    const gfx::Point c{size.width / 2, size.height / 2};
    canvas.circle(c, size.width / 2 - 1.25);
    canvas.stroke(house::kBlueTint, kStroke);
    // The question mark: a hook and a dot.
    canvas.arc({c.x, c.y - 2.6}, 3, 195, 360);
    // The first control point is straight below the arc's end, so the curve leaves without a kink.
    // The second is straight above the final point, so the stem ends upright, clear of the dot.
    canvas.curveTo({c.x + 3, c.y}, {c.x, c.y + 0.2}, {c.x, c.y + 2.4});
    canvas.stroke(house::kBlueTint, kStroke);
    canvas.circle({c.x, c.y + 5.4}, 1);
    canvas.fill(house::kBlueTint);
}

void passwordField(Canvas& canvas, gfx::Size size, int invalid) {
    const gfx::Rect field = whole(size);
    canvas.roundedRect(field, 4);
    canvas.fill(invalid ? house::kInvalidFill : gfx::Color::white(1, 0.9));
    canvas.borderInside(field, 4, invalid ? house::kPinInvalid : house::kSeparator, house::kBorder);
}

void digitKey(Canvas& canvas, gfx::Size size, int look) {
    // The look carries two choices: odd means highlighted, and 2 or more means backspace. So 0 and
    // 1 are blank plates, while 2 and 3 are the backspace key, plain and highlighted.
    const bool highlighted = look % 2 == 1;
    keyPlate(canvas, size, highlighted);
    if (look < 2)
        return;
    // Backspace: a pentagon pointing left with a small cross in it.
    const gfx::Color ink = highlighted ? house::kWhite : house::kGreyText;
    const double h = 15, w = 22;
    // Rounding the corner keeps the straight sides at whole coordinates for any key size. A 100 by
    // 50 key gives x0 39 and y0 18.
    const double x0 = std::round(size.width / 2 - w / 2), y0 = std::round(size.height / 2 - h / 2);
    canvas.polyline({{x0, y0 + h / 2}, {x0 + 7, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0 + 7, y0 + h}}, true);
    canvas.stroke(ink, kStroke);
    // The cross is centred in the rectangular part to the right of the 7 wide point, not in the
    // whole shape, so it sits right of the key's middle.
    const gfx::Point c{x0 + 7 + (w - 7) / 2, y0 + h / 2};
    const double d = 3;
    canvas.line({c.x - d, c.y - d}, {c.x + d, c.y + d}, ink, kStroke);
    canvas.line({c.x + d, c.y - d}, {c.x - d, c.y + d}, ink, kStroke);
}

void resumePlaceholder(Canvas& canvas, gfx::Size size, int) {
    const double w = size.width * 0.5;
    const gfx::Rect body(size.width / 2 - w / 2, size.height * 0.44, w, size.height * 0.42);
    const double shackle = w * 0.3;
    // The centre of the shackle's arc lies one radius below its crown, which is at 14 percent of
    // the height. At 200 by 200 the radius is 30, the arc's centre is at y 58, the crown at 28 and
    // the body starts at 88.
    const double top = size.height * 0.14 + shackle;
    // The shackle: a white band with an outline on both edges.
    const auto shacklePath = [&] {
        canvas.moveTo({size.width / 2 - shackle, body.minY() + 6});
        canvas.lineTo({size.width / 2 - shackle, top});
        canvas.arc({size.width / 2, top}, shackle, 180, 360);
        canvas.lineTo({size.width / 2 + shackle, body.minY() + 6});
    };
    {
        // Cut flat where it goes into the body.
        gfx::Context::SavedState saved(canvas.context());
        // The legs run 6 past the body's top edge. The body's fill is slightly transparent, so
        // without this clip their ends would show through it. The clip ends with the block, before
        // the body is drawn.
        canvas.context().clipToRect(gfx::Rect(0, 0, size.width, body.minY()));
        shacklePath();
        canvas.stroke(house::kGreyText, 10);
        shacklePath();
        // The narrower white stroke over the grey one leaves (10 - 7) / 2 = 1.5 of grey on each
        // side, the same as the icon stroke round the body.
        canvas.stroke(gfx::Color::white(1, 1), 7);
    }
    canvas.roundedRect(body, 8);
    canvas.fillAndStroke(gfx::Color::white(1, 0.85), house::kGreyText, kStroke);
    const gfx::Point hole{body.midX(), body.minY() + body.height() * 0.42};
    canvas.circle(hole, 5);
    canvas.fill(house::kGreyText);
    // Starts at the middle of the round hole, so the slot and the circle merge into one keyhole.
    canvas.line(hole, {hole.x, hole.y + 12}, house::kGreyText, 4);
}

void logo(Canvas& canvas, gfx::Size, int picture) {
    const gfx::Color outline = house::kGreyText;
    switch (picture) {
    case kLogoMark: {
        // The folder answers its front flap, and the lock is placed from that rectangle, so it
        // follows if the folder's box is moved.
        const gfx::Rect front = glyphs::folder(canvas, gfx::Rect(30, 18, 100, 82), outline);
        glyphs::smallLock(canvas, {front.midX(), front.midY() + 2}, 22, house::kBlueTint);
        break;
    }
    case kLogoSync: {
        const gfx::Rect cloud(62, 14, 84, 52);
        glyphs::cloudPath(canvas, cloud);
        canvas.fillAndStroke(house::kWhite, outline, kStroke);
        // Offset to the lower right because the folder drawn next covers the cloud's lower left.
        // The arrows are centred at 110, 46 with radius 11, so their circle starts at x 99, past
        // the folder box's right edge at 94.
        glyphs::circularArrows(canvas, {cloud.midX() + 6, cloud.midY() + 6}, 11, house::kBlueTint, kStroke);
        const gfx::Rect front = glyphs::folder(canvas, gfx::Rect(16, 44, 78, 64), outline);
        glyphs::smallLock(canvas, {front.midX(), front.midY() + 1}, 17, house::kBlueTint);
        break;
    }
    case kLogoUkrainianOffer: {
        const gfx::Rect front = glyphs::folder(canvas, gfx::Rect(30, 18, 100, 82), outline);
        gfx::Context& context = canvas.context();
        gfx::Context::SavedState saved(context);
        // Keeps the bands half a stroke inside the flap, so they follow its rounded corners
        // without covering the inner half of its outline. The clip lasts until the end of this
        // case.
        context.clipToRoundedRect(front.insetBy(0.75, 0.75), 4.25);
        // Two bands of 9 meet at about the flap's middle. Rounding the top puts both edges of each
        // band at whole vertical positions.
        const double bandTop = std::round(front.midY() - 9);
        canvas.roundedRect(gfx::Rect(front.minX(), bandTop, front.width(), 9), 0);
        canvas.fill(house::kBandBlue);
        canvas.roundedRect(gfx::Rect(front.minX(), bandTop + 9, front.width(), 9), 0);
        canvas.fill(house::kBandYellow);
        break;
    }
    case kLogoNoPackages: {
        // The box starts at y 36 instead of the 18 used for the plain mark, which makes room for
        // the arrow above. The arrow's tip is then measured from the flap's top edge and stops 4
        // short of it.
        const gfx::Rect front = glyphs::folder(canvas, gfx::Rect(30, 36, 100, 76), outline);
        // An arrow coming down from above into the folder's mouth.
        const double x = canvas.snapLine(front.midX(), 2);
        const double tip = front.minY() - 4;
        canvas.line({x, 6}, {x, tip}, house::kBlueTint, 2);
        canvas.polyline({{x - 8, tip - 8}, {x, tip}, {x + 8, tip - 8}});
        canvas.stroke(house::kBlueTint, 2);
        break;
    }
    default:
        break;
    }
}

void rowIcon(Canvas& canvas, gfx::Size size, int picture) {
    const gfx::Color ink = house::kBlueTint;
    const gfx::Point c{size.width / 2, size.height / 2};
    switch (picture) {
    case kRowSignUp: {
        canvas.circle({11.5, 9}, 4.25);
        canvas.stroke(ink, kStroke);
        // The shoulder line and the base stop at 17.4 and 15.5 instead of closing on the right,
        // because the plus takes up that corner, from x 18 to 25.
        canvas.moveTo({3.5, 23.5});
        canvas.curveTo({3.5, 17}, {7, 15}, {11.5, 15});
        canvas.curveTo({14, 15}, {16, 15.6}, {17.4, 16.8});
        canvas.stroke(ink, kStroke);
        canvas.line({3.5, 23.5}, {15.5, 23.5}, ink, kStroke);
        glyphs::plus(canvas, {21.5, 20.5}, 3.5, ink, kStroke);
        break;
    }
    case kRowSyncIn:
    case kRowCloud: {
        // The cloud is the same in both pictures but sits 3 higher when the arrow has to fit below
        // it.
        const double top = picture == kRowSyncIn ? 3.75 : 6.75;
        glyphs::cloudPath(canvas, gfx::Rect(2.75, top, 22.5, 14.5));
        canvas.stroke(ink, kStroke);
        if (picture == kRowSyncIn) {
            // The arrow leaves the cloud through a gap in its base.
            const double x = canvas.snapLine(14, kStroke);
            // The cloud's base is at 3.75 + 14.5 = 18.25, and this box clears y 15.75 to 20.75, 3
            // to each side of the shaft. It must come after the cloud's stroke and before the
            // arrow, or it would leave the base whole or cut the shaft.
            canvas.roundedRect(gfx::Rect(x - 3, top + 12, 6, 5), 0);
            canvas.clear();
            canvas.line({x, top + 8}, {x, 25}, ink, kStroke);
            canvas.polyline({{x - 3.5, 21.5}, {x, 25}, {x + 3.5, 21.5}});
            canvas.stroke(ink, kStroke);
        }
        break;
    }
    case kRowBox: {
        // An open box: front face, the two flaps folded out, an arrow going in.
        canvas.polyline({{5, 14}, {5, 24.5}, {23, 24.5}, {23, 14}}, false);
        canvas.stroke(ink, kStroke);
        canvas.polyline({{5, 14}, {2, 10.5}});
        canvas.stroke(ink, kStroke);
        canvas.polyline({{23, 14}, {26, 10.5}});
        canvas.stroke(ink, kStroke);
        canvas.line({5, 14}, {23, 14}, ink, kStroke);
        // The shaft ends at 11, which leaves 3 between the tip and the box's rim at 14. The head
        // uses the same snapped x, so it stays centred on the shaft.
        const double x = canvas.snapLine(14, kStroke);
        canvas.line({x, 2.5}, {x, 11}, ink, kStroke);
        canvas.polyline({{x - 3.5, 7.5}, {x, 11}, {x + 3.5, 7.5}});
        canvas.stroke(ink, kStroke);
        break;
    }
    case kRowInstall:
        glyphs::trayArrow(canvas, gfx::Rect(4.75, 3.75, 18.5, 20.5), ink, kStroke);
        break;
    case kRowLater: {
        canvas.circle(c, 10.5);
        canvas.stroke(ink, kStroke);
        // Both clock hands are one polyline bent at the centre, so they meet in a single join.
        canvas.polyline({{c.x, c.y - 6.5}, c, {c.x + 4.5, c.y + 3}});
        canvas.stroke(ink, kStroke);
        break;
    }
    case kRowSkip: {
        // The shaft, head and end bar all use this snapped height, which keeps the arrow
        // symmetrical about its own line. The bar stands 3.5 beyond the tip.
        const double y = canvas.snapLine(c.y, kStroke);
        canvas.line({4, y}, {20, y}, ink, kStroke);
        canvas.polyline({{14, y - 6}, {20, y}, {14, y + 6}});
        canvas.stroke(ink, kStroke);
        const double bar = canvas.snapLine(23.5, kStroke);
        canvas.line({bar, y - 8}, {bar, y + 8}, ink, kStroke);
        break;
    }
    case kRowPackageRu:
        flaggedBooklet(canvas, gfx::Rect(6.75, 3.75, 15.5, 20.5),
                       {house::kBandWhite, house::kBandRuBlue, house::kBandRed});
        break;
    case kRowPackageUk:
        flaggedBooklet(canvas, gfx::Rect(6.75, 3.75, 15.5, 20.5), {house::kBandBlue, house::kBandYellow});
        break;
    case kRowPackageFuture: {
        // The same box as the two flagged booklets, so the three package rows line up.
        const gfx::Rect box(6.75, 3.75, 15.5, 20.5);
        canvas.roundedRect(box, 2);
        canvas.strokeDashed(house::kFutureGrey, kStroke, 2.5, 2.5);
        // Three dots about the box's middle, at x 10.5, 14.5 and 18.5.
        for (int i = -1; i <= 1; ++i) {
            canvas.circle({box.midX() + i * 4, box.midY()}, 1.1);
            canvas.fill(house::kFutureGrey);
        }
        break;
    }
    default:
        break;
    }
}

void entrancePhoto(Canvas& canvas, gfx::Size size, int percent) {
    gfx::Context& context = canvas.context();
    // The fan is laid out on 320 x 180 and drawn scaled by `percent`, centred across and standing
    // on the picture's bottom: the room above it is where the first run's help bubble stands.
    const double scale = percent > 0 ? percent / 100.0 : 1.0;
    const gfx::Size design{320, 180};
    gfx::Context::SavedState placed(context);
    context.translate((size.width - design.width * scale) / 2, size.height - design.height * scale);
    context.scaleBy(scale, scale);
    // From here on the size is the design's, not the picture's. The positions below are in design
    // units, and using the real size would apply the scale twice.
    size = design;
    // Two faint copies, shifted by 2 and 1, overlap into a soft lower edge. Call it before filling
    // the shape itself, which then hides all but that edge. Inside a turned piece the shift turns
    // with the piece.
    const auto shadowed = [&](const gfx::Rect& rect, double radius) {
        canvas.roundedRect(rect.offsetBy(0, 2), radius);
        canvas.fill(gfx::Color::black(0.12));
        canvas.roundedRect(rect.offsetBy(0, 1), radius);
        canvas.fill(gfx::Color::black(0.08));
    };
    // Runs the drawing with the origin at the given centre and the axes turned, so each piece can
    // use coordinates about its own middle. The state is restored after each call; otherwise the
    // next piece would inherit this one's turn. Later calls lie on top of earlier ones.
    const auto turned = [&](gfx::Point centre, double degrees, auto draw) {
        gfx::Context::SavedState saved(context);
        context.translate(centre.x, centre.y);
        context.rotate(degrees * M_PI / 180.0);
        draw();
    };
    const gfx::Point middle{size.width / 2, size.height / 2 + 4};
    // The certificate, on the left, fanned out furthest.
    turned({middle.x - 58, middle.y + 2}, -14, [&] {
        // Spans -48 to 48 and -62 to 62, so the sheet turns about its own centre. The card and the
        // booklet below are laid out in the same way.
        const gfx::Rect sheet(-48, -62, 96, 124);
        shadowed(sheet, 3);
        canvas.roundedRect(sheet, 3);
        canvas.fillAndStroke(house::kPaper, house::kSeparator, 1);
        canvas.roundedRect(sheet.insetBy(6, 6), 2);
        canvas.stroke(house::rgb(200, 180, 150), 1.5);
        for (int i = 0; i < 5; ++i)
            canvas.line({-30, -30.0 + i * 12}, {i == 4 ? 10.0 : 30.0, -30.0 + i * 12}, house::kShadow, 3);
    });
    // The card, on the right.
    turned({middle.x + 62, middle.y + 14}, 12, [&] {
        const gfx::Rect card(-50, -32, 100, 64);
        shadowed(card, 6);
        canvas.roundedRect(card, 6);
        canvas.fill(house::kBlueTint);
        canvas.roundedRect(gfx::Rect(-50, -32, 100, 21), 0);
        canvas.fill(gfx::Color::white(1, 0.15));
        // The outline is drawn after the light strip across the top, so the strip does not tint
        // it.
        canvas.roundedRect(card, 6);
        canvas.stroke(darker(house::kBlueTint), 1);
        canvas.roundedRect(gfx::Rect(-40, -2, 14, 11), 2);
        canvas.fill(house::rgb(240, 210, 120));
        canvas.line({-40, 20}, {20, 20}, gfx::Color::white(1, 0.7), 3);
    });
    // The booklet in front, in the middle.
    turned({middle.x - 2, middle.y - 2}, -3, [&] {
        const gfx::Rect cover(-44, -62, 88, 124);
        shadowed(cover, 5);
        canvas.roundedRect(cover, 5);
        canvas.fill(house::kPageRed);
        canvas.roundedRect(cover.insetBy(5, 5), 3);
        canvas.stroke(house::rgb(214, 150, 100), 1);
        canvas.roundedRect(cover, 5);
        canvas.stroke(house::rgb(128, 44, 33), 1);
        canvas.line({-34, -50}, {-34, 50}, house::rgb(128, 44, 33, 0.6), 1);
        // A radius of half the height turns this rectangle into a pill with round ends.
        canvas.roundedRect(gfx::Rect(-18, -14, 36, 28), 14);
        canvas.stroke(house::rgb(214, 150, 100), 1.5);
    });
}

void attention(Canvas& canvas, gfx::Size size, int) {
    const gfx::Point c{size.width / 2, size.height / 2};
    canvas.circle(c, size.width / 2 - 1.25);
    canvas.stroke(house::kFooterOrange, kStroke);
    // The dot below uses the snapped x too, so it stays in line with the bar.
    const double x = canvas.snapLine(c.x, kStroke);
    canvas.line({x, c.y - 6.5}, {x, c.y + 2}, house::kFooterOrange, kStroke);
    canvas.circle({x, c.y + 6}, 1.1);
    canvas.fill(house::kFooterOrange);
}

void attentionPoint(Canvas& canvas, gfx::Size, int) {
    // The size is ignored: a fixed 2 by 2 square in the corner of the picture.
    canvas.roundedRect(gfx::Rect(0, 0, 2, 2), 0);
    canvas.fill(house::kFooterOrange);
}

void helpBubble(Canvas& canvas, gfx::Size size, int tipX) {
    constexpr double kBand = 14, kTipY = 4, kRadius = 8, kHalfBase = 9;
    // The arrow's base stays clear of the rounded corners.
    const double left = std::max(kRadius + 1, tipX - kHalfBase);
    const double right = std::min(size.width - kRadius - 1, tipX + kHalfBase);
    // The top 14 units are left for the arrow, whose tip is at y 4. The inset of half the border
    // puts the outline's outer edge exactly on the picture's sides.
    const gfx::Rect body = gfx::Rect(0, kBand, size.width, size.height - kBand).insetBy(0.5, 0.5);
    canvas.moveTo({body.minX() + kRadius, body.minY()});
    canvas.lineTo({left, body.minY()});
    canvas.lineTo({static_cast<double>(tipX), kTipY});
    canvas.lineTo({right, body.minY()});
    canvas.arc({body.maxX() - kRadius, body.minY() + kRadius}, kRadius, 270, 360);
    canvas.arc({body.maxX() - kRadius, body.maxY() - kRadius}, kRadius, 0, 90);
    canvas.arc({body.minX() + kRadius, body.maxY() - kRadius}, kRadius, 90, 180);
    // This last corner ends where the path began, so closing it adds no visible line.
    canvas.arc({body.minX() + kRadius, body.minY() + kRadius}, kRadius, 180, 270);
    canvas.closePath();
    canvas.fillAndStroke(gfx::Color::white(1, 0.95), house::kSeparator, house::kBorder);
}

void settingsIcon(Canvas& canvas, gfx::Size size, int picture) {
    const gfx::Color ink = house::kBlueTint;
    switch (picture) {
    case kSettingsSecurity:
        glyphs::padlock(canvas, gfx::Rect(5.75, 2.75, 12.5, 18.5), ink, kStroke);
        break;
    case kSettingsSync:
        glyphs::cloudPath(canvas, gfx::Rect(1.75, 4, 20.5, 15));
        canvas.stroke(ink, kStroke);
        glyphs::circularArrows(canvas, {13, 14}, 3.6, ink, 1.2);
        break;
    case kSettingsPackages:
        glyphs::booklet(canvas, gfx::Rect(8.75, 2.75, 12.5, 16.5), ink, kStroke);
        // The white fill hides the part of the rear booklet that lies behind the front one. It has
        // to come between the two outlines.
        canvas.roundedRect(gfx::Rect(3.75, 5.75, 12.5, 16.5), 2);
        canvas.fill(house::kWhite);
        glyphs::booklet(canvas, gfx::Rect(3.75, 5.75, 12.5, 16.5), ink, kStroke);
        break;
    case kSettingsContact:
        glyphs::envelope(canvas, gfx::Rect(2.75, 5.75, 18.5, 13.5), ink, kStroke);
        break;
    case kSettingsRate: {
        // The star reaches 10 above its centre but only about 8.1 below it, so the centre is moved
        // down a little to look balanced.
        const gfx::Point c{size.width / 2, size.height / 2 + 0.8};
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, alternate between the outer radius 10 and the inner
            // 4.4, starting straight up. The first is 10 above the centre; the second is about 2.6
            // right and 3.6 up.
            const double r = i % 2 ? 4.4 : 10;
            const double a = (-90 + i * 36) * M_PI / 180.0;
            const gfx::Point p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
            if (i == 0)
                canvas.moveTo(p);
            else
                canvas.lineTo(p);
        }
        canvas.closePath();
        canvas.stroke(ink, kStroke);
        break;
    }
    case kSettingsSocial: {
        // Two speech bubbles, the second in front of the first.
        const auto bubble = [&](const gfx::Rect& r, bool tailLeft) {
            const double tailX = tailLeft ? r.minX() + 5 : r.maxX() - 5;
            canvas.moveTo({r.minX() + 4, r.minY()});
            canvas.arc({r.maxX() - 4, r.minY() + 4}, 4, 270, 360);
            canvas.arc({r.maxX() - 4, r.maxY() - 4}, 4, 0, 90);
            // The bottom edge is travelled from right to left, so the tail's right end comes first
            // on either side. For the first bubble this gives 11.75, 14.25, then the tip at 7.75,
            // 18.25, then 7.75, 14.25; the upright side is the outer one.
            canvas.lineTo({tailX + (tailLeft ? 4 : 0), r.maxY()});
            canvas.lineTo({tailX, r.maxY() + 4});
            canvas.lineTo({tailX - (tailLeft ? 0 : 4), r.maxY()});
            canvas.arc({r.minX() + 4, r.maxY() - 4}, 4, 90, 180);
            canvas.arc({r.minX() + 4, r.minY() + 4}, 4, 180, 270);
            canvas.closePath();
        };
        bubble(gfx::Rect(2.75, 2.75, 16, 11.5), true);
        canvas.stroke(ink, kStroke);
        bubble(gfx::Rect(11.25, 8.75, 16, 10.5), false);
        // Filling with white as well as stroking hides the first bubble's lines where the two
        // overlap.
        canvas.fillAndStroke(house::kWhite, ink, kStroke);
        break;
    }
    default:
        break;
    }
}

} // namespace art::welcome
