#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

// The information values of the program's own bundle (core::Bundle::main()).
namespace bundle {

// The value of the key, or JSON null when the key is missing.
nlohmann::json infoDictionaryObjectForKey(std::string_view key);
// "CFBundleShortVersionString": the version shown to the user.
std::optional<std::string> productDisplayVersion();
// "CFBundleDisplayName": the application's name.
std::optional<std::string> productDisplayName();

} // namespace bundle
