#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace model {

// The password passed from the account layer to the stores: its kind, text and hint. The text is
// wiped from memory when the value goes away.
class PPassword final {
public:
    enum Type : std::int32_t { master = 0, pin = 1 };

    PPassword() = default;
    PPassword(std::string password, std::int32_t type, std::optional<std::string> hint)
        : m_type(type), m_password(std::move(password)), m_hint(std::move(hint)) {}
    static PPassword masterPassword(std::string password, std::optional<std::string> hint = std::nullopt) {
        return PPassword(std::move(password), master, std::move(hint));
    }
    static PPassword pinPassword(std::string password, std::optional<std::string> hint = std::nullopt) {
        return PPassword(std::move(password), pin, std::move(hint));
    }

    PPassword(const PPassword&) = default;
    PPassword(PPassword&&) noexcept = default;
    PPassword& operator=(const PPassword&);
    PPassword& operator=(PPassword&&) noexcept;
    ~PPassword();

    std::int32_t type() const { return m_type; }
    const std::string& password() const { return m_password; }
    const std::optional<std::string>& hint() const { return m_hint; }

    bool operator==(const PPassword&) const = default;

private:
    void wipe();

    std::int32_t m_type{master};
    std::string m_password;
    std::optional<std::string> m_hint;
};

} // namespace model
