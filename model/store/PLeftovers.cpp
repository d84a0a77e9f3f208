/*
 * Finds and deletes files that a store no longer needs: temporary files beside the store file and
 * among the pictures, whatever lies at the password change path, and pictures whose UUID the
 * account data does not mention. The find methods only list paths, and the remove methods pass
 * those lists to removeEach. A caller that already holds a listing of the picture directory can
 * hand it in to save another one; it must be of that same directory, since names are joined to its
 * path.
 */
#include "model/store/PLeftovers.h"

#include "model/store/PImageStore.h"
#include "platform/core/Uuid.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace model {
namespace {

// symlink_status does not follow links, so a link to a regular file is refused. A path that cannot
// be queried gives false too, which keeps it from being deleted.
bool isRegularFile(const core::files::Path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

std::string upper(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Picture names by their upper-cased UUID, looked up without making a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
// Upper-cased UUID -> the names with it (views into the listing, or into an upper-cased copy).
using Candidates = std::unordered_multimap<std::string_view, std::string_view, NameHash, std::equal_to<>>;

// The upper-case form of each hexadecimal digit; 0 for any other byte.
constexpr std::array<char, 256> kUpperHexDigit = [] {
    std::array<char, 256> table{};
    for (char c = '0'; c <= '9'; ++c)
        table[static_cast<unsigned char>(c)] = c;
    for (char c = 'A'; c <= 'F'; ++c) {
        table[static_cast<unsigned char>(c)] = c;
        table[static_cast<unsigned char>(c - 'A' + 'a')] = c;
    }
    return table;
}();

constexpr std::size_t kUuidLength = 36;

// Whether UUID text starts at `text` (which holds at least 36 bytes); if so, its upper-case form.
bool upperCasedUuidAt(const char* text, char* upperCased) {
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    for (std::size_t i = 0; i < kUuidLength; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            upperCased[i] = '-';
            continue;
        }
        const char digit = kUpperHexDigit[static_cast<unsigned char>(text[i])];
        if (digit == 0)
            return false;
        upperCased[i] = digit;
    }
    return true;
}

// Crosses off every candidate whose UUID appears within the strings of the data, keys and values at
// any depth, in any case. Stops as soon as none is left. Runs over every string of the account at
// each sign-in: since every UUID has its first hyphen 8 characters in, only the places 8 before a
// hyphen are looked at.
void crossOffNamedIn(std::string_view text, Candidates& candidates) {
    if (text.size() < kUuidLength)
        return;
    constexpr std::size_t kFirstHyphen = 8;
    // The last place where a first hyphen still leaves room for a whole UUID. In a text of 40
    // bytes, hyphens at offsets 8 to 12 are looked at, for UUIDs starting at 0 to 4.
    const char* const lastHyphen = text.data() + (text.size() - kUuidLength) + kFirstHyphen;
    char upperCased[kUuidLength];
    for (const char* from = text.data() + kFirstHyphen; from <= lastHyphen && !candidates.empty();) {
        const auto* hyphen =
            static_cast<const char*>(std::memchr(from, '-', static_cast<std::size_t>(lastHyphen - from) + 1));
        if (hyphen == nullptr)
            return;
        if (upperCasedUuidAt(hyphen - kFirstHyphen, upperCased)) {
            const auto [first, last] = candidates.equal_range(std::string_view(upperCased, kUuidLength));
            // An empty range erases nothing, so a UUID that belongs to no candidate needs no test
            // of its own.
            candidates.erase(first, last);
        }
        // Moves on by one hyphen rather than a whole UUID, so a match starting inside text already
        // looked at is not missed. An accidental match merely keeps a file.
        from = hyphen + 1;
    }
}

// Recurses through objects and arrays; numbers, booleans and null hold no text and cross off
// nothing.
void crossOffNamed(const nlohmann::json& value, Candidates& candidates) {
    if (candidates.empty())
        return;
    if (value.is_string()) {
        crossOffNamedIn(value.get_ref<const std::string&>(), candidates);
    } else if (value.is_object()) {
        for (auto member = value.begin(); member != value.end() && !candidates.empty(); ++member) {
            crossOffNamedIn(member.key(), candidates);
            crossOffNamed(member.value(), candidates);
        }
    } else if (value.is_array()) {
        for (const auto& member : value) {
            if (candidates.empty())
                return;
            crossOffNamed(member, candidates);
        }
    }
}

// A failure does not stop the rest from being removed. The first error is returned in place of the
// count, so an error does not mean that nothing was deleted.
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
    // If the pictures cannot be listed, the other two kinds of leftovers are still found.
    return find(PImageStore::listFiles(m_imagesURL).value_or(FileNames{}));
}

std::vector<PLeftovers::Path> PLeftovers::find(const FileNames& imageNames) const {
    std::vector<Path> found;
    // A temporary file is a plain file: a directory or link of that name is someone else's.
    const std::string storeName = m_storeURL.filename().string();
    if (auto names = core::files::listNames(m_storeURL.parent_path()); names.ok())
        for (const auto& name : *names)
            if (core::files::temporaryFileTarget(name) == storeName &&
                isRegularFile(m_storeURL.parent_path() / name))
                found.push_back(m_storeURL.parent_path() / name);
    for (const auto& name : imageNames) {
        const auto target = core::files::temporaryFileTarget(name);
        // The target must be UUID text, so temporary files of anything other than a picture are
        // left alone.
        if (target && core::isUuidString(*target) && isRegularFile(m_imagesURL / name))
            found.push_back(m_imagesURL / name);
    }
    // Taken whatever it is, without the regular-file test used above, so removal must not run
    // while something at this path is still in use.
    if (core::files::exists(m_passwordChangeURL))
        found.push_back(m_passwordChangeURL);
    // Directory listings and sets come in no fixed order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

core::Result<std::size_t> PLeftovers::remove() const {
    return removeEach(find());
}

core::Result<std::size_t> PLeftovers::remove(FileNames& imageFiles) const {
    const auto found = find(imageFiles);
    auto removed = removeEach(found);
    // Runs even when removeEach failed: names whose files are gone leave the caller's set, and
    // those that could not be deleted stay, so the set keeps matching the directory.
    for (const auto& path : found)
        if (path.parent_path() == m_imagesURL && !core::files::exists(path))
            imageFiles.erase(path.filename().string());
    return removed;
}

std::vector<PLeftovers::Path> PLeftovers::findUnnamedPictures(const nlohmann::json& data) const {
    const auto pictures = PImageStore::listFiles(m_imagesURL);
    // Without a listing nothing is reported, so nothing gets deleted on a guess.
    if (!pictures)
        return {};
    return findUnnamedPictures(data, *pictures);
}

// Starts with every UUID-named file as a candidate and crosses off those the data mentions. Data
// that names nothing, such as a null value, leaves them all, so callers must pass the complete
// account data, no older than the listing.
std::vector<PLeftovers::Path> PLeftovers::findUnnamedPictures(const nlohmann::json& data,
                                                              const FileNames& names) const {
    Candidates candidates;
    candidates.reserve(names.size());
    std::deque<std::string> upperCopies; // stable, for the rare name not in upper case
    for (const auto& name : names) {
        if (!core::isUuidString(name))
            continue;
        const bool upperCase =
            std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::islower(c) != 0; });
        // The key views either the listing's own string or the copy in the deque; both must
        // outlive `candidates`.
        const std::string_view view =
            upperCase ? std::string_view(name) : upperCopies.emplace_back(upper(name));
        candidates.emplace(view, name);
    }
    crossOffNamed(data, candidates);
    std::vector<Path> found;
    // The path is built from the name as listed, not from the upper-case key, which may not match
    // the file on disk.
    for (const auto& [uuid, name] : candidates)
        if (isRegularFile(m_imagesURL / std::string(name)))
            found.push_back(m_imagesURL / std::string(name));
    std::sort(found.begin(), found.end());
    return found;
}

core::Result<std::size_t> PLeftovers::removeUnnamedPictures(const nlohmann::json& data) const {
    return removeEach(findUnnamedPictures(data));
}

// A picture written after `names` was listed is not looked at and so cannot be removed here.
core::Result<std::size_t> PLeftovers::removeUnnamedPictures(const nlohmann::json& data,
                                                            const FileNames& names) const {
    return removeEach(findUnnamedPictures(data, names));
}

} // namespace model
