#include "model/store/PLeftovers.h"

#include "model/store/PImageStore.h"
#include "platform/core/Uuid.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>

namespace model {
namespace {

bool isRegularFile(const core::files::Path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

std::string upper(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Every UUID text within the strings of the data, keys and values at any depth, upper-cased.
void collectUuidsIn(const std::string& text, std::unordered_set<std::string>& uuids) {
    constexpr std::size_t kLength = 36;
    for (std::size_t at = 0; at + kLength <= text.size(); ++at)
        if (text[at + 8] == '-' && core::isUuidString(std::string_view(text).substr(at, kLength)))
            uuids.insert(upper(text.substr(at, kLength)));
}

void collectUuids(const nlohmann::json& value, std::unordered_set<std::string>& uuids) {
    if (value.is_string()) {
        collectUuidsIn(value.get_ref<const std::string&>(), uuids);
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            collectUuidsIn(key, uuids);
            collectUuids(member, uuids);
        }
    } else if (value.is_array()) {
        for (const auto& member : value)
            collectUuids(member, uuids);
    }
}

core::Result<std::size_t> removeEach(const std::vector<core::files::Path>& paths) {
    std::size_t removed = 0;
    std::optional<core::Error> firstError;
    for (const auto& path : paths) {
        if (auto gone = core::files::removeAll(path); gone)
            ++removed;
        else if (!firstError)
            firstError = gone.error();
    }
    if (firstError)
        return *firstError;
    return removed;
}

} // namespace

PLeftovers::PLeftovers(Path storeURL, Path imagesURL, Path passwordChangeURL)
    : m_storeURL(std::move(storeURL)), m_imagesURL(std::move(imagesURL)),
      m_passwordChangeURL(std::move(passwordChangeURL)) {}

std::vector<PLeftovers::Path> PLeftovers::find() const {
    std::vector<Path> found;
    // A temporary file is a plain file: a directory or link of that name is someone else's.
    const std::string storeName = m_storeURL.filename().string();
    if (auto names = core::files::listNames(m_storeURL.parent_path()); names.ok())
        for (const auto& name : *names)
            if (core::files::temporaryFileTarget(name) == storeName &&
                isRegularFile(m_storeURL.parent_path() / name))
                found.push_back(m_storeURL.parent_path() / name);
    if (auto names = core::files::listNames(m_imagesURL); names.ok())
        for (const auto& name : *names) {
            const auto target = core::files::temporaryFileTarget(name);
            if (target && core::isUuidString(*target) && isRegularFile(m_imagesURL / name))
                found.push_back(m_imagesURL / name);
        }
    if (core::files::exists(m_passwordChangeURL))
        found.push_back(m_passwordChangeURL);
    std::sort(found.begin(), found.end());
    return found;
}

core::Result<std::size_t> PLeftovers::remove() const {
    return removeEach(find());
}

std::vector<PLeftovers::Path> PLeftovers::findUnnamedPictures(const nlohmann::json& data) const {
    std::vector<Path> found;
    auto pictures = PImageStore::imageNames(m_imagesURL);
    if (!pictures.ok())
        return found;
    std::unordered_set<std::string> named;
    collectUuids(data, named);
    for (const auto& name : *pictures)
        if (!named.contains(upper(name)) && isRegularFile(m_imagesURL / name))
            found.push_back(m_imagesURL / name);
    return found;
}

core::Result<std::size_t> PLeftovers::removeUnnamedPictures(const nlohmann::json& data) const {
    return removeEach(findUnnamedPictures(data));
}

} // namespace model
