/*
 * Reads JSON files of texts, one per language, and answers lookups by key, giving the key itself
 * back when no text is found. A main lookup goes from the preferred languages to the first one
 * with a table file, then to that table, then to the text. What each step finds is cached with a
 * stamp made of the main loop's turn count and a settings counter, and is looked up afresh once
 * the stamp differs. The shared caches lie behind one mutex, which is not recursive, so functions
 * that lock it themselves are called before it is taken. Recorders can collect the keys asked for
 * meanwhile.
 */
#include "platform/core/StringTable.h"

#include "platform/core/Bundle.h"
#include "platform/core/Defaults.h"
#include "platform/core/FileLimits.h"
#include "platform/core/Json.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

namespace core {

// All or nothing: a single value that is not a string refuses the whole table. For {"a": "x", "b":
// 3} the error names "b", and "a" is not kept.
Result<StringTable> StringTable::parse(std::string_view json) {
    auto parsed = json::parse(json);
    if (!parsed)
        return Error(kStringTableErrorDomain, kStringTableErrorSyntax, "string table is not valid JSON");
    nlohmann::json root = std::move(*parsed);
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
    auto bytes = files::readRegularFile(file, files::kStringTableFileLimit);
    if (!bytes)
        return bytes.error();
    const auto& data = *bytes;
    // The view only borrows the bytes; parse copies each text out, so the table outlives them.
    auto table = parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!table) {
        Error error = table.error();
        // parse knows only the text, so the path is added here for whoever reads the log.
        error.message += ": " + file.string();
        return error;
    }
    return table;
}

// The pointer leads into the table's own storage: use it only while the table lives.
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

// Raised, never reset, so a stamp taken before a change cannot match one taken after it.
std::atomic<std::uint64_t> g_languageSettingsGeneration{0};

// When what a lookup resolved was last checked against the files and the settings: it holds
// until the main loop's next turn or a change of the language settings.
struct Checked {
    std::uint64_t turn{0};
    std::uint64_t settings{0};
    bool operator==(const Checked&) const = default;
};

Checked now() {
    // The turn count rises only for turns that ran something, and before their observers run: an
    // idle loop keeps the caches valid, while layout and display observers already look things up
    // afresh.
    return {RunLoop::turnsRun(), g_languageSettingsGeneration.load(std::memory_order_acquire)};
}

struct CachedTable {
    Checked checked;
    std::filesystem::file_time_type modified;
    std::uintmax_t size{0};
    std::shared_ptr<const StringTable> table;
};

// An empty language is an answer too: that no file fits is remembered for as long as the stamp
// holds.
struct ResolvedLanguage {
    Checked checked;
    std::optional<std::string> language;
};

struct State {
    std::mutex mutex;
    std::optional<files::Path> directoryOverride;
    std::map<std::string, CachedTable, std::less<>> tables;           // by language
    std::map<std::string, ResolvedLanguage, std::less<>> resolutions; // by identifier
    std::optional<std::pair<Checked, std::string>> mainLanguage;
};

State& state() {
    static State s;
    return s;
}

// A language identifier becomes a file name, so only plain identifier characters may reach it.
bool isSafeIdentifier(std::string_view identifier) {
    // Takes 1 to 32 characters. With neither dot nor slash allowed, "../en" is refused and cannot
    // lead out of the folder.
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

std::optional<std::string> resolveFromFiles(std::string_view identifier) {
    const files::Path folder = directory();
    if (folder.empty())
        return std::nullopt;
    if (isSafeIdentifier(identifier) && files::isFile(tablePath(folder, identifier)))
        return std::string(identifier);
    // The identifier's own file comes first; only without one is the normalized language tried, so
    // a regional table wins over the general one.
    const std::string base = locale::normalizeLanguage(identifier);
    if (!base.empty() && files::isFile(tablePath(folder, base)))
        return base;
    return std::nullopt;
}

std::string mainLanguageFromSettings() {
    // Order decides: the first preferred language that has a table wins. If none has, the first
    // shipped language is named without checking for its file, and lookups may then give keys
    // back.
    for (const std::string& language : Defaults::standard()->preferredLanguages()) {
        if (auto resolved = resolveLanguage(language))
            return *resolved;
    }
    return locale::kShippedLanguages[0];
}

} // namespace

void languageSettingsDidChange() {
    // The release pairs with the acquire in now(): a thread that sees the new count also sees the
    // settings written before it.
    g_languageSettingsGeneration.fetch_add(1, std::memory_order_acq_rel);
}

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
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.directoryOverride = std::move(folder);
    }
    // Raised after the folder is set, so a stamp carrying the new count goes with the new folder.
    languageSettingsDidChange();
}

std::optional<std::string> resolveLanguage(std::string_view identifier) {
    // Taken before the files are examined: if the settings change meanwhile, the result is stored
    // under the old stamp and the next lookup resolves again.
    const Checked checked = now();
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (const auto found = s.resolutions.find(identifier);
            found != s.resolutions.end() && found->second.checked == checked)
            return found->second.language;
    }
    // Runs unlocked, since directory() takes the same mutex. Two threads may resolve the same
    // identifier at once; the later one overwrites the entry.
    auto language = resolveFromFiles(identifier);
    std::lock_guard lock(s.mutex);
    s.resolutions.insert_or_assign(std::string(identifier), ResolvedLanguage{checked, language});
    return language;
}

std::shared_ptr<const StringTable> tableForLanguage(std::string_view language) {
    if (!isSafeIdentifier(language))
        return nullptr;
    const Checked checked = now();
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (const auto found = s.tables.find(language);
            found != s.tables.end() && found->second.checked == checked)
            return found->second.table;
    }
    // Must come before the lock below, as directory() locks the same mutex.
    const files::Path folder = directory();
    if (folder.empty())
        return nullptr;
    const files::Path path = tablePath(folder, language);
    // Held through the load: a thread that waited here finds the table just stored, with the same
    // time and size, and does not parse the file again.
    std::lock_guard lock(s.mutex);

    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    const auto size = error ? 0 : std::filesystem::file_size(path, error);
    auto& cached = s.tables[std::string(language)];
    // Stamped before the outcome is known, so a missing or broken file is not tried again on every
    // lookup, only once the stamp has changed.
    cached.checked = checked;
    if (error) {
        cached.table.reset();
        return nullptr;
    }
    // The file is checked again but parsed again only if its time or size differs, so a new turn
    // costs two file-system queries, not a load.
    if (cached.table && cached.modified == modified && cached.size == size)
        return cached.table;

    auto loaded = StringTable::load(path);
    if (!loaded) {
        // The lookups then give their keys back; the log says why.
        logLine("string table not loaded: " + loaded.error().describe());
        cached.table.reset();
        cached.modified = modified;
        cached.size = size;
        return nullptr;
    }
    cached.modified = modified;
    cached.size = size;
    // A new object replaces the old one; threads still holding the former table keep it alive and
    // unchanged.
    cached.table = std::make_shared<const StringTable>(std::move(loaded).value());
    return cached.table;
}

std::string mainLanguage() {
    const Checked checked = now();
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.mainLanguage && s.mainLanguage->first == checked)
            return s.mainLanguage->second;
    }
    // Called without the lock, because it goes through resolveLanguage, which takes it.
    std::string language = mainLanguageFromSettings();
    std::lock_guard lock(s.mutex);
    s.mainLanguage.emplace(checked, language);
    return language;
}

std::string mainText(std::string_view key) {
    // Noted before the search, so keys without a text are recorded as well.
    noteLookup(key);
    // Every screen looks its texts up here: each thread keeps the main table it last resolved, so a
    // lookup is a find in the table, with no lock and no file-system call.
    struct MainTable {
        std::optional<Checked> checked;
        std::shared_ptr<const StringTable> table;
    };
    // Starts with no stamp, so a thread's first lookup always resolves. The shared pointer keeps
    // the table alive even after the cache has replaced it.
    thread_local MainTable main;
    if (const Checked checked = now(); main.checked != checked) {
        main.table = tableForLanguage(mainLanguage());
        main.checked = checked;
    }
    if (!main.table)
        return std::string(key);
    const std::string* text = main.table->find(key);
    return text ? *text : std::string(key);
}

void clearCacheForTesting() {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.tables.clear();
        s.resolutions.clear();
        s.mainLanguage.reset();
    }
    // The tables kept by each thread in mainText cannot be reached from here; the raised count
    // makes them stale instead.
    languageSettingsDidChange();
}

namespace {

files::Path defaultDirectory() {
    const auto bundle = Bundle::main();
    if (bundle->resourcesDirectory().empty())
        return {};
    return bundle->resourcesDirectory() / "strings";
}

} // namespace

namespace {
std::mutex g_keyRecorderMutex;
// Read without the lock first: every lookup of every screen passes here, recorded or not.
std::atomic<KeyLookupRecorder*> g_keyRecorder{nullptr};
} // namespace

void noteLookup(std::string_view key) {
    if (!g_keyRecorder.load(std::memory_order_acquire))
        return;
    // The destructor takes this mutex too, so the recorder read again under it cannot end while
    // the key is being added.
    std::lock_guard lock(g_keyRecorderMutex);
    if (KeyLookupRecorder* recorder = g_keyRecorder.load(std::memory_order_relaxed)) {
        std::lock_guard kept(recorder->m_mutex);
        // Searched first, so a key already recorded costs no new string.
        if (recorder->m_keys.find(key) == recorder->m_keys.end())
            recorder->m_keys.emplace(key);
    }
}

KeyLookupRecorder::KeyLookupRecorder() {
    std::lock_guard lock(g_keyRecorderMutex);
    // Recorders nest: the newest takes all the keys, and the one before it gets none until the
    // newest ends.
    m_outer = g_keyRecorder.load(std::memory_order_relaxed);
    g_keyRecorder.store(this, std::memory_order_release);
}

KeyLookupRecorder::~KeyLookupRecorder() {
    std::lock_guard lock(g_keyRecorderMutex);
    // Recorders end in reverse order of their start; one that ends early just leaves the chain.
    if (g_keyRecorder.load(std::memory_order_relaxed) == this) {
        g_keyRecorder.store(m_outer, std::memory_order_release);
        return;
    }
    // Finds the recorder that points to this one and links it past. With C to B to A, the end of B
    // leaves C to A, so the end of C does not bring back a destroyed B.
    for (KeyLookupRecorder* link = g_keyRecorder.load(std::memory_order_relaxed); link;
         link = link->m_outer) {
        if (link->m_outer == this) {
            link->m_outer = m_outer;
            break;
        }
    }
}

std::set<std::string> KeyLookupRecorder::keys() const {
    // Guards the set against a lookup adding to it on another thread; the caller gets a copy.
    std::lock_guard lock(m_mutex);
    return {m_keys.begin(), m_keys.end()};
}

} // namespace string_tables

} // namespace core
