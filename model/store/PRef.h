#pragma once

#include "platform/core/Result.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace model {

// The reference of a stored entity: a uid, for generated refs an upper-case UUID text. Stored as
// the dictionary {"uid": ...}.
class PRef final {
public:
    PRef() = default;
    explicit PRef(std::string uid) : m_uid(std::move(uid)) {}

    // A new ref with a fresh UUID text.
    static PRef generateRef();
    // Requires "uid" holding a non-empty string; else the missing-attribute error for "uid".
    static core::Result<PRef> initWithDictionary(const nlohmann::json& dictionary);

    // {"uid": uid}; a ref without a uid gives an empty dictionary.
    nlohmann::json toDictionary() const;
    // The dictionary form as compact JSON text, for messages.
    std::string describe() const;

    const std::string& uid() const { return m_uid; }
    bool empty() const { return m_uid.empty(); }
    // True when the uid is UUID text and so may name a file.
    bool isUuid() const;

    bool operator==(const PRef&) const = default;

private:
    std::string m_uid;
};

} // namespace model

template <> struct std::hash<model::PRef> {
    std::size_t operator()(const model::PRef& ref) const noexcept {
        return std::hash<std::string>{}(ref.uid());
    }
};
