#include "legacy/core/CoreDataController.h"

#include "legacy/core/ICloudStore.h"
#include "legacy/core/LocalStore.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace legacy {
namespace {

core::Error noStoreError() {
    return core::Error(std::string(CoreDataController::kErrorDomain), CoreDataController::noStore,
                       "The older release's store was removed");
}

// SQLite's order of "position": NULL before every number.
bool positionBefore(const Document& a, const Document& b) {
    const auto pa = a.position();
    const auto pb = b.position();
    if (pa.has_value() != pb.has_value())
        return !pa.has_value();
    return pa && *pa < *pb;
}

core::Error iCloudLoadError(const core::Error& error) {
    return core::Error(std::string(CoreDataController::kErrorDomain), CoreDataController::noStore,
                       "the iCloud store did not open: " + error.describe());
}

} // namespace

std::shared_ptr<CoreDataController> CoreDataController::create(core::files::Path documentsDirectory,
                                                               LegacyPasswords passwords,
                                                               std::shared_ptr<core::Defaults> defaults,
                                                               services::CloudContainer& container) {
    Stores stores;
    stores.local = std::make_unique<LocalStore>(documentsDirectory, passwords, defaults);
    stores.iCloud = std::make_unique<ICloudStore>(documentsDirectory, std::move(passwords),
                                                  std::move(defaults), container);
    stores.iCloudAvailable = [&container] { return ICloudStore::iCloudAvailable(container); };
    return create(std::move(documentsDirectory), std::move(stores));
}

std::shared_ptr<CoreDataController> CoreDataController::create(core::files::Path documentsDirectory,
                                                               LegacyPasswords passwords,
                                                               std::shared_ptr<core::Defaults> defaults) {
    return create(std::move(documentsDirectory), std::move(passwords), std::move(defaults),
                  services::CloudContainer::shared());
}

std::shared_ptr<CoreDataController> CoreDataController::create(core::files::Path documentsDirectory,
                                                               Stores stores) {
    return std::shared_ptr<CoreDataController>(
        new CoreDataController(std::move(documentsDirectory), std::move(stores)));
}

CoreDataController::CoreDataController(core::files::Path documentsDirectory, Stores stores)
    : m_documentsDirectory(std::move(documentsDirectory)),
      m_iCloudAvailable(stores.iCloudAvailable ? std::move(stores.iCloudAvailable)
                                               : std::function<bool()>([] { return false; })),
      m_localStore(std::move(stores.local)), m_iCloudStore(std::move(stores.iCloud)) {}

CoreDataController::~CoreDataController() {
    // The queues run what was submitted before they join; do it while every member is alive.
    m_storeLoadQueue.drain();
    m_storeWriteQueue.drain();
}

bool CoreDataController::storeExists(const core::files::Path& documentsDirectory,
                                     services::CloudContainer& container) {
    return LocalStore(documentsDirectory, LegacyPasswords(), nullptr).existsOnDisk() ||
           ICloudStore(documentsDirectory, LegacyPasswords(), nullptr, container).existsOnDisk();
}

bool CoreDataController::storeExists(const core::files::Path& documentsDirectory) {
    return storeExists(documentsDirectory, services::CloudContainer::shared());
}

void CoreDataController::setDelegate(std::weak_ptr<CoreDataControllerDelegate> delegate) {
    const std::lock_guard lock(m_delegateMutex);
    m_delegate = std::move(delegate);
}

void CoreDataController::loadPersistentStoresTryUseiCloud(bool useICloud, bool /*removeDocumentsAfterLoad*/) {
    m_iCloudLoadEnabled = useICloud;
    m_storeLoadQueue.async([this] { load(); });
}

bool CoreDataController::shouldConvertStores() const {
    const std::lock_guard lock(m_mergeLock);
    if (!m_localStore || !m_iCloudStore)
        return false;
    return m_localStore->state() == Store::State::notLoaded && !m_localStore->existsOnDisk() &&
           m_iCloudStore->existsOnDisk() && m_iCloudAvailable();
}

void CoreDataController::load() {
    // The stores are only dropped by the removal, which takes the lock; a load after it finds none,
    // and one before it keeps its stores alive until it is done.
    std::shared_ptr<Store> local;
    std::shared_ptr<Store> iCloud;
    {
        const std::lock_guard lock(m_mergeLock);
        if (m_removed)
            return;
        local = m_localStore;
        iCloud = m_iCloudStore;
    }
    if (shouldConvertStores()) {
        // No local file: the iCloud documents become the local ones (in memory). When they do not
        // open there are no documents, and the report says why.
        auto loaded = iCloud->loadWithError();
        {
            const std::lock_guard lock(m_mergeLock);
            m_merged = std::vector<Document>();
            if (!loaded)
                m_iCloudLoadError = iCloudLoadError(loaded.error());
            else if (auto documents = iCloud->fetchWithPositionOrder())
                m_merged = mergedDocuments({}, *documents);
        }
        m_storageLoaded = true;
        notifyDidChange();
        return;
    }
    // One notice, once the iCloud store (when asked for) is merged too: a list filled at the local
    // load alone would hand a conversion none of the documents only iCloud has.
    bool changed = false;
    if (local->state() != Store::State::loaded) {
        if (auto loaded = local->loadWithError(); !loaded) {
            const std::lock_guard lock(m_mergeLock);
            m_loadError = loaded.error();
        }
        changed = true;
    }
    if (iCloud->state() == Store::State::notLoaded && m_iCloudLoadEnabled && m_iCloudAvailable()) {
        // A store of this identity that is there and does not open is reported; one that was
        // never made is not.
        const bool there = iCloud->existsOnDisk();
        if (auto loaded = iCloud->loadWithError(); !loaded && there) {
            const std::lock_guard lock(m_mergeLock);
            m_iCloudLoadError = iCloudLoadError(loaded.error());
        }
        if (iCloud->state() == Store::State::loaded) {
            const std::lock_guard lock(m_mergeLock);
            if (m_iCloudLoadEnabled) {
                mergeStores();
                changed = true;
            } else {
                iCloud->unload();
            }
        }
    } else if (iCloud->state() == Store::State::loaded && !m_iCloudLoadEnabled) {
        const std::lock_guard lock(m_mergeLock);
        iCloud->unload();
        m_merged.reset();
    }
    // Also after a failed load: the caller stops waiting and meets the error in fetch().
    m_storageLoaded = true;
    if (changed)
        notifyDidChange();
}

void CoreDataController::mergeStores() {
    if (!m_localStore || !m_iCloudStore)
        return;
    auto local = m_localStore->fetchWithPositionOrder();
    auto iCloud = m_iCloudStore->fetchWithPositionOrder();
    // A store that cannot be read contributes nothing; the local read's error still shows in fetch().
    if (!local)
        return;
    m_merged = mergedDocuments(*local, iCloud ? *iCloud : std::vector<Document>());
}

std::vector<Document> CoreDataController::mergedDocuments(const std::vector<Document>& local,
                                                          const std::vector<Document>& iCloud) {
    std::vector<Document> merged;
    merged.reserve(local.size() + iCloud.size());
    std::set<std::int64_t> localTimestamps;
    for (const auto& document : local) {
        merged.push_back(document);
        merged.back().setValue("synchronized", LegacyValue(std::int64_t{1}));
        if (const auto timestamp = document.timestamp())
            localTimestamps.insert(*timestamp);
    }
    // The copy into the local store found an earlier copy of the same timestamp and wrote the later
    // values over it: one document per timestamp, in the place of the first.
    std::map<std::int64_t, std::size_t> added;
    for (const auto& document : iCloud) {
        const auto timestamp = document.timestamp();
        if (timestamp && localTimestamps.contains(*timestamp))
            continue; // the local values win
        if (timestamp) {
            if (const auto earlier = added.find(*timestamp); earlier != added.end()) {
                merged[earlier->second] = document;
                continue;
            }
            added[*timestamp] = merged.size();
        }
        merged.push_back(document);
    }
    std::stable_sort(merged.begin(), merged.end(), positionBefore);
    return merged;
}

core::Result<std::vector<Document>> CoreDataController::fetch() const {
    const std::lock_guard lock(m_mergeLock);
    if (m_removed || !m_localStore)
        return noStoreError();
    if (m_merged)
        return *m_merged;
    if (m_loadError && m_localStore->state() != Store::State::loaded)
        return *m_loadError;
    return m_localStore->fetchWithPositionOrder();
}

std::vector<std::string> CoreDataController::problems() const {
    const std::lock_guard lock(m_mergeLock);
    std::vector<std::string> problems;
    for (const Store* store : {m_localStore.get(), m_iCloudStore.get()})
        if (store) {
            auto more = store->problems();
            problems.insert(problems.end(), more.begin(), more.end());
        }
    if (m_iCloudLoadError)
        problems.push_back(m_iCloudLoadError->message);
    return problems;
}

void CoreDataController::removeFromDisk(std::function<void(core::Status)> completion) {
    m_storeWriteQueue.async([this, completion = std::move(completion)] {
        // A load under way ends first: the files are not taken from under its read.
        m_storeLoadQueue.drain();
        m_blockNotifyChanges = true;
        core::Status status;
        {
            const std::lock_guard lock(m_mergeLock);
            for (auto* store : {&m_localStore, &m_iCloudStore}) {
                if (!*store)
                    continue;
                if (auto removed = (*store)->removeFromDisk(); !removed && status)
                    status = removed;
                store->reset();
            }
            m_merged.reset();
            m_removed = true;
            const auto sandbox = Store::applicationSandboxStoresDirectory(m_documentsDirectory);
            if (core::files::exists(sandbox))
                if (auto removed = core::files::removeAll(sandbox); !removed && status)
                    status = removed;
            m_blockNotifyChanges = false;
        }
        if (completion)
            core::RunLoop::main().post([completion, status] { completion(status); });
    });
}

void CoreDataController::notifyDidChange() {
    core::RunLoop::main().post([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self || self->m_blockNotifyChanges)
            return;
        std::shared_ptr<CoreDataControllerDelegate> delegate;
        {
            const std::lock_guard lock(self->m_delegateMutex);
            delegate = self->m_delegate.lock();
        }
        if (delegate)
            delegate->coreDataControllerStoreDidChange(*self);
    });
}

void CoreDataController::waitForQueues() {
    m_storeLoadQueue.drain();
    m_storeWriteQueue.drain();
}

} // namespace legacy
