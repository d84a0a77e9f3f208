#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "tools/art/CardPalette.h"

#include <optional>

namespace art {

class Canvas;

// A small card in the colour: rounded, a border one shade darker, a faint light band across its
// top third.
void drawCardSwatch(Canvas& canvas, const gfx::Rect& rect, const CardColor& color, double radius);

// The neutral badge of a payment system: a rounded outline of 1 point in `ink` around the letters
// in `ink`, on `fill` when given.
void drawPaymentSystemBadge(Canvas& canvas, const gfx::Rect& rect, const PaymentSystemBadge& badge,
                            const gfx::Color& ink, std::optional<gfx::Color> fill, double radius);

} // namespace art
