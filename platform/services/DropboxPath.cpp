/*
 * Turns text into a list of checked components and back, so that a path inside the app folder is
 * held as names and never as raw text. parse() and appending() are the ways in, and both put each
 * name through isValidComponent() before it is stored. The other methods work on the stored list,
 * and those that derive a path change a copy and leave the original as it was.
 */
#include "platform/services/DropboxPath.h"

#include "platform/services/Dropbox.h"

namespace services::dropbox {

bool isValidComponent(std::string_view component) {
    return !component.empty() && component != "." && component != ".." &&
           component.find('/') == std::string_view::npos && component.find('\0') == std::string_view::npos;
}

std::optional<DropboxPath> DropboxPath::parse(std::string_view text) {
    DropboxPath path;
    while (!text.empty() && text.front() == '/')
        text.remove_prefix(1);
    while (!text.empty()) {
        const auto slash = text.find('/');
        const auto component = text.substr(0, slash);
        // An empty component in the middle is refused, not skipped: "a//b" leaves "/b" after the
        // first name, whose next component is "". Leading slashes were stripped above, so "//a"
        // still parses.
        if (!isValidComponent(component))
            return std::nullopt;
        path.m_components.emplace_back(component);
        if (slash == std::string_view::npos)
            break;
        text.remove_prefix(slash + 1);
        if (text.empty())
            break; // a trailing slash
    }
    return path;
}

core::Result<DropboxPath> DropboxPath::appending(std::string_view component) const {
    if (!isValidComponent(component))
        return clientError(kErrorInvalidPath, "invalid path component: " + std::string(component));
    DropboxPath path = *this;
    path.m_components.emplace_back(component);
    return path;
}

core::Result<DropboxPath> DropboxPath::appending(std::initializer_list<std::string_view> components) const {
    DropboxPath path = *this;
    for (const auto component : components) {
        // Each step extends a local copy, so a refused component discards the names joined before
        // it.
        auto next = path.appending(component);
        if (!next)
            return next.error();
        path = std::move(next).value();
    }
    return path;
}

std::string DropboxPath::name() const {
    return m_components.empty() ? std::string{} : m_components.back();
}

DropboxPath DropboxPath::parent() const {
    DropboxPath path = *this;
    // The root is its own parent, so a caller climbing upwards has to stop at isRoot().
    if (!path.m_components.empty())
        path.m_components.pop_back();
    return path;
}

std::string DropboxPath::text() const {
    if (m_components.empty())
        return "/";
    std::string text;
    for (const auto& component : m_components)
        text += "/" + component;
    return text;
}

} // namespace services::dropbox
