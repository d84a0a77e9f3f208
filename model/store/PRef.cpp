/*
 * Makes refs and converts them to and from their dictionary form; what toDictionary writes for a
 * non-empty uid, initWithDictionary reads back as an equal ref.
 */
#include "model/store/PRef.h"

#include "model/store/PProtocol.h"
#include "platform/core/Uuid.h"

#include <nlohmann/json.hpp>

namespace model {

PRef PRef::generateRef() {
    return PRef(core::makeUuidString());
}

core::Result<PRef> PRef::initWithDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object())
        return PProtocol::missingAttributeError(PKey::uid);
    const auto found = dictionary.find(PKey::uid);
    // The type test has to come before get_ref, which throws when the value is not a string.
    if (found == dictionary.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
        return PProtocol::missingAttributeError(PKey::uid);
    return PRef(found->get<std::string>());
}

nlohmann::json PRef::toDictionary() const {
    auto dictionary = nlohmann::json::object();
    // PSerializer::transformValue drops the empty dictionary, so an empty ref is not stored.
    if (!m_uid.empty())
        dictionary[std::string(PKey::uid)] = m_uid;
    return dictionary;
}

std::string PRef::describe() const {
    // The replace handler substitutes invalid UTF-8 in the uid; the default one would throw.
    return toDictionary().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PRef::isUuid() const {
    return core::isUuidString(m_uid);
}

} // namespace model
