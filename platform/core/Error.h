#pragma once

#include <map>
#include <memory>
#include <string>

namespace core {

// The platform's own error domain; cancellation by the user is code 3072 there and is recognised
// by the code alone everywhere.
inline constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr long kUserCancelledErrorCode = 3072;

// Domain for failures of the operating system (the code is errno).
inline constexpr const char* kPosixErrorDomain = "NSPOSIXErrorDomain";

// An error as a value: what failed (domain and code), a text for people, and optional details.
struct Error {
    std::string domain;
    long code{0};
    std::string message;
    std::map<std::string, std::string> userInfo;
    std::shared_ptr<const Error> underlying;

    Error() = default;
    Error(std::string domain_, long code_, std::string message_ = {})
        : domain(std::move(domain_)), code(code_), message(std::move(message_)) {}

    // Same domain and code; the message and details are for people and take no part.
    bool is(const std::string& otherDomain, long otherCode) const {
        return code == otherCode && domain == otherDomain;
    }
    bool isUserCancelled() const { return code == kUserCancelledErrorCode; }

    // "domain(code): message" for logs and test output.
    std::string describe() const;

    static Error userCancelled(std::map<std::string, std::string> info = {});
    // An error of kPosixErrorDomain for errno value `err`, naming what was being done.
    static Error posix(int err, const std::string& what);
};

} // namespace core
