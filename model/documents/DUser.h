#pragma once

#include "model/documents/DFolder.h"
#include "model/store/DObject.h"
#include "model/store/PStore.h"

#include <memory>
#include <string_view>
#include <vector>

namespace model {

// The account's single user, stored under the fixed user ref in the table "users" as "folders",
// the refs of its folders in order. It owns its folders: one taken out of the list is removed, with
// its documents, by the next save that goes through.
class DUser final : public DObject {
public:
    DUser() = default;

    const std::vector<std::shared_ptr<DFolder>>& folders() const { return m_folders; }
    void setFolders(std::vector<std::shared_ptr<DFolder>> folders);

    std::string_view entityName() const override { return PStore::kUsers; }
    std::vector<std::shared_ptr<DObject>> ownedObjects() const override;

protected:
    // A user without a stored folder list does not load (the account cannot be opened); folders
    // that do not load are left out and kept for the next save.
    core::Status loadWithDictionary(const Json* dictionary,
                                    const std::shared_ptr<DContext>& context) override;
    core::Result<bool> saveWithRef(const PRef& ref, Json& dictionary, DSaveBatch& batch) override;

private:
    std::vector<std::shared_ptr<DFolder>> m_folders;
    StoredExtras m_storedExtras;
};

} // namespace model
