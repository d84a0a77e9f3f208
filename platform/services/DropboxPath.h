#pragma once

#include "platform/core/Result.h"

#include <compare>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::dropbox {

// A path inside the app folder: "/" is its root, components are joined with "/". Components that
// could leave the folder ("", ".", "..", or holding "/" or NUL) are refused.
class DropboxPath final {
public:
    static DropboxPath root() { return DropboxPath{}; }
    // "/a/b" or "a/b"; nullopt when a component is refused.
    static std::optional<DropboxPath> parse(std::string_view text);

    core::Result<DropboxPath> appending(std::string_view component) const;
    // Joins every component in turn; the first refused one fails.
    core::Result<DropboxPath> appending(std::initializer_list<std::string_view> components) const;

    bool isRoot() const { return m_components.empty(); }
    // The last component; "" for the root.
    std::string name() const;
    DropboxPath parent() const;
    std::string text() const; // "/" for the root
    const std::vector<std::string>& components() const { return m_components; }

    bool operator==(const DropboxPath&) const = default;
    auto operator<=>(const DropboxPath&) const = default;

private:
    std::vector<std::string> m_components;
};

bool isValidComponent(std::string_view component);

} // namespace services::dropbox
