#pragma once

#include "platform/core/Number.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The user defaults: a typed key-value store kept as a JSON object in one file. Setters change the
// values in memory; synchronize() writes the file at once, atomically. A missing key reads as no,
// 0 or nullopt. Safe to use from any thread.
class Defaults final {
public:
    using Path = std::filesystem::path;

    // The file of the program's store, in the data directory.
    static constexpr const char* kFileName = "defaults.json";
    // The user's languages, most preferred first. Unless a list was stored under this key, it is
    // derived from `--language` and the environment (see preferredLanguages()).
    static constexpr const char* kPreferredLanguagesKey = "AppleLanguages";

    // The program's store, over kFileName in the data directory. When a test points the data
    // directory elsewhere, the next call answers a store over the file there.
    static std::shared_ptr<Defaults> standard();

    // Reads the file when it exists. A file that cannot be read or is not a JSON object gives an
    // empty store (and a log line); the next synchronize() writes a sound file over it. The
    // temporary copies of writes to it that a kill cut off are removed.
    explicit Defaults(Path file);
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    const Path& file() const { return m_file; }

    // -- reading; a value of another kind reads as if missing
    bool objectExistsForKey(std::string_view key) const;
    // Yes for true and for a non-zero number.
    bool boolForKey(std::string_view key) const;
    // A number, or a boolean as 1 or 0; a fraction is truncated toward zero.
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    // The number stored under the key (a boolean counts as 1 or 0), whole or floating as stored.
    std::optional<Number> numberForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    // A list whose every element is text. kPreferredLanguagesKey always answers, as on the phone.
    std::optional<std::vector<std::string>> stringArrayForKey(std::string_view key) const;

    // -- writing (in memory until synchronize)
    void setBool(bool value, std::string_view key);
    void setInteger(std::int64_t value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setNumber(Number value, std::string_view key);
    void setString(std::string value, std::string_view key);
    void setStringArray(std::vector<std::string> value, std::string_view key);
    void removeObjectForKey(std::string_view key);

    // The stored list under kPreferredLanguagesKey; without one, the `--language` override, then the
    // environment's languages ("ru_RU.UTF-8" as "ru"), ended by the language the program falls back
    // to when none of them is one it ships. Never empty.
    std::vector<std::string> preferredLanguages() const;

    // Writes every value to the file now (atomically: the old file survives a failure). Nothing
    // is written when nothing changed since the last write or read.
    Status synchronize();

private:
    void set(std::string_view key, nlohmann::json value);
    std::optional<std::vector<std::string>> storedStringArray(std::string_view key) const;

    const Path m_file;
    mutable std::mutex m_mutex;
    std::unique_ptr<nlohmann::json> m_values; // an object
    bool m_dirty{false};
};

} // namespace core
