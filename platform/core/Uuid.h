#pragma once

#include <string>
#include <string_view>

namespace core {

// A random version-4 UUID as upper-case 36-character text, from the system's secure random source.
// Without that source the program stops (core::stopProgram): the names of accounts, pictures and
// temporary files are made here, and one made otherwise could take the name of another.
std::string makeUuidString();

// True for exactly 8-4-4-4-12 hexadecimal digits (either case) with hyphens, nothing else.
bool isUuidString(std::string_view text);

} // namespace core
