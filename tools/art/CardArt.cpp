/*
 * Draws the card pickers and card icons by passing a code's table row to the shared drawing
 * functions. Codes must lie within the tables, since the lookups return null outside them and the
 * result is dereferenced directly.
 */
#include "platform/gfx/Color.h"
#include "tools/art/CardDrawing.h"
#include "tools/art/Drawings.h"
#include "tools/art/HouseStyle.h"

namespace art::cards {

void colorPicker(Canvas& canvas, gfx::Size size, int colorCode) {
    drawCardSwatch(canvas, gfx::Rect({0, 0}, size), *cardColor(colorCode), 3);
}

void paymentSystemPicker(Canvas& canvas, gfx::Size size, int systemCode) {
    drawPaymentSystemBadge(canvas, gfx::Rect({0, 0}, size), *paymentSystemBadge(systemCode), house::kGreyText,
                           house::kWhite, 3);
}

void bankCardIcon(Canvas& canvas, gfx::Size size, int systemCode) {
    // No fill, so the backdrop shows through between the outline and the letters.
    drawPaymentSystemBadge(canvas, gfx::Rect({0, 0}, size), *paymentSystemBadge(systemCode),
                           gfx::Color::white(1, 0.9), std::nullopt, 4);
}

} // namespace art::cards
