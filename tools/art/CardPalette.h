#pragma once

#include "platform/gfx/Color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace art {

// The colour a bank card is drawn in, by the card's colour code. The picker icons of the
// application and the card fronts of the template packages are drawn from this one table.
struct CardColor {
    int code{0};
    std::string_view imageSuffix; // "DarkGreen" of "colorPickerDarkGreen"
    std::uint8_t red{0};
    std::uint8_t green{0};
    std::uint8_t blue{0};

    constexpr gfx::Color color(double alpha = 1.0) const {
        return gfx::Color::rgb(red / 255.0, green / 255.0, blue / 255.0, alpha);
    }
};

// By code, 0 to 12.
inline constexpr std::array<CardColor, 13> kCardColors = {{
    {0, "DarkGreen", 0, 100, 60},
    {1, "Turquoise", 0, 160, 160},
    {2, "DarkBlue", 0, 110, 170},
    {3, "Blue", 30, 60, 160},
    {4, "Purple", 100, 40, 140},
    {5, "Lilac", 170, 130, 200},
    {6, "Red", 190, 30, 45},
    {7, "Orange", 235, 120, 20},
    {8, "Yellow", 240, 200, 40},
    {9, "Green", 60, 160, 70},
    {10, "LightGray", 200, 200, 200},
    {11, "DarkGray", 90, 90, 90},
    {12, "Black", 25, 25, 25},
}};

// The neutral badge of a payment system: plain letters, no maker's colours, shapes or lettering.
struct PaymentSystemBadge {
    int code{0};
    std::string_view imageSuffix; // "MasterCard" of "paymentSystemPickerMasterCard"
    std::string_view letters;     // UTF-8
};

// By code, 0 to 9.
inline constexpr std::array<PaymentSystemBadge, 10> kPaymentSystemBadges = {{
    {0, "Maestro", "Ma"},
    {1, "MasterCard", "MC"},
    {2, "Visa", "V"},
    {3, "VisaElectron", "VE"},
    {4, "AmericanExpress", "AX"},
    {5, "Cirrus", "Ci"},
    {6, "DinersClub", "DC"},
    {7, "Discover", "Ds"},
    {8, "Jcb", "J"},
    {9, "Pro100", "П1"},
}};

// None for a code outside the tables.
constexpr const CardColor* cardColor(int code) {
    return code >= 0 && code < static_cast<int>(kCardColors.size())
               ? &kCardColors[static_cast<std::size_t>(code)]
               : nullptr;
}
constexpr const PaymentSystemBadge* paymentSystemBadge(int code) {
    return code >= 0 && code < static_cast<int>(kPaymentSystemBadges.size())
               ? &kPaymentSystemBadges[static_cast<std::size_t>(code)]
               : nullptr;
}

// The colour one shade darker, for a card's border.
constexpr gfx::Color darker(const gfx::Color& color, double amount = 0.2) {
    return gfx::Color::rgb(color.red * (1 - amount), color.green * (1 - amount), color.blue * (1 - amount),
                           color.alpha);
}
// The colour mixed with white, for the light band across a card.
constexpr gfx::Color lighter(const gfx::Color& color, double amount) {
    return gfx::Color::rgb(color.red + (1 - color.red) * amount, color.green + (1 - color.green) * amount,
                           color.blue + (1 - color.blue) * amount, color.alpha);
}

} // namespace art
