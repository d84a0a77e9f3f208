/*
 * Turns a KeyboardInfo into the user info that a keyboard notification carries, and back again,
 * swapping gfx::Rect for core::InfoRect on the way. Both directions go by the same keys, so a new
 * field has to be added to both.
 */
#include "platform/ui/KeyboardNotifications.h"

namespace ui::keyboard {

namespace {

core::InfoRect infoRect(const gfx::Rect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

gfx::Rect rectOf(const core::InfoRect& r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace

core::UserInfo KeyboardInfo::toUserInfo() const {
    core::UserInfo info;
    info.setRect(kFrameBeginKey, infoRect(beginFrame))
        .setRect(kFrameEndKey, infoRect(endFrame))
        .setDouble(kAnimationDurationKey, duration)
        .setInteger(kAnimationCurveKey, curve)
        .setInteger(kInterfaceOrientationKey, static_cast<int>(interfaceOrientation));
    return info;
}

std::optional<KeyboardInfo> KeyboardInfo::from(const core::UserInfo& info) {
    const auto end = info.rect(kFrameEndKey);
    if (!end)
        return std::nullopt;
    KeyboardInfo result;
    result.endFrame = rectOf(*end);
    // From here on a missing entry takes a default instead of failing the read.
    result.beginFrame = rectOf(info.rect(kFrameBeginKey).value_or(core::InfoRect{}));
    result.duration = info.doubleValue(kAnimationDurationKey).value_or(0);
    result.curve = static_cast<int>(info.integer(kAnimationCurveKey).value_or(0));
    const auto orientation = info.integer(kInterfaceOrientationKey).value_or(1);
    // A number outside 1 to 4, say 7, is not cast to the enum; the field keeps its Portrait
    // default.
    if (orientation >= 1 && orientation <= 4)
        result.interfaceOrientation = static_cast<InterfaceOrientation>(orientation);
    return result;
}

} // namespace ui::keyboard
