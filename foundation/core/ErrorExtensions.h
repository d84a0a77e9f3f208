#pragma once

#include "platform/core/Error.h"

#include <map>
#include <string>

// The one error that stands for a cancellation by the user: the platform's cocoa domain, code
// 3072. Receivers recognise it by the code alone (core::Error::isUserCancelled).
namespace errors {

core::Error userCancelledError();
core::Error userCancelledErrorWithInfo(std::map<std::string, std::string> userInfo);

} // namespace errors
