/*
 * Draws a card swatch and a payment-system badge. Both first snap the rectangle to the pixel grid
 * and derive everything else from the snapped card, so fill, band, border and letters line up.
 */
#include "tools/art/CardDrawing.h"

#include "platform/gfx/Font.h"
#include "tools/art/Canvas.h"
#include "tools/art/HouseStyle.h"

namespace art {

void drawCardSwatch(Canvas& canvas, const gfx::Rect& rect, const CardColor& color, double radius) {
    const gfx::Rect card = canvas.snapRect(rect);
    canvas.roundedRect(card, radius);
    canvas.fill(color.color());
    // The band: the top third, lighter, clipped to the card's shape.
    gfx::Context& context = canvas.context();
    {
        // Limits the clip to this block. The band is a plain rectangle, and only the clip rounds
        // its top corners.
        gfx::Context::SavedState saved(context);
        context.clipToRoundedRect(card, radius);
        canvas.roundedRect(gfx::Rect(card.x(), card.y(), card.width(), canvas.snap(card.height() / 3)), 0);
        canvas.fill(gfx::Color::white(1, 0.18));
    }
    canvas.borderInside(card, radius, darker(color.color(), 0.22), house::kBorder);
}

void drawPaymentSystemBadge(Canvas& canvas, const gfx::Rect& rect, const PaymentSystemBadge& badge,
                            const gfx::Color& ink, std::optional<gfx::Color> fill, double radius) {
    const gfx::Rect card = canvas.snapRect(rect);
    if (fill) {
        canvas.roundedRect(card, radius);
        canvas.fill(*fill);
    }
    canvas.borderInside(card, radius, ink, house::kBorder);
    // Letters scale with the card: 24 points high gives a font size of about 11, and 32 gives
    // about 14.7.
    const double size = card.height() * 0.46;
    canvas.centredText(badge.letters, card, gfx::Font(house::kBadgeFace, size), ink);
}

} // namespace art
