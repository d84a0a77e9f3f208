#pragma once

#include "platform/core/Result.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

// The program's command line: the options it knows (`CommandLine::options()`, the list `--help`
// prints), each a flag or an option with one value. Parsing fails on the first argument that is
// not an option it knows, or an option whose value is missing, with a message naming it.
class CommandLine final {
public:
    struct Option {
        std::string_view name;  // "--data-dir"
        std::string_view value; // what the value is, as usage shows it ("DIR"); empty for a flag
        std::string_view meaning;
    };

    static std::span<const Option> options();
    static core::Result<CommandLine> parse(int argc, const char* const* argv);
    // The usage text: the program's name, then one line for each option.
    static std::string usage(std::string_view program);

    bool has(std::string_view name) const { return m_values.contains(std::string(name)); }
    // The value given to an option, or nullopt when it was not given (or is a flag).
    std::optional<std::string> value(std::string_view name) const;

private:
    std::map<std::string, std::optional<std::string>> m_values; // a flag maps to nullopt
};

} // namespace host
