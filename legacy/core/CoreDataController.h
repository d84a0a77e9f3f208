#pragma once

#include "legacy/core/Document.h"
#include "legacy/core/LegacyPasswords.h"
#include "legacy/core/Store.h"
#include "platform/core/Defaults.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/Result.h"
#include "platform/services/CloudContainer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace legacy {

class CoreDataController;

class CoreDataControllerDelegate {
public:
    virtual ~CoreDataControllerDelegate() = default;
    // On the main run loop, after the set of documents changed (a load, a merge).
    virtual void coreDataControllerStoreDidChange(CoreDataController& controller) = 0;
};

// The one way to the older release's documents: loads the local store and, when iCloud is asked
// for and the cloud container is there, the iCloud store on "dorvella.storeLoadQueue", hands out
// the documents in their old order and removes the old store files on "dorvella.storeWrightQueue".
// Nothing here writes to an old file before removeFromDisk().
//
// The merge of the two stores is a read-only union in memory with the outcome of the older
// release's two-way copy: documents are matched by `timestamp`; a document of both stores reads
// with the local values, as `synchronized`; a document of only one store is taken as it is; iCloud
// documents sharing a timestamp that the local store lacks come over once, with the values of the
// last of them. Neither store file is written: the conversion reads the union once and then removes
// both stores, so a written merge would be read once and deleted too.
class CoreDataController final : public std::enable_shared_from_this<CoreDataController> {
public:
    static constexpr const char* kLoadQueueLabel = "dorvella.storeLoadQueue";
    static constexpr const char* kWriteQueueLabel = "dorvella.storeWrightQueue";
    static constexpr std::string_view kErrorDomain{"CoreDataControllerErrorDomain"};
    enum ErrorCode : long { noStore = 1 };

    struct Stores {
        std::unique_ptr<Store> local;
        std::unique_ptr<Store> iCloud;
        // Asked at every load: the container may come and go.
        std::function<bool()> iCloudAvailable;
    };

    // Over the local store of the documents directory and the iCloud store of the container.
    static std::shared_ptr<CoreDataController> create(core::files::Path documentsDirectory,
                                                      LegacyPasswords passwords,
                                                      std::shared_ptr<core::Defaults> defaults,
                                                      services::CloudContainer& container);
    // The same over the program's container.
    static std::shared_ptr<CoreDataController> create(core::files::Path documentsDirectory,
                                                      LegacyPasswords passwords,
                                                      std::shared_ptr<core::Defaults> defaults);
    // Over the given stores; `documentsDirectory` holds "SandboxStores", which the removal takes.
    static std::shared_ptr<CoreDataController> create(core::files::Path documentsDirectory, Stores stores);

    ~CoreDataController();
    CoreDataController(const CoreDataController&) = delete;
    CoreDataController& operator=(const CoreDataController&) = delete;

    // Whether an old store file is there, local or of the container's identity (creates nothing).
    static bool storeExists(const core::files::Path& documentsDirectory, services::CloudContainer& container);
    static bool storeExists(const core::files::Path& documentsDirectory);

    // Sets the iCloud wish at once, then loads on the load queue and returns. `removeDocumentsAfterLoad`
    // is accepted for the callers' sake; every caller passes false and nothing is removed by a load.
    void loadPersistentStoresTryUseiCloud(bool useICloud, bool removeDocumentsAfterLoad);
    // No local store file but an iCloud one, and iCloud available: the local store is made from it.
    bool shouldConvertStores() const;

    // The documents in ascending `position` (the union after a merge); the read's error when the
    // local store did not load, and an error once the stores were removed. Any thread.
    core::Result<std::vector<Document>> fetch() const;
    // What the reads went around (unknown rows, unreadable values, an iCloud store that was asked
    // for and did not open), for the conversion's report.
    std::vector<std::string> problems() const;

    // On the write queue: both stores unloaded and their files removed with their companions, then
    // the whole "SandboxStores" directory. Returns at once; the completion, when given, runs on the
    // main run loop with the first failure (success when everything is gone). The delegate is not
    // told.
    void removeFromDisk(std::function<void(core::Status)> completion = {});

    // The union of two stores' documents, each given in its store's order: local values win, local
    // documents read as synchronized, documents only in the iCloud store are added (one per
    // timestamp, the last one's values). In ascending position, none first; on equal positions the
    // local documents first, then the added ones, each in its store's order.
    static std::vector<Document> mergedDocuments(const std::vector<Document>& local,
                                                 const std::vector<Document>& iCloud);

    bool storageLoaded() const { return m_storageLoaded.load(); }
    bool iCloudLoadEnabled() const { return m_iCloudLoadEnabled.load(); }
    void setICloudLoadEnabled(bool enabled) { m_iCloudLoadEnabled = enabled; }
    bool blockNotifyChanges() const { return m_blockNotifyChanges.load(); }
    void setBlockNotifyChanges(bool block) { m_blockNotifyChanges = block; }
    void setDelegate(std::weak_ptr<CoreDataControllerDelegate> delegate);

    // Waits until the steps queued so far on both queues have run (tests, and the conversion).
    void waitForQueues();
    // The queue the loads run on (a test may hold it busy to keep the load from ending).
    core::SerialQueue& storeLoadQueue() { return m_storeLoadQueue; }

private:
    CoreDataController(core::files::Path documentsDirectory, Stores stores);
    void load();
    // The union of both loaded stores, kept in memory; the caller holds m_mergeLock.
    void mergeStores();
    void notifyDidChange();

    const core::files::Path m_documentsDirectory;
    const std::function<bool()> m_iCloudAvailable;
    // Guards the stores and the union: the merge, the fetch and the removal.
    mutable std::mutex m_mergeLock;
    // Shared with a load in progress, so a removal never deletes a store under it.
    std::shared_ptr<Store> m_localStore;
    std::shared_ptr<Store> m_iCloudStore;
    std::optional<std::vector<Document>> m_merged;
    // Why the local store did not load, for fetch().
    std::optional<core::Error> m_loadError;
    // Why the iCloud store, asked for and there, did not open.
    std::optional<core::Error> m_iCloudLoadError;
    bool m_removed{false};
    std::mutex m_delegateMutex;
    std::weak_ptr<CoreDataControllerDelegate> m_delegate;
    std::atomic<bool> m_storageLoaded{false};
    std::atomic<bool> m_iCloudLoadEnabled{false};
    std::atomic<bool> m_blockNotifyChanges{false};
    // Last, so they are joined before the members their steps use are gone.
    core::SerialQueue m_storeLoadQueue{kLoadQueueLabel};
    core::SerialQueue m_storeWriteQueue{kWriteQueueLabel};
};

} // namespace legacy
