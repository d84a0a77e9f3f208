#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Orientation.h"

#include <optional>

namespace ui::keyboard {

// The four notifications of the keyboard band, posted to the default centre with the window as
// sender, and the keys of their user info.
inline constexpr const char* kWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kDidHideNotification = "UIKeyboardDidHideNotification";

inline constexpr const char* kFrameBeginKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kFrameEndKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kAnimationDurationKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kAnimationCurveKey = "UIKeyboardAnimationCurveUserInfoKey";
// The interface orientation the window stood in (what the phone's status band orientation tells
// a listener that turns the frames into interface coordinates).
inline constexpr const char* kInterfaceOrientationKey = "DorvellaKeyboardInterfaceOrientationUserInfoKey";

// What one notification says, read back from its user info.
struct KeyboardInfo {
    // In window coordinates.
    gfx::Rect beginFrame;
    gfx::Rect endFrame;
    double duration{0};
    // An animation curve: 0 ease in and out, 1 ease in, 2 ease out, 3 linear.
    int curve{0};
    InterfaceOrientation interfaceOrientation{InterfaceOrientation::Portrait};

    core::UserInfo toUserInfo() const;
    // Nullopt when the end frame is missing.
    static std::optional<KeyboardInfo> from(const core::UserInfo& info);
    friend bool operator==(const KeyboardInfo&, const KeyboardInfo&) = default;
};

} // namespace ui::keyboard
