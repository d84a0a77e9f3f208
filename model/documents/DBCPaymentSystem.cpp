/*
 * Maps the code of a payment system to two image names, one for the card icon and one for the
 * picker, and loads either image by name. The four methods share one range-checked lookup, so a
 * code outside the table gives no name and a null image.
 */
#include "model/documents/DBCPaymentSystem.h"

#include "platform/gfx/NamedImages.h"

#include <array>
#include <string>

namespace model {

namespace {

using namespace gfx::image_literals;

// Keeps the two names of one system in a single row, so they cannot slip against each other when
// the table changes.
struct Images {
    std::string_view icon;
    std::string_view picker;
};

// By code.
constexpr std::array<Images, 10> kImages = {{
    {"bankCardMaestroIcon"_image, "paymentSystemPickerMaestro"_image},
    {"bankCardMasterCardIcon"_image, "paymentSystemPickerMasterCard"_image},
    {"bankCardVisaIcon"_image, "paymentSystemPickerVisa"_image},
    {"bankCardVisaElectronIcon"_image, "paymentSystemPickerVisaElectron"_image},
    {"bankCardAmericanExpressIcon"_image, "paymentSystemPickerAmericanExpress"_image},
    {"bankCardCirrusIcon"_image, "paymentSystemPickerCirrus"_image},
    {"bankCardDinersClubIcon"_image, "paymentSystemPickerDinersClub"_image},
    {"bankCardDiscoverIcon"_image, "paymentSystemPickerDiscover"_image},
    {"bankCardJcbIcon"_image, "paymentSystemPickerJcb"_image},
    {"bankCardPro100Icon"_image, "paymentSystemPickerPro100"_image},
}};

// Codes 0 to 9 have a row: 0 is Maestro and 9 is Pro100. The pointer leads into a constant table
// and stays valid while the program runs.
const Images* imagesFor(int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= kImages.size())
        return nullptr;
    return &kImages[static_cast<std::size_t>(code)];
}

} // namespace

std::optional<std::string_view> DBCPaymentSystem::iconImageName() const {
    const auto* images = imagesFor(code());
    // The name is wrapped in an optional because a bare string_view and nullopt have no common
    // type for the conditional.
    return images ? std::optional(images->icon) : std::nullopt;
}

std::optional<std::string_view> DBCPaymentSystem::colorPickerImageName() const {
    const auto* images = imagesFor(code());
    return images ? std::optional(images->picker) : std::nullopt;
}

std::shared_ptr<const gfx::Image> DBCPaymentSystem::iconImage() const {
    const auto name = iconImageName();
    return name ? gfx::imageNamed(std::string(*name)) : nullptr;
}

std::shared_ptr<const gfx::Image> DBCPaymentSystem::colorPickerImage() const {
    const auto name = colorPickerImageName();
    return name ? gfx::imageNamed(std::string(*name)) : nullptr;
}

} // namespace model
