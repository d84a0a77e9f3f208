#pragma once

#include "platform/core/Text.h"

#include <string>

class PasswordEdit;

// What a password edit view tells its screen. The view never changes its own text: every change
// that passes its filter arrives here as a replacement of a UTF-16 range of the shown text, and
// the view shows the result only when the screen calls setText.
class PasswordEditDelegate {
public:
    virtual ~PasswordEditDelegate() = default;
    virtual void passwordEditDidReceiveInput(PasswordEdit& edit, const std::string& replacement,
                                             core::text::Range range) = 0;
    virtual void passwordEditDidTapReturnKey(PasswordEdit& edit) = 0;
    virtual void passwordEditDidTapHintButton(PasswordEdit& edit) = 0;
};
