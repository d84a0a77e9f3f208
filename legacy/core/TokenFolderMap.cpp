/*
 * Keeps a dictionary from token to folder name in one property list laid out like an
 * NSKeyedArchiver archive. A lookup takes the mutex, reads the whole file again through read() and
 * unarchive(), and folderForUbiquityToken() adds a missing entry and writes the whole map back
 * through archive(). No map is held between calls, so the file is the only copy of it. What does
 * not read ends as one "damaged" error, which existingFolder() turns into no answer and
 * folderForUbiquityToken() into a fresh start.
 */
#include "legacy/core/TokenFolderMap.h"

#include "legacy/core/PropertyList.h"
#include "platform/core/FileLimits.h"
#include "platform/core/Uuid.h"

#include <cstdlib>
#include <plist/plist.h>

namespace legacy {
namespace {

core::Error damagedError(const std::string& why) {
    return core::Error(std::string(TokenFolderMap::kErrorDomain), TokenFolderMap::damaged,
                       std::string("the iCloud store folder map ") + TokenFolderMap::kFileName +
                           " is damaged: " + why);
}

// A UID node is a reference: its number is an index into "$objects". A null node is taken too, so
// the result of a dictionary lookup can be passed in unchecked.
std::optional<std::uint64_t> uidOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_UID)
        return std::nullopt;
    std::uint64_t value = 0;
    plist_get_uid_val(node, &value);
    return value;
}

std::optional<std::string> stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    char* text = nullptr;
    // libplist hands out a copy that the caller has to free, so the text goes into a std::string
    // first.
    plist_get_string_val(node, &text);
    std::string value(text ? text : "");
    std::free(text);
    return value;
}

// The text an archived object stands for: a string object, or an NSString-like dictionary
// holding "NS.string".
std::optional<std::string> textAt(plist_t objects, plist_t reference) {
    const auto uid = uidOf(reference);
    // The range is checked on the full 64 bits, before the cast below. Cast first, a UID of
    // 4294967297 would turn into 1 and pick a wrong object instead of being refused.
    if (!uid || *uid >= plist_array_get_size(objects))
        return std::nullopt;
    plist_t object = plist_array_get_item(objects, static_cast<uint32_t>(*uid));
    if (auto text = stringOf(object))
        return text;
    if (plist_get_node_type(object) == PLIST_DICT)
        return stringOf(plist_dict_get_item(object, "NS.string"));
    return std::nullopt;
}

} // namespace

TokenFolderMap::TokenFolderMap(core::files::Path storesDirectory)
    : m_file(std::move(storesDirectory) / kFileName) {}

core::Bytes TokenFolderMap::archive(const Map& map) {
    // NSKeyedArchiver's shape of one dictionary: "$null", the dictionary, its texts, its class.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(root, "$version", plist_new_uint(100000));
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(1));
    plist_dict_set_item(root, "$top", top);

    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t dictionary = plist_new_dict();
    plist_t keys = plist_new_array();
    plist_t values = plist_new_array();
    // UIDs are given out ahead of the objects they point to: 0 is "$null", 1 the dictionary, 2
    // onwards the texts. With two entries the tokens get 2 and 3, the folders 4 and 5, and the
    // class 6.
    std::uint64_t next = 2;
    std::vector<std::string> texts;
    for (const auto& [token, folder] : map) {
        plist_array_append_item(keys, plist_new_uid(next++));
        texts.push_back(token);
    }
    // A second pass over the same unchanged std::map runs in the same order, so value i belongs to
    // key i.
    for (const auto& entry : map) {
        plist_array_append_item(values, plist_new_uid(next++));
        texts.push_back(entry.second);
    }
    plist_dict_set_item(dictionary, "NS.keys", keys);
    plist_dict_set_item(dictionary, "NS.objects", values);
    plist_dict_set_item(dictionary, "$class", plist_new_uid(next));
    plist_array_append_item(objects, dictionary);
    // The append order has to repeat the numbering above: tokens, folders, then the class last. An
    // object put in between would shift every later reference.
    for (const auto& text : texts)
        plist_array_append_item(objects, plist_new_string(text.c_str()));
    plist_t dictionaryClass = plist_new_dict();
    plist_dict_set_item(dictionaryClass, "$classname", plist_new_string("NSMutableDictionary"));
    plist_t classes = plist_new_array();
    for (const char* name : {"NSMutableDictionary", "NSDictionary", "NSObject"})
        plist_array_append_item(classes, plist_new_string(name));
    plist_dict_set_item(dictionaryClass, "$classes", classes);
    plist_array_append_item(objects, dictionaryClass);
    plist_dict_set_item(root, "$objects", objects);
    return PropertyList(root).serialize(PropertyList::Format::binary);
}

// Goes from "$top" to the root object and from there to its key and value arrays, checking each
// node's type before using it. One bad entry refuses the whole map; no partial map is returned.
core::Result<TokenFolderMap::Map> TokenFolderMap::unarchive(core::ByteView bytes) {
    auto list = PropertyList::parse(bytes);
    if (!list)
        return damagedError("not a property list");
    plist_t root = list->root();
    if (plist_get_node_type(root) != PLIST_DICT)
        return damagedError("not a keyed archive");
    plist_t objects = plist_dict_get_item(root, "$objects");
    plist_t top = plist_dict_get_item(root, "$top");
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY || !top ||
        plist_get_node_type(top) != PLIST_DICT)
        return damagedError("no \"$objects\" or \"$top\"");
    const auto rootUid = uidOf(plist_dict_get_item(top, "root"));
    if (!rootUid || *rootUid >= plist_array_get_size(objects))
        return damagedError("no root object");
    plist_t dictionary = plist_array_get_item(objects, static_cast<uint32_t>(*rootUid));
    if (plist_get_node_type(dictionary) != PLIST_DICT)
        return damagedError("the root is not a dictionary");
    plist_t keys = plist_dict_get_item(dictionary, "NS.keys");
    plist_t values = plist_dict_get_item(dictionary, "NS.objects");
    // Keys and values are paired by index, so arrays of different lengths cannot be matched up.
    if (!keys || !values || plist_get_node_type(keys) != PLIST_ARRAY ||
        plist_get_node_type(values) != PLIST_ARRAY ||
        plist_array_get_size(keys) != plist_array_get_size(values))
        return damagedError("the root is not a dictionary");
    Map map;
    for (uint32_t i = 0; i < plist_array_get_size(keys); ++i) {
        const auto token = textAt(objects, plist_array_get_item(keys, i));
        const auto folder = textAt(objects, plist_array_get_item(values, i));
        if (!token || !folder)
            return damagedError("an entry is not text");
        // A folder name is one plain name inside "SandboxStores", never a way out of it.
        if (folder->empty() || *folder == "." || *folder == ".." || folder->find('/') != std::string::npos ||
            folder->find('\0') != std::string::npos)
            return damagedError("the folder \"" + *folder + "\" is not a plain name");
        // If a token occurs twice, the later entry wins.
        map[*token] = *folder;
    }
    return map;
}

// Takes no lock itself: existingFolder() and folderForUbiquityToken() call it while holding
// m_mutex, and a std::mutex must not be locked twice by one thread. A file that exists but cannot
// be read gets the same "damaged" code as a malformed archive.
core::Result<TokenFolderMap::Map> TokenFolderMap::read() const {
    if (!core::files::exists(m_file))
        return Map{};
    auto bytes = core::files::readRegularFile(m_file, core::files::kSettingsFileLimit);
    if (!bytes)
        return damagedError(bytes.error().message);
    return unarchive(core::ByteView(*bytes));
}

// An unknown token and a map that does not read both give nullopt. A damaged file stays where it
// is; only folderForUbiquityToken() moves it.
std::optional<std::string> TokenFolderMap::existingFolder(const std::string& token) const {
    const std::lock_guard lock(m_mutex);
    auto map = read();
    if (!map)
        return std::nullopt;
    const auto found = map->find(token);
    return found == map->end() ? std::nullopt : std::optional<std::string>(found->second);
}

core::Result<std::string> TokenFolderMap::folderForUbiquityToken(const std::string& token) {
    // Held from the read to the write, so two threads asking this object for the same new token
    // get the same folder, and neither overwrites the other's entry.
    const std::lock_guard lock(m_mutex);
    auto map = read();
    if (map) {
        if (const auto found = map->find(token); found != map->end())
            return found->second;
    } else {
        // Kept for whoever can still read it; the new map starts empty.
        const auto aside =
            m_file.parent_path() / (std::string(kFileName) + ".damaged-" + core::makeUuidString());
        // This has to succeed before anything is written, because the write below replaces m_file.
        // If the move fails, the damaged file stays and no folder is given out.
        if (auto moved = core::files::move(m_file, aside); !moved)
            return moved.error();
        m_setAside.push_back(aside);
        map = Map{};
    }
    // The name is returned only once the map holding it is on disk. If a step below fails, the
    // name is dropped and the next call makes another one.
    const std::string folder = core::makeUuidString();
    (*map)[token] = folder;
    if (auto made = core::files::createDirectories(m_file.parent_path()); !made)
        return made.error();
    const auto bytes = archive(*map);
    if (auto written = core::files::writeFileAtomically(m_file, core::ByteView(bytes)); !written)
        return written.error();
    return folder;
}

std::vector<core::files::Path> TokenFolderMap::setAsideFiles() const {
    // The list is copied under the lock, so the caller can walk it while another thread sets a
    // file aside.
    const std::lock_guard lock(m_mutex);
    return m_setAside;
}

} // namespace legacy
