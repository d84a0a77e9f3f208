/*
 * Holds the stroke widths, colours and badge font that the drawing code shares, as compile-time
 * constants with no state.
 */
#pragma once

#include "platform/gfx/Color.h"

namespace art::house {

// Channels run from 0 to 255 but alpha from 0 to 1, so only the channels are divided. The divisor
// is 255.0 because integer division would turn each channel below 255 into 0; kBlueTint's 0, 153,
// 204 becomes 0, 0.6, 0.8. Nothing is clamped here.
constexpr gfx::Color rgb(int r, int g, int b, double alpha = 1.0) {
    return gfx::Color::rgb(r / 255.0, g / 255.0, b / 255.0, alpha);
}

// Strokes: icons and borders.
inline constexpr double kIconStroke = 1.5;
// Half of this, 0.5, is the inset helpBubble gives its outline so that the stroke stays inside the
// picture; change the two together.
inline constexpr double kBorder = 1.0;

// The application's colours.
inline constexpr gfx::Color kBlueTint = rgb(0, 153, 204);
inline constexpr gfx::Color kBarOrange = rgb(219, 94, 2);
inline constexpr gfx::Color kGreyText = rgb(96, 99, 102);
inline constexpr gfx::Color kDarkRed = rgb(71, 33, 10);
inline constexpr gfx::Color kPlaceholder = rgb(187, 185, 181);
inline constexpr gfx::Color kPinInvalid = rgb(169, 126, 117);
inline constexpr gfx::Color kHighlight = rgb(243, 238, 230);
inline constexpr gfx::Color kSeparator = rgb(214, 212, 208);
inline constexpr gfx::Color kShadow = rgb(227, 223, 219);
inline constexpr gfx::Color kFooterOrange = rgb(176, 75, 8);
inline constexpr gfx::Color kListPlaceholder = rgb(211, 190, 164);
inline constexpr gfx::Color kFutureGrey = rgb(160, 158, 155);
inline constexpr gfx::Color kPaper = rgb(252, 250, 246);
inline constexpr gfx::Color kInvalidFill = rgb(255, 246, 244);
inline constexpr gfx::Color kPageRed = rgb(164, 26, 38);
inline constexpr gfx::Color kWhite = gfx::Color::white();

// The plain colour bands of the package icons and the offer logo (no emblems).
inline constexpr gfx::Color kBandWhite = rgb(255, 255, 255);
inline constexpr gfx::Color kBandBlue = rgb(0, 87, 183);
inline constexpr gfx::Color kBandYellow = rgb(255, 215, 0);
inline constexpr gfx::Color kBandRuBlue = rgb(0, 57, 166);
inline constexpr gfx::Color kBandRed = rgb(213, 43, 30);

// The badge letters.
inline constexpr const char* kBadgeFace = "HelveticaNeue-Medium";

} // namespace art::house
