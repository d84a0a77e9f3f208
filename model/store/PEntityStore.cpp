/*
 * Finds and edits the entries of one array inside a shared JSON document, matching them by the uid
 * in their ref. Lookups read the array through entries, which takes missing or misshapen data as
 * no table; insert and restore go through entriesForWriting, which creates the array when needed.
 * Work on a ref starts with findEntryWithRef, which tries a remembered position before searching
 * from the front. update and deleteWithRef are exchange and take with the returned value dropped.
 */
#include "model/store/PEntityStore.h"

#include "model/store/PStoreError.h"

#include <nlohmann/json.hpp>

namespace model {
namespace {

constexpr std::string_view kRef{"ref"};
constexpr std::string_view kObject{"object"};

// The uid of an entry's ref, or null when the entry or its ref is damaged.
const std::string* entryUid(const nlohmann::json& entry) {
    if (!entry.is_object())
        return nullptr;
    const auto ref = entry.find(kRef);
    if (ref == entry.end() || !ref->is_object())
        return nullptr;
    const auto uid = ref->find("uid");
    if (uid == ref->end() || !uid->is_string())
        return nullptr;
    // Points at the string inside the entry, so a search compares uids without copying them; the
    // pointer must not outlive a change to the table.
    return &uid->get_ref<const std::string&>();
}

} // namespace

PEntityStore::PEntityStore(std::string entriesKey, std::shared_ptr<nlohmann::json> data)
    : m_entriesKey(std::move(entriesKey)), m_data(std::move(data)) {}

nlohmann::json* PEntityStore::entries() const {
    if (!m_data || !m_data->is_object())
        return nullptr;
    const auto found = m_data->find(m_entriesKey);
    if (found == m_data->end() || !found->is_array())
        return nullptr;
    return &*found;
}

nlohmann::json& PEntityStore::entriesForWriting() {
    if (!m_data)
        m_data = std::make_shared<nlohmann::json>(nlohmann::json::object());
    // operator[] adds a missing key as null, which is no array, so an absent, null or misshapen
    // value under the key ends as an empty array.
    auto& table = (*m_data)[m_entriesKey];
    if (!table.is_array())
        table = nlohmann::json::array();
    return table;
}

std::optional<std::size_t> PEntityStore::findEntryWithRef(const PRef& ref) const {
    const nlohmann::json* table = entries();
    if (table == nullptr || ref.empty())
        return std::nullopt;
    // The address only tells which table the hints were made for. insert, take and restore do not
    // update them, so the bounds and the uid at the hinted place are checked before it is used.
    if (m_indexedTable == table) {
        const auto hint = m_index.find(ref.uid());
        if (hint != m_index.end() && hint->second < table->size()) {
            const std::string* uid = entryUid((*table)[hint->second]);
            if (uid != nullptr && *uid == ref.uid())
                return hint->second;
        }
    }
    for (std::size_t i = 0; i < table->size(); ++i) {
        const std::string* uid = entryUid((*table)[i]);
        if (uid != nullptr && *uid == ref.uid()) {
            // A table seen for the first time is indexed whole; a known one only learns where this
            // entry went (after a removal moved it), so a run of removals stays linear per lookup.
            if (m_indexedTable == table)
                m_index[ref.uid()] = i;
            else
                rebuildIndex(*table);
            return i;
        }
    }
    return std::nullopt;
}

void PEntityStore::rebuildIndex(const nlohmann::json& table) const {
    m_index.clear();
    m_index.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        if (const std::string* uid = entryUid(table[i]))
            m_index.emplace(*uid, i); // the first of duplicates, as the search finds it
    m_indexedTable = &table;
}

const nlohmann::json* PEntityStore::findEntryObjectWithRef(const PRef& ref) const {
    const auto index = findEntryWithRef(ref);
    if (!index)
        return nullptr;
    const auto& entry = (*entries())[*index];
    const auto object = entry.find(kObject);
    // The result points into the table itself, so a later insert, take or restore can leave it
    // dangling. Unlike in openWithRef, a value that is not a JSON object is returned too.
    return object == entry.end() ? nullptr : &*object;
}

std::size_t PEntityStore::count() const {
    const nlohmann::json* table = entries();
    return table == nullptr ? 0 : table->size();
}

core::Result<nlohmann::json> PEntityStore::openWithRef(const PRef& ref) const {
    const auto index = findEntryWithRef(ref);
    if (!index)
        return PStoreError::unknownRefErrorWithRef(ref);
    const auto& entry = (*entries())[*index];
    const auto object = entry.find(kObject);
    if (object == entry.end() || !object->is_object())
        return core::Error(std::string(PStoreError::kDomain), PStoreError::damagedStore,
                           "The entry with ref " + ref.describe() + " in \"" + m_entriesKey +
                               "\" holds no object");
    return *object;
}

core::Status PEntityStore::insert(nlohmann::json object, const PRef& ref) {
    if (findEntryWithRef(ref))
        return PStoreError::insertDuplicateErrorWithRef(ref);
    nlohmann::json entry = nlohmann::json::object();
    entry[std::string(kRef)] = ref.toDictionary();
    entry[std::string(kObject)] = std::move(object);
    entriesForWriting().push_back(std::move(entry));
    return core::success();
}

core::Status PEntityStore::update(nlohmann::json object, const PRef& ref) {
    auto previous = exchange(std::move(object), ref);
    if (!previous)
        return previous.error();
    return core::success();
}

core::Status PEntityStore::deleteWithRef(const PRef& ref) {
    auto taken = take(ref);
    if (!taken)
        return taken.error();
    return core::success();
}

core::Result<nlohmann::json> PEntityStore::exchange(nlohmann::json object, const PRef& ref) {
    const auto index = findEntryWithRef(ref);
    if (!index)
        return PStoreError::unknownRefErrorWithRef(ref);
    // An entry without an object gains a null one here, so the exchange succeeds and hands back
    // null.
    auto& slot = (*entries())[*index][std::string(kObject)];
    nlohmann::json previous = std::move(slot);
    slot = std::move(object);
    return previous;
}

core::Result<std::pair<std::size_t, nlohmann::json>> PEntityStore::take(const PRef& ref) {
    const auto index = findEntryWithRef(ref);
    if (!index)
        return PStoreError::unknownRefErrorWithRef(ref);
    nlohmann::json& table = *entries();
    nlohmann::json entry = std::move(table[*index]);
    // Later entries move down by one: taking B from A, B, C returns place 1 and leaves C at 1
    // while its hint may still say 2. The next lookup of C finds 2 out of range, searches and
    // corrects the hint.
    table.erase(table.begin() + static_cast<std::ptrdiff_t>(*index));
    return std::make_pair(*index, std::move(entry));
}

void PEntityStore::restore(std::size_t index, nlohmann::json entry) {
    nlohmann::json& table = entriesForWriting();
    // A place fits the table as it was at the take, so several takes are undone in reverse order.
    // A place past the end becomes an append: 5 in a table of 2 entries goes to 2.
    const std::size_t place = std::min(index, table.size());
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(place), std::move(entry));
}

} // namespace model
