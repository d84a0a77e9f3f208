#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

// JSON over nlohmann-json. Headers that only pass values around include this one (or
// <nlohmann/json_fwd.hpp>); sources that build or walk trees include <nlohmann/json.hpp>.
namespace core::json {

using Json = nlohmann::json;

// A parse failure is the platform's JSON reading error: the cocoa domain, this code, and the
// parser's account of where the text went wrong.
inline constexpr long kReadErrorCode = 3840;

// How deep arrays and objects may nest. Nothing the program writes comes near it; a text nested
// deeper is refused before it is parsed, since walking, copying or writing such a tree again
// would run the stack out.
inline constexpr std::size_t kMaxDepth = 128;

// Every failure of the reader is a read error, never an exception: bad syntax, a number out of
// range (1e400), nesting deeper than kMaxDepth.
Result<Json> parse(ByteView bytes);
Result<Json> parse(std::string_view text);

// Compact text: no blanks or line breaks, UTF-8 written as is (not as \u escapes). A string that
// is not valid UTF-8 has its bad bytes written as U+FFFD, so writing never fails.
std::string write(const Json& value);
Bytes writeBytes(const Json& value);

// Lenient readers of one value. A boolean is read from a boolean or a number (non-zero is yes);
// anything else, null included, is no.
bool boolFrom(const Json& value);
// The text of a string; nullopt for any other kind.
std::optional<std::string> stringFrom(const Json& value);
// A number as a whole number (a fraction is truncated toward zero); nullopt for any other kind and
// for numbers outside the 64-bit range.
std::optional<std::int64_t> integerFrom(const Json& value);
std::optional<double> doubleFrom(const Json& value);

// The same readers applied to a member of an object. A missing member, or a value that is not an
// object, reads as no / nullopt.
const Json* memberAt(const Json& object, std::string_view key);
bool boolAt(const Json& object, std::string_view key);
std::optional<std::string> stringAt(const Json& object, std::string_view key);
std::optional<std::int64_t> integerAt(const Json& object, std::string_view key);
std::optional<double> doubleAt(const Json& object, std::string_view key);

} // namespace core::json
