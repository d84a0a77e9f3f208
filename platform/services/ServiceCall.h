#pragma once

#include <string>

namespace services {

// One call made on the crash-report or usage-session client.
struct ServiceCall {
    std::string operation;
    std::string argument;

    bool operator==(const ServiceCall&) const = default;
};

} // namespace services
