#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The keychain's generic-password string store: one UTF-8 text per service and key. On this system
// it is a JSON file readable only by the user ("Keychain.json" in the data directory), written
// atomically on every change, so a stopped program leaves either the old or the new content. The
// text is kept as stored, never logged. Safe to use from any thread.
class Keychain final {
public:
    static constexpr const char* kFileName = "Keychain.json";
    static constexpr std::string_view kErrorDomain{"KeychainErrorDomain"};
    enum ErrorCode : long { unreadableFile = 1, malformedFile = 2 };

    // The store over kFileName in the data directory. When a test points the data directory
    // elsewhere, the next call answers a store over the file there.
    static std::shared_ptr<Keychain> shared();

    explicit Keychain(std::filesystem::path file);
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    const std::filesystem::path& file() const { return m_file; }

    // The text, nullopt when there is no item; an error when the file cannot be read or is damaged.
    core::Result<std::optional<std::string>> stringForKey(std::string_view service,
                                                          std::string_view key) const;
    core::Status setString(std::string_view text, std::string_view service, std::string_view key);
    // Removing an item that is not there succeeds.
    core::Status removeStringForKey(std::string_view service, std::string_view key);

private:
    const std::filesystem::path m_file;
    mutable std::mutex m_mutex;
};

} // namespace services
