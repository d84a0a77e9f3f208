/*
 * Keeps strings by service and key in one JSON file, with no copy held in memory between calls.
 * Each operation takes the object's mutex and reads the file anew through readItems(); the two
 * that change something then write the whole store back atomically. A file that cannot be read or
 * parsed ends the operation with an error before anything is written.
 */
#include "platform/services/Keychain.h"

#include "platform/core/FileLimits.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Paths.h"

#include <nlohmann/json.hpp>

namespace services {
namespace {

using Json = nlohmann::json;

// The items as {service: {key: text}}; an absent file is an empty store.
core::Result<Json> readItems(const std::filesystem::path& file) {
    if (!core::files::exists(file))
        return Json::object();
    auto bytes = core::files::readRegularFile(file, core::files::kSettingsFileLimit);
    // Only an absent file counts as empty. Were a failed read treated the same way, the next
    // setString() would replace every stored item with its single one.
    if (!bytes)
        return core::Error(std::string(Keychain::kErrorDomain), Keychain::unreadableFile,
                           "The keychain file cannot be read: " + bytes.error().describe());
    auto items = core::json::parse(*bytes);
    if (!items || !items->is_object())
        return core::Error(std::string(Keychain::kErrorDomain), Keychain::malformedFile,
                           "The keychain file is damaged");
    return std::move(*items);
}

} // namespace

std::shared_ptr<Keychain> Keychain::shared() {
    static std::mutex mutex;
    static std::shared_ptr<Keychain> keychain;
    // The data directory is asked for at each call, and a changed path replaces the store. Callers
    // that still hold the former one keep it alive and go on using the former file.
    const std::lock_guard lock(mutex);
    const auto file = core::paths::dataDirectory() / kFileName;
    if (!keychain || keychain->file() != file)
        keychain = std::make_shared<Keychain>(file);
    return keychain;
}

Keychain::Keychain(std::filesystem::path file) : m_file(std::move(file)) {}

core::Result<std::optional<std::string>> Keychain::stringForKey(std::string_view service,
                                                                std::string_view key) const {
    const std::lock_guard lock(m_mutex);
    auto items = readItems(m_file);
    if (!items)
        return items.error();
    const auto group = items->find(std::string(service));
    if (group == items->end() || !group->is_object())
        return std::optional<std::string>();
    const auto item = group->find(std::string(key));
    // A value that is not a string reads as no item rather than as damage, and setString() may
    // overwrite it.
    if (item == group->end() || !item->is_string())
        return std::optional<std::string>();
    return std::optional<std::string>(item->get<std::string>());
}

core::Status Keychain::setString(std::string_view text, std::string_view service, std::string_view key) {
    // The lock spans both the read and the write; otherwise two threads could start from the same
    // content and the later write would lose the earlier change.
    const std::lock_guard lock(m_mutex);
    auto items = readItems(m_file);
    if (!items)
        return items.error();
    // Indexing a service that is not there inserts a null, which the next test turns into an
    // object. A value of another kind under that name is replaced as well.
    auto& group = (*items)[std::string(service)];
    if (!group.is_object())
        group = Json::object();
    group[std::string(key)] = std::string(text);
    if (auto made = core::files::createDirectories(m_file.parent_path()); !made)
        return made.error();
    return core::files::writeFileAtomically(m_file, core::json::write(*items));
}

core::Status Keychain::removeStringForKey(std::string_view service, std::string_view key) {
    const std::lock_guard lock(m_mutex);
    auto items = readItems(m_file);
    if (!items)
        return items.error();
    const auto group = items->find(std::string(service));
    if (group == items->end() || !group->is_object() || !group->contains(std::string(key)))
        return core::success();
    group->erase(std::string(key));
    // A service goes with its last key: {"a": {"k": "x"}} becomes {} and not {"a": {}}.
    if (group->empty())
        items->erase(group);
    return core::files::writeFileAtomically(m_file, core::json::write(*items));
}

} // namespace services
