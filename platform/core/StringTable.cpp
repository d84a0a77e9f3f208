#include "platform/core/StringTable.h"

#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

namespace core {

Result<StringTable> StringTable::parse(std::string_view json) {
    nlohmann::json root = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded())
        return Error(kStringTableErrorDomain, kStringTableErrorSyntax, "string table is not valid JSON");
    if (!root.is_object())
        return Error(kStringTableErrorDomain, kStringTableErrorNotAnObject,
                     "string table is not a JSON object");
    StringTable table;
    for (auto& [key, value] : root.items()) {
        if (!value.is_string())
            return Error(kStringTableErrorDomain, kStringTableErrorNotText,
                         "string table value of \"" + key + "\" is not text");
        table.m_texts.emplace(key, value.get<std::string>());
    }
    return table;
}

Result<StringTable> StringTable::load(const files::Path& file) {
    auto bytes = files::readFile(file);
    if (!bytes)
        return bytes.error();
    const auto& data = *bytes;
    auto table = parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!table) {
        Error error = table.error();
        error.message += ": " + file.string();
        return error;
    }
    return table;
}

const std::string* StringTable::find(std::string_view key) const {
    const auto found = m_texts.find(key);
    return found == m_texts.end() ? nullptr : &found->second;
}

std::string StringTable::textForKey(std::string_view key) const {
    const std::string* text = find(key);
    return text ? *text : std::string(key);
}

std::vector<std::string> StringTable::keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_texts.size());
    for (const auto& [key, text] : m_texts)
        keys.push_back(key);
    return keys;
}

namespace string_tables {

namespace {

struct CachedTable {
    std::filesystem::file_time_type modified;
    std::uintmax_t size{0};
    std::shared_ptr<const StringTable> table;
};

struct State {
    std::mutex mutex;
    std::optional<files::Path> directoryOverride;
    std::map<std::string, CachedTable> tables; // by file path
};

State& state() {
    static State s;
    return s;
}

// A language identifier becomes a file name, so only plain identifier characters may reach it.
bool isSafeIdentifier(std::string_view identifier) {
    return !identifier.empty() && identifier.size() <= 32 &&
           std::all_of(identifier.begin(), identifier.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

files::Path tablePath(const files::Path& folder, std::string_view language) {
    return folder / (std::string(language) + ".json");
}

files::Path defaultDirectory();

} // namespace

files::Path directory() {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (s.directoryOverride)
            return *s.directoryOverride;
    }
    return defaultDirectory();
}

void setDirectoryForTesting(std::optional<files::Path> folder) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.directoryOverride = std::move(folder);
}

std::optional<std::string> resolveLanguage(std::string_view identifier) {
    const files::Path folder = directory();
    if (folder.empty())
        return std::nullopt;
    if (isSafeIdentifier(identifier) && files::isFile(tablePath(folder, identifier)))
        return std::string(identifier);
    const std::string base = locale::normalizeLanguage(identifier);
    if (!base.empty() && files::isFile(tablePath(folder, base)))
        return base;
    return std::nullopt;
}

std::shared_ptr<const StringTable> tableForLanguage(std::string_view language) {
    const files::Path folder = directory();
    if (folder.empty() || !isSafeIdentifier(language))
        return nullptr;
    const files::Path path = tablePath(folder, language);
    State& s = state();
    std::lock_guard lock(s.mutex);

    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    const auto size = error ? 0 : std::filesystem::file_size(path, error);
    if (error) {
        s.tables.erase(path.string());
        return nullptr;
    }
    auto& cached = s.tables[path.string()];
    if (cached.table && cached.modified == modified && cached.size == size)
        return cached.table;

    auto loaded = StringTable::load(path);
    if (!loaded) {
        // The lookups then give their keys back; the log says why.
        logLine("string table not loaded: " + loaded.error().describe());
        s.tables.erase(path.string());
        return nullptr;
    }
    cached = {modified, size, std::make_shared<const StringTable>(std::move(loaded).value())};
    return cached.table;
}

std::string mainLanguage() {
    for (const std::string& language : Defaults::standard()->preferredLanguages()) {
        if (auto resolved = resolveLanguage(language))
            return *resolved;
    }
    return locale::kShippedLanguages[0];
}

std::string mainText(std::string_view key) {
    const auto table = tableForLanguage(mainLanguage());
    return table ? table->textForKey(key) : std::string(key);
}

void clearCacheForTesting() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.tables.clear();
}

namespace {

files::Path defaultDirectory() {
    const auto bundle = Bundle::main();
    if (bundle->resourcesDirectory().empty())
        return {};
    return bundle->resourcesDirectory() / "strings";
}

} // namespace

} // namespace string_tables

} // namespace core
