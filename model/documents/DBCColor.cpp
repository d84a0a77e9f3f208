/*
 * Finds the picker image of a card colour by using its code as the index into a fixed table of
 * names, then loads that image by name.
 */
#include "model/documents/DBCColor.h"

#include "platform/gfx/NamedImages.h"

#include <array>
#include <string>

namespace model {

namespace {

using namespace gfx::image_literals;

// By code.
constexpr std::array<std::string_view, 13> kPickerImageNames = {
    "colorPickerDarkGreen"_image, "colorPickerTurquoise"_image, "colorPickerDarkBlue"_image,
    "colorPickerBlue"_image,      "colorPickerPurple"_image,    "colorPickerLilac"_image,
    "colorPickerRed"_image,       "colorPickerOrange"_image,    "colorPickerYellow"_image,
    "colorPickerGreen"_image,     "colorPickerLightGray"_image, "colorPickerDarkGray"_image,
    "colorPickerBlack"_image,
};

} // namespace

std::optional<std::string_view> DBCColor::colorPickerImageName() const {
    // The names follow the codes, not the order in which the colours are listed: code 0 gives
    // colorPickerDarkGreen, code 9 colorPickerGreen and code 12, the last, colorPickerBlack.
    if (code() < 0 || static_cast<std::size_t>(code()) >= kPickerImageNames.size())
        return std::nullopt;
    return kPickerImageNames[static_cast<std::size_t>(code())];
}

std::shared_ptr<const gfx::Image> DBCColor::colorPickerImage() const {
    const auto name = colorPickerImageName();
    return name ? gfx::imageNamed(std::string(*name)) : nullptr;
}

} // namespace model
