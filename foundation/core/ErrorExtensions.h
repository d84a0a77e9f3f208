#pragma once

#include "platform/core/Error.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The one error that stands for a cancellation by the user: the platform's cocoa domain, code
// 3072. Receivers recognise it by the code alone (core::Error::isUserCancelled).
namespace errors {

core::Error userCancelledError();
core::Error userCancelledErrorWithInfo(std::map<std::string, std::string> userInfo);

// Whether the error, or one it stands on, is a write the disk had no room for (ENOSPC, or the
// user's quota spent).
bool isDiskFull(const core::Error& error);

// The text of the key in the main string table, and after it, when the error is a full disk, the
// sentence that says so: what a person needs to put it right (the first sentence then ends with a
// full stop, given one when its text has none).
std::string failureMessage(std::string_view key, const std::optional<core::Error>& error);
// The same after a text of the caller's (a formatted one).
std::string failureMessageWithText(std::string text, const std::optional<core::Error>& error);

} // namespace errors
