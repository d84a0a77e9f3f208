/*
 * Reads typed values out of the property map. The typed getters fetch through valueForKey and then
 * narrow the variant with read, so a missing key, an empty value and a value of another kind all
 * end as none, or as a null image.
 */
#include "app/FirstRunProperties.h"

namespace {

// Matches the held type exactly and converts nothing: a bool stored under a text key reads as
// none.
template <typename T> std::optional<T> read(const std::optional<FirstRunProperties::Value>& value) {
    if (value)
        if (const auto* held = std::get_if<T>(&*value))
            return *held;
    return std::nullopt;
}

} // namespace

std::optional<FirstRunProperties::Value> FirstRunProperties::valueForKey(const std::string& key) const {
    const auto found = m_values.find(key);
    if (found == m_values.end() || std::holds_alternative<std::monostate>(found->second))
        return std::nullopt;
    return found->second;
}

FirstRunProperties::Image FirstRunProperties::image(const std::string& key) const {
    return read<Image>(valueForKey(key)).value_or(nullptr);
}

// Plain text is tried first, then an attributed string, whose styling is dropped.
std::optional<std::string> FirstRunProperties::string(const std::string& key) const {
    const auto value = valueForKey(key);
    if (auto text = read<std::string>(value))
        return text;
    if (auto attributed = read<gfx::AttributedString>(value))
        return attributed->string();
    return std::nullopt;
}

// A stored false comes back as an engaged optional, so callers can tell it from a missing key.
std::optional<bool> FirstRunProperties::boolean(const std::string& key) const {
    return read<bool>(valueForKey(key));
}

std::optional<gfx::Font> FirstRunProperties::font(const std::string& key) const {
    return read<gfx::Font>(valueForKey(key));
}
