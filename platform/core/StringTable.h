#pragma once

#include "platform/core/Files.h"
#include "platform/core/Result.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr const char* kStringTableErrorDomain = "DVStringTableErrorDomain";
enum StringTableErrorCode : long {
    kStringTableErrorNotAnObject = 1, // the file is not one JSON object
    kStringTableErrorNotText = 2,     // a value is not a string
    kStringTableErrorSyntax = 3,      // the file is not JSON
};

// The texts of one language by key, as read from a table file: one flat JSON object, key -> text.
// Immutable once made, so one table may be shared between threads.
class StringTable final {
public:
    StringTable() = default;

    // Errors of kStringTableErrorDomain, or of the file system for load.
    static Result<StringTable> parse(std::string_view json);
    static Result<StringTable> load(const files::Path& file);

    // The text of the key, or null when the table lacks it.
    const std::string* find(std::string_view key) const;
    // The text of the key, or the key itself when the table lacks it.
    std::string textForKey(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    std::size_t size() const { return m_texts.size(); }
    bool empty() const { return m_texts.empty(); }
    // Every key, in byte order.
    std::vector<std::string> keys() const;

private:
    std::map<std::string, std::string, std::less<>> m_texts;
};

// The string tables the program ships: "<directory>/<language>.json", one per language. Every
// function here is safe from any thread. What a lookup resolved (the language of an identifier, a
// table and whether its file changed, the main language) is checked against the files and the
// settings at most once per turn of the main run loop, and at once after
// languageSettingsDidChange(): within a turn, lookups make no file-system call.
namespace string_tables {

// The folder of the tables: the bundle's "strings" resource folder unless a test has set another.
files::Path directory();
void setDirectoryForTesting(std::optional<files::Path> directory);

// The language whose table serves an identifier: the identifier itself when it has a table, else
// its language part ("ru_RU", "ru-RU", "uk-UA", "ru_RU.UTF-8" -> "ru", "uk"); nullopt when neither
// has one.
std::optional<std::string> resolveLanguage(std::string_view identifier);

// The table of a language that resolveLanguage gave. Parsed once and shared while the file stays
// unchanged (a changed file is read again at the next turn); null when the file is missing or
// damaged.
std::shared_ptr<const StringTable> tableForLanguage(std::string_view language);

// The language of the main table: the first of the user's preferred languages (the standard
// defaults' "AppleLanguages") that has a table, else the program's first shipped language.
std::string mainLanguage();
// The text of a key in the main table; a missing key (or a missing table) gives the key itself.
std::string mainText(std::string_view key);

// The preferred languages, the tables' folder or the data directory changed: the next lookup
// resolves its table afresh. The setters of those settings call it.
void languageSettingsDidChange();

// Forgets every parsed table.
void clearCacheForTesting();

// Tells the KeyLookupRecorder alive, if any, that a text was looked up by the key: mainText calls
// it, and so does every other lookup of a table of these (the foundation's language tables).
void noteLookup(std::string_view key);

// While alive, keeps every key looked up (noteLookup) on any thread, found or not: the tests walk
// the screens and check that each key they reached is in every language's table, whichever call
// carried it there. Recorders nest: the innermost one receives the keys.
class KeyLookupRecorder final {
public:
    KeyLookupRecorder();
    ~KeyLookupRecorder();
    KeyLookupRecorder(const KeyLookupRecorder&) = delete;
    KeyLookupRecorder& operator=(const KeyLookupRecorder&) = delete;

    std::set<std::string> keys() const;

private:
    friend void noteLookup(std::string_view key);
    mutable std::mutex m_mutex;
    std::set<std::string, std::less<>> m_keys;
    KeyLookupRecorder* m_outer{nullptr};
};

} // namespace string_tables

} // namespace core
