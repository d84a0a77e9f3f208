#include "model/documents/DBCColor.h"

#include "platform/ui/NamedImages.h"

#include <array>
#include <string>

namespace model {

namespace {

// By code.
constexpr std::array<std::string_view, 13> kPickerImageNames = {
    "colorPickerDarkGreen", "colorPickerTurquoise", "colorPickerDarkBlue",  "colorPickerBlue",
    "colorPickerPurple",    "colorPickerLilac",     "colorPickerRed",       "colorPickerOrange",
    "colorPickerYellow",    "colorPickerGreen",     "colorPickerLightGray", "colorPickerDarkGray",
    "colorPickerBlack",
};

} // namespace

std::optional<std::string_view> DBCColor::colorPickerImageName() const {
    if (code() < 0 || static_cast<std::size_t>(code()) >= kPickerImageNames.size())
        return std::nullopt;
    return kPickerImageNames[static_cast<std::size_t>(code())];
}

std::shared_ptr<const gfx::Image> DBCColor::colorPickerImage() const {
    const auto name = colorPickerImageName();
    return name ? ui::imageNamed(std::string(*name)) : nullptr;
}

} // namespace model
