/*
 * Keeps the settings as one JSON object in memory, read from the file at construction and written
 * back by synchronize(). The typed setters all go through set(), which marks the object dirty only
 * when a value really changes, and without that mark synchronize() writes nothing. One mutex
 * guards the values and the mark. A change of the preferred languages is also announced to the
 * string tables, once the lock is released.
 */
#include "platform/core/Defaults.h"

#include "platform/core/FileLimits.h"
#include "platform/core/Files.h"
#include "platform/core/Json.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/StringTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace core {
namespace {

// Booleans and floats are tested first, so each is taken as the kind it was stored as: 2.0 goes in
// as a double, not as the integer 2. Text, lists and null give none.
std::optional<Number> numberFrom(const nlohmann::json& value) {
    if (value.is_boolean())
        return Number::fromBool(value.get<bool>());
    if (value.is_number_float())
        return Number(value.get<double>());
    if (const auto integer = json::integerFrom(value))
        return Number(*integer);
    if (value.is_number_unsigned()) // beyond the signed range: keep what a double can hold
        return Number(value.get<double>());
    return std::nullopt;
}

// Integers are stored as JSON integers, so numberFrom() takes them back through its integer branch
// and large ones are not rounded to a double.
nlohmann::json jsonOf(Number number) {
    if (number.isInteger())
        return number.integerValue();
    return number.doubleValue();
}

// A write the process's end cut off (a kill) leaves its temporary copy beside the file, which is
// the old one whole; the copy is of no use and would stay for good.
void removeCutOffWrites(const files::Path& file) {
    const auto names = files::listNames(file.parent_path());
    if (!names)
        return;
    const auto target = file.filename().string();
    for (const auto& name : *names) {
        // Only copies made for this very file are removed; those of other files in the folder may
        // belong to a write still under way.
        if (files::temporaryFileTarget(name) != target)
            continue;
        // A copy that cannot be removed does no harm to the settings, and the next construction
        // tries again.
        std::error_code ignored;
        std::filesystem::remove(file.parent_path() / name, ignored);
    }
}

} // namespace

std::shared_ptr<Defaults> Defaults::standard() {
    static std::mutex mutex;
    static std::shared_ptr<Defaults> current;
    // Resolved without creating the directory: reading needs none, synchronize() makes it.
    const Path file = paths::resolvedDataDirectory() / kFileName;
    std::lock_guard lock(mutex);
    // A changed data directory gives a new object. Holders of the old one keep it, and its unsaved
    // changes reach the old file only through its own synchronize().
    if (!current || current->file() != file) {
        current = std::make_shared<Defaults>(file);
        // The mutex is still held here, so nothing this runs may call standard() on the same
        // thread.
        string_tables::languageSettingsDidChange();
    }
    return current;
}

Defaults::Defaults(Path file)
    : m_file(std::move(file)), m_values(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    // Done before the existence check, because a first write that was cut off leaves a copy with
    // no file beside it.
    removeCutOffWrites(m_file);
    if (!files::exists(m_file))
        return;
    auto bytes = files::readRegularFile(m_file, files::kSettingsFileLimit);
    if (!bytes) {
        logLine("defaults: cannot read " + m_file.string() + ": " + bytes.error().describe());
        return;
    }
    auto parsed = json::parse(*bytes);
    // The damaged file is left in place; it is replaced only when a value has been changed and
    // synchronize() runs.
    if (!parsed || !parsed->is_object()) {
        logLine("defaults: " + m_file.string() + " is damaged; starting empty");
        return;
    }
    *m_values = std::move(*parsed);
}

Defaults::~Defaults() = default;

bool Defaults::objectExistsForKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return json::memberAt(*m_values, key) != nullptr;
}

bool Defaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return json::boolAt(*m_values, key);
}

std::int64_t Defaults::integerForKey(std::string_view key) const {
    // No lock here: numberForKey() takes it and hands back a value, not a pointer into the tree.
    const auto number = numberForKey(key);
    return number ? number->integerValue() : 0;
}

double Defaults::doubleForKey(std::string_view key) const {
    const auto number = numberForKey(key);
    return number ? number->doubleValue() : 0.0;
}

std::optional<Number> Defaults::numberForKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    const auto* value = json::memberAt(*m_values, key);
    return value ? numberFrom(*value) : std::nullopt;
}

std::optional<std::string> Defaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return json::stringAt(*m_values, key);
}

std::optional<std::vector<std::string>> Defaults::storedStringArray(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    const auto* value = json::memberAt(*m_values, key);
    if (!value || !value->is_array())
        return std::nullopt;
    std::vector<std::string> list;
    for (const auto& element : *value) {
        // One element of another kind spoils the whole list: ["ru", 5] gives none, not ["ru"]. An
        // empty array gives an empty list.
        if (!element.is_string())
            return std::nullopt;
        list.push_back(element.get<std::string>());
    }
    return list;
}

std::optional<std::vector<std::string>> Defaults::stringArrayForKey(std::string_view key) const {
    // This key is answered with the worked-out list, so it has a value even when nothing is
    // stored; objectExistsForKey() still reports only what is stored.
    if (key == kPreferredLanguagesKey)
        return preferredLanguages();
    return storedStringArray(key);
}

void Defaults::set(std::string_view key, nlohmann::json value) {
    {
        std::lock_guard lock(m_mutex);
        // Storing what is already there leaves nothing to write: the launch records its version at
        // every start.
        if (const auto it = m_values->find(key); it != m_values->end() && *it == value)
            return;
        (*m_values)[std::string(key)] = std::move(value);
        m_dirty = true;
    }
    // Outside the block above, so code run from here can read these settings without meeting a
    // lock its own thread holds.
    if (key == kPreferredLanguagesKey)
        string_tables::languageSettingsDidChange();
}

void Defaults::setBool(bool value, std::string_view key) {
    set(key, value);
}

void Defaults::setInteger(std::int64_t value, std::string_view key) {
    set(key, value);
}

void Defaults::setDouble(double value, std::string_view key) {
    set(key, value);
}

void Defaults::setNumber(Number value, std::string_view key) {
    set(key, jsonOf(value));
}

void Defaults::setString(std::string value, std::string_view key) {
    set(key, std::move(value));
}

void Defaults::setStringArray(std::vector<std::string> value, std::string_view key) {
    set(key, std::move(value));
}

void Defaults::removeObjectForKey(std::string_view key) {
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_values->find(key);
        // A missing key changes nothing, so the object is not marked for writing.
        if (it == m_values->end())
            return;
        m_values->erase(it);
        m_dirty = true;
    }
    if (key == kPreferredLanguagesKey)
        string_tables::languageSettingsDidChange();
}

std::vector<std::string> Defaults::preferredLanguages() const {
    // Asks storedStringArray() because stringArrayForKey() would call back here without end. An
    // empty stored list counts as none.
    if (auto stored = storedStringArray(kPreferredLanguagesKey); stored && !stored->empty())
        return *stored;
    // The user's own list first; when it names no language we ship, the one we fall back to ends it,
    // so whoever walks the list finds a table.
    auto languages = locale::preferredLanguages();
    const std::string shipped = locale::applicationLanguage();
    // The comparison is exact: with "en" shipped, a list of "de" and "en-US" becomes "de",
    // "en-US", "en".
    if (std::find(languages.begin(), languages.end(), shipped) == languages.end())
        languages.push_back(shipped);
    return languages;
}

Status Defaults::synchronize() {
    // Held through the whole write: a value set meanwhile would miss the file, yet have its dirty
    // mark cleared below.
    std::lock_guard lock(m_mutex);
    if (!m_dirty)
        return success();
    if (auto created = files::createDirectories(m_file.parent_path()); !created)
        return created;
    if (auto written = files::writeFileAtomically(m_file, json::write(*m_values)); !written)
        return written;
    // Cleared only after a successful write, so after a failure the next call tries again.
    m_dirty = false;
    return success();
}

} // namespace core
