/*
 * Makes the cancellation error and composes failure texts. failureMessage looks its text up by key
 * and passes it to failureMessageWithText, which asks isDiskFull whether a second sentence belongs
 * after it.
 */
#include "foundation/core/ErrorExtensions.h"

#include "foundation/core/LocalizedStrings.h"

#include <cerrno>

namespace errors {

core::Error userCancelledError() {
    return core::Error::userCancelled();
}

core::Error userCancelledErrorWithInfo(std::map<std::string, std::string> userInfo) {
    return core::Error::userCancelled(std::move(userInfo));
}

bool isDiskFull(const core::Error& error) {
    // Walks from the outermost error down through its causes, so a full disk is found however
    // deeply it is wrapped. The domain is compared too, since the same number in another domain
    // can mean something else.
    for (const core::Error* at = &error; at != nullptr; at = at->underlying.get())
        if (at->domain == core::kPosixErrorDomain && (at->code == ENOSPC || at->code == EDQUOT))
            return true;
    return false;
}

std::string failureMessage(std::string_view key, const std::optional<core::Error>& error) {
    return failureMessageWithText(LocalizedStringForKey(key), error);
}

std::string failureMessageWithText(std::string text, const std::optional<core::Error>& error) {
    // With a full disk "Not saved" becomes "Not saved." plus a space and the disk sentence; any
    // other error, or none, leaves the text as it came.
    if (error && isDiskFull(*error)) {
        // Some failure texts were written for a passing overlay, without a full stop; a second
        // sentence after them needs one.
        if (!text.empty() && !text.ends_with('.') && !text.ends_with('!') && !text.ends_with('?') &&
            !text.ends_with("…"))
            text.append(".");
        text.append(" ").append(LocalizedStringForKey("errors.disk.full"));
    }
    return text;
}

} // namespace errors
