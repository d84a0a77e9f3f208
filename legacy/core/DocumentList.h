#pragma once

#include "legacy/core/CoreDataController.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace legacy {

class DocumentList;

class DocumentListDelegate {
public:
    virtual ~DocumentListDelegate() = default;
    // On the main run loop, after the documents were fetched anew.
    virtual void documentListDidChange(DocumentList& list) = 0;
};

// The old documents in their old order, following the store controller's change notices. The
// documents are kept under a lock: a reader on another thread takes one whole snapshot while a
// notice may refill the list on the main thread.
class DocumentList final : public CoreDataControllerDelegate,
                           public std::enable_shared_from_this<DocumentList> {
public:
    // Keeps the controller and becomes its delegate.
    static std::shared_ptr<DocumentList> create(std::shared_ptr<CoreDataController> controller);

    static bool dataExists(const core::files::Path& documentsDirectory) {
        return CoreDataController::storeExists(documentsDirectory);
    }

    void loadTryUseiCloud(bool useICloud, bool removeAll);
    bool storageLoaded() const { return m_controller->storageLoaded(); }

    // A snapshot of the documents in ascending position, fetched first when there are none yet;
    // the fetch's error when the old store cannot be read.
    core::Result<std::vector<Document>> all();
    // Fetches the documents anew from the controller.
    core::Status fetchAllDocuments();

    // The controller's removal; the list is empty afterwards. The completion runs on the main loop.
    void removeFromDisk(std::function<void(core::Status)> completion = {});

    void coreDataControllerStoreDidChange(CoreDataController& controller) override;

    void setDelegate(std::weak_ptr<DocumentListDelegate> delegate);
    const std::shared_ptr<CoreDataController>& coreDataController() const { return m_controller; }

private:
    explicit DocumentList(std::shared_ptr<CoreDataController> controller);

    const std::shared_ptr<CoreDataController> m_controller;
    mutable std::mutex m_mutex;
    std::optional<std::vector<Document>> m_documents;
    std::weak_ptr<DocumentListDelegate> m_delegate;
};

} // namespace legacy
