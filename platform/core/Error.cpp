/*
 * Builds ready-made errors and renders an error with its chain of causes as text.
 */
#include "platform/core/Error.h"

#include <cstring>

namespace core {

std::string Error::describe() const {
    std::string text = domain + "(" + std::to_string(code) + ")";
    if (!message.empty())
        text += ": " + message;
    // Recursion nests each cause in its own brackets, as in A(1): x [B(2): y].
    if (underlying)
        text += " [" + underlying->describe() + "]";
    return text;
}

Error Error::userCancelled(std::map<std::string, std::string> info) {
    Error error(kCocoaErrorDomain, kUserCancelledErrorCode, "The operation was cancelled.");
    error.userInfo = std::move(info);
    return error;
}

Error Error::posix(int err, const std::string& what) {
    // `err` is a copy, so building the text cannot alter the code.
    return Error(kPosixErrorDomain, err, what + ": " + std::strerror(err));
}

} // namespace core
