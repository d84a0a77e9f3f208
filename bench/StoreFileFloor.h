#pragma once

#include "platform/core/Bytes.h"

#include <string_view>

namespace bench_floor {

// The Base64 text under "data" of a store file ({"account": {...}, "data": "..."}), read the
// plainest way a reader that wants that one member can: a forward scan to the member's key, then
// to the closing quote (Base64 holds no escapes). No tree is built. Empty when the file has none.
inline std::string_view storeDataField(const core::Bytes& file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    constexpr std::string_view key = "\"data\":\"";
    const auto start = text.find(key);
    if (start == std::string_view::npos)
        return {};
    const auto from = start + key.size();
    const auto end = text.find('"', from);
    if (end == std::string_view::npos)
        return {};
    return text.substr(from, end - from);
}

} // namespace bench_floor
