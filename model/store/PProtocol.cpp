/*
 * Turns an absent entry of a stored dictionary into one uniform error that names the key.
 */
#include "model/store/PProtocol.h"

#include <nlohmann/json.hpp>

namespace model {

core::Status PProtocol::checkAttribute(std::string_view key, const nlohmann::json& dictionary) {
    if (dictionary.is_object()) {
        const auto found = dictionary.find(key);
        // Presence is all that counts: "", 0 and false pass, while null counts as absent.
        if (found != dictionary.end() && !found->is_null())
            return core::success();
    }
    return missingAttributeError(key);
}

core::Error PProtocol::missingAttributeError(std::string_view key) {
    return core::Error(std::string(kErrorDomain), 0, "Attribute missing [" + std::string(key) + "]");
}

} // namespace model
