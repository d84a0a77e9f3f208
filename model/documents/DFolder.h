#pragma once

#include "model/documents/DDocument.h"
#include "model/documents/DImage.h"
#include "model/documents/StoredField.h"
#include "model/store/DObject.h"
#include "model/store/PProtocol.h"
#include "model/store/PStore.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace model {

// A named folder of documents in display order, with an optional picture. A new account has one,
// the default folder. Stored in the table "folders" as "name", "annotation", "image" (the picture's
// ref) and "documents" (the refs in order).
//
// The folder owns its documents: a document taken out of it, or a stored picture replaced, is
// removed by the next save of the folder that goes through, with its scans and photographs.
class DFolder final : public DObject {
public:
    static constexpr std::string_view kErrorDomain{"DFolderErrorDomain"};
    enum ErrorCode : long { indexOutOfRange = 1 };

    DFolder() = default;

    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> value) { m_name = std::move(value); }
    const std::optional<std::string>& annotation() const { return m_annotation; }
    void setAnnotation(std::optional<std::string> value) { m_annotation = std::move(value); }

    const std::shared_ptr<DImage>& image() const { return m_image; }
    // A new picture (none clears it); a stored one it replaces is removed by the next save.
    void setImage(DImage::Picture picture);

    const std::vector<std::shared_ptr<DDocument>>& documents() const { return m_documents; }
    // Appends, in the given order: a new document shows last.
    void addDocuments(const std::vector<std::shared_ptr<DDocument>>& documents);
    // Takes the documents out; those that were in the folder are removed by the next save.
    void deleteDocuments(const std::vector<std::shared_ptr<DDocument>>& documents);
    // Moves the document at `from` to `to`, an index of the list without it. Both must lie within
    // the list; otherwise the list stays as it is and the answer is an error.
    core::Status reorderDocumentWithIndexes(std::size_t from, std::size_t to);

    std::string_view entityName() const override { return PStore::kFolders; }
    std::vector<std::shared_ptr<DObject>> ownedObjects() const override;

protected:
    core::Status loadWithDictionary(const Json* dictionary,
                                    const std::shared_ptr<DContext>& context) override;
    core::Result<bool> saveWithRef(const PRef& ref, Json& dictionary, DSaveBatch& batch) override;

private:
    friend struct StoredAccess;
    static constexpr auto storedFields() {
        return std::tuple{
            storedField(PKey::name, &DFolder::m_name),
            storedField(PKey::annotation, &DFolder::m_annotation),
        };
    }

    std::shared_ptr<DImage> m_image;
    std::optional<std::string> m_name;
    std::optional<std::string> m_annotation;
    std::vector<std::shared_ptr<DDocument>> m_documents;
    StoredExtras m_storedExtras;
};

} // namespace model
