#pragma once

#include "model/store/PRef.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace model {

// One table of entities: open, insert, update and delete a dictionary by ref.
class PEntityStoring {
public:
    virtual ~PEntityStoring() = default;
    // A copy of the entry's "object"; unknown ref: code 1 of PStoreErrorDomain.
    virtual core::Result<nlohmann::json> openWithRef(const PRef& ref) const = 0;
    // Appends a new entry; a ref already in the table: code 2, the table unchanged.
    virtual core::Status insert(nlohmann::json object, const PRef& ref) = 0;
    // Replaces the entry's "object" in place; unknown ref: code 1.
    virtual core::Status update(nlohmann::json object, const PRef& ref) = 0;
    // Removes the entry; unknown ref: code 1.
    virtual core::Status deleteWithRef(const PRef& ref) = 0;
};

// A table inside the store's decrypted data: the array of {"ref": {"uid": ...}, "object": {...}}
// entries under `entriesKey`. It keeps no entries of its own; every operation works on the data the
// store currently holds, so it stays valid across reloads. Used on the account queue only.
class PEntityStore final : public PEntityStoring {
public:
    PEntityStore(std::string entriesKey, std::shared_ptr<nlohmann::json> data);

    core::Result<nlohmann::json> openWithRef(const PRef& ref) const override;
    core::Status insert(nlohmann::json object, const PRef& ref) override;
    core::Status update(nlohmann::json object, const PRef& ref) override;
    core::Status deleteWithRef(const PRef& ref) override;

    const std::string& entriesKey() const { return m_entriesKey; }
    const std::shared_ptr<nlohmann::json>& data() const { return m_data; }
    void setData(std::shared_ptr<nlohmann::json> data) { m_data = std::move(data); }

    // The index of the entry with the ref. Entries whose ref cannot be read are skipped, so one
    // damaged entry hides nothing behind it.
    std::optional<std::size_t> findEntryWithRef(const PRef& ref) const;
    // The entry's "object", or null when there is no such entry.
    const nlohmann::json* findEntryObjectWithRef(const PRef& ref) const;
    std::size_t count() const;

    // -- undoable steps for save batches
    // Replaces the entry's "object" and hands back the one it held.
    core::Result<nlohmann::json> exchange(nlohmann::json object, const PRef& ref);
    // Removes the entry and hands back its place and the whole entry.
    core::Result<std::pair<std::size_t, nlohmann::json>> take(const PRef& ref);
    // Puts an entry taken earlier back at its place.
    void restore(std::size_t index, nlohmann::json entry);

private:
    nlohmann::json* entries() const;
    nlohmann::json& entriesForWriting();
    void rebuildIndex(const nlohmann::json& table) const;

    std::string m_entriesKey;
    std::shared_ptr<nlohmann::json> m_data;
    // Where each uid was last seen, so that loading a whole account is not quadratic. Only a hint:
    // a position is trusted after its entry's uid is checked, and a miss still searches the table.
    mutable std::unordered_map<std::string, std::size_t> m_index;
    mutable const nlohmann::json* m_indexedTable{nullptr};
};

} // namespace model
