/*
 * Parses the program's arguments against one fixed table of options and prints that same table as
 * the usage text. parse() walks the arguments, looks each option up with find() and stores it by
 * name; value() then reads the stored map. What a value says is not checked here: "--scale 7"
 * parses, and judging it is left to whoever reads it.
 */
#include "platform/host/CommandLine.h"

#include <algorithm>
#include <array>

namespace host {
namespace {

constexpr const char* kCommandLineErrorDomain = "CommandLineErrorDomain";

// An entry added here is both accepted by parse() and listed by usage(). An empty second field
// makes it a flag; otherwise the next argument is taken as its value.
constexpr std::array kOptions{
    CommandLine::Option{"--idiom", "iphone|ipad", "phone-sized (default) or tablet-sized window"},
    CommandLine::Option{"--scale", "1|2", "pixels per point"},
    CommandLine::Option{"--language", "ru|uk", "interface language (default: from LANGUAGE, LC_ALL or LANG)"},
    CommandLine::Option{"--data-dir", "DIR", "where accounts, templates and settings live"},
    CommandLine::Option{"--template-host", "URL",
                        "base address of the template packages (file:// or http(s)://)"},
    CommandLine::Option{"--open-url", "URL", "hands a URL to the application, as the phone's system would"},
    CommandLine::Option{"--headless", "", "renders without a display"},
    CommandLine::Option{"--screenshot", "FILE", "writes the first frame shown as PNG and quits"},
    CommandLine::Option{"--screenshot-after", "SECONDS",
                        "with --screenshot: the frame shown after that long"},
    CommandLine::Option{"--demo", "", "shows the toolkit's demonstration screen instead of the application"},
    CommandLine::Option{"--show-document", "FILE", "shows a document's drawn pages"},
    CommandLine::Option{"--page", "N", "with --show-document: opens on page N"},
    CommandLine::Option{"--help", "", "prints this list and exits"},
    CommandLine::Option{"--version", "", "prints the version and exits"},
};

// The whole argument must match, so "--scale=2" is not found. The pointer leads into the static
// table and stays valid.
const CommandLine::Option* find(std::string_view name) {
    const auto it =
        std::find_if(kOptions.begin(), kOptions.end(), [name](const auto& o) { return o.name == name; });
    return it == kOptions.end() ? nullptr : &*it;
}

} // namespace

std::span<const CommandLine::Option> CommandLine::options() {
    return kOptions;
}

core::Result<CommandLine> CommandLine::parse(int argc, const char* const* argv) {
    CommandLine line;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const Option* option = find(argument);
        if (!option)
            return core::Error(kCommandLineErrorDomain, 1, "unknown option: " + std::string(argument));
        std::optional<std::string> value;
        if (!option->value.empty()) {
            // A value is the next argument, unless that is one of our options (a forgotten value)
            // or empty (which would quietly stand for the default).
            if (i + 1 >= argc || find(argv[i + 1]) || argv[i + 1][0] == '\0')
                return core::Error(kCommandLineErrorDomain, 2,
                                   std::string(argument) + " needs a value: " + std::string(option->value));
            // Moves past the value, so the loop does not take it for an option.
            value = argv[++i];
        }
        // A repeated option overwrites the earlier one: "--scale 1 --scale 2" leaves 2.
        line.m_values[std::string(argument)] = std::move(value);
    }
    return line;
}

std::string CommandLine::usage(std::string_view program) {
    std::string text = "usage: " + std::string(program) + " [options]\n";
    std::size_t width = 0;
    // The widest left column, counting a space before the value: "--screenshot-after SECONDS"
    // gives 18 + 1 + 7 = 26. "--help" is then padded with 26 - 6 + 2 = 22 spaces, which lines up
    // the meanings.
    for (const auto& option : kOptions)
        width = std::max(width, option.name.size() + (option.value.empty() ? 0 : option.value.size() + 1));
    for (const auto& option : kOptions) {
        std::string left = std::string(option.name);
        if (!option.value.empty())
            left += " " + std::string(option.value);
        text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(option.meaning) + "\n";
    }
    return text;
}

std::optional<std::string> CommandLine::value(std::string_view name) const {
    const auto it = m_values.find(std::string(name));
    // A flag that was given also answers nullopt, so has() is the way to ask for a flag.
    return it == m_values.end() ? std::nullopt : it->second;
}

} // namespace host
