#include "foundation/core/ErrorExtensions.h"

namespace errors {

core::Error userCancelledError() {
    return core::Error::userCancelled();
}

core::Error userCancelledErrorWithInfo(std::map<std::string, std::string> userInfo) {
    return core::Error::userCancelled(std::move(userInfo));
}

} // namespace errors
