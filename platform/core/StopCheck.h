#pragma once

#include <functional>

namespace core {

// Asked between the steps of long work (rows of a picture, pieces of a file); true stops the work,
// which then fails with the cancellation error (Error::isUserCancelled). An empty one never stops.
using StopCheck = std::function<bool()>;

inline bool stopAsked(const StopCheck& stopped) {
    return stopped && stopped();
}

} // namespace core
