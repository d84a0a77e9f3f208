/*
 * Watches the items of a cloud container and turns notices of the metadata query into an update
 * call and two progress reports. A notice enters at processQueryResults, moves to the operation
 * queue when one is set, and ends in processQueryUpdate, which takes one filtered snapshot, asks
 * for downloads, calls the update block and then runs followProgress for downloads and for
 * uploads. Settings, blocks and followed items share m_mutex, which is not held while an update or
 * progress block runs. The registry has a mutex of its own and keeps a strong reference to a query
 * from newQuery until disposeQuery.
 */
#include "model/backup/ZFUbiquityMetadataQuery.h"

#include "platform/core/RunLoop.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace model {

namespace metadataItem {

std::string name(const services::CloudItem& item) {
    return item.name.value_or(std::string{});
}
std::int64_t sizeInBytes(const services::CloudItem& item) {
    return item.size.value_or(0);
}
std::filesystem::path url(const services::CloudItem& item) {
    return item.url;
}
bool isUbiquitous(const services::CloudItem& item) {
    return item.isUbiquitous.value_or(false);
}
bool isUbiquitousItemDownloaded(const services::CloudItem& item) {
    return item.isDownloaded.value_or(false);
}
bool isUbiquitousItemUploaded(const services::CloudItem& item) {
    return item.isUploaded.value_or(false);
}
bool isUbiquitousItemDownloading(const services::CloudItem& item) {
    return item.isDownloading.value_or(false);
}

// An item with neither the flag nor the percentage counts as 0, so it holds the progress back
// instead of passing for complete.
double ubiquitousPercentDownloaded(const services::CloudItem& item) {
    return isUbiquitousItemDownloaded(item) ? 100.0 : item.percentDownloaded.value_or(0.0);
}

double ubiquitousPercentUploaded(const services::CloudItem& item) {
    return isUbiquitousItemUploaded(item) ? 100.0 : item.percentUploaded.value_or(0.0);
}

} // namespace metadataItem

namespace {

// The queries that run; created with the first and dropped with the last.
std::mutex registryMutex;
std::unique_ptr<std::vector<std::shared_ptr<ZFUbiquityMetadataQuery>>> registry;

} // namespace

std::shared_ptr<ZFUbiquityMetadataQuery>
ZFUbiquityMetadataQuery::newQuery(services::CloudContainer& container) {
    // The query must be owned by a shared_ptr: weak_from_this() in startQuery and
    // processQueryResults gives an empty pointer otherwise, and notices would do nothing.
    auto query = std::make_shared<ZFUbiquityMetadataQuery>(container);
    std::lock_guard lock(registryMutex);
    if (!registry)
        registry = std::make_unique<std::vector<std::shared_ptr<ZFUbiquityMetadataQuery>>>();
    registry->push_back(query);
    return query;
}

// Erasing drops only the registry's reference; the object lives on while the caller or a running
// pass holds it. A query that is no longer registered is still stopped.
void ZFUbiquityMetadataQuery::disposeQuery(const std::shared_ptr<ZFUbiquityMetadataQuery>& query) {
    if (!query)
        return;
    {
        std::lock_guard lock(registryMutex);
        if (registry) {
            const auto it = std::find(registry->begin(), registry->end(), query);
            if (it != registry->end())
                registry->erase(it);
            if (registry->empty())
                registry.reset();
        }
    }
    // Stopped outside the lock: the blocks it lets go may hold owners that dispose of queries too.
    query->stopQuery();
}

bool ZFUbiquityMetadataQuery::registryExists() {
    std::lock_guard lock(registryMutex);
    return registry != nullptr;
}

std::size_t ZFUbiquityMetadataQuery::liveQueryCount() {
    std::lock_guard lock(registryMutex);
    return registry ? registry->size() : 0;
}

ZFUbiquityMetadataQuery::ZFUbiquityMetadataQuery(services::CloudContainer& container)
    : m_container(container), m_query(services::MetadataQuery::create(container)) {}

// By now no weak pointer to the query can be locked, so a late notice or a task still queued does
// nothing.
ZFUbiquityMetadataQuery::~ZFUbiquityMetadataQuery() {
    if (m_query->isStarted())
        stopQuery();
}

// Scopes and path prefix are kept by the wrapped query alone, so these four methods do not take
// m_mutex.
void ZFUbiquityMetadataQuery::setSearchScopes(std::vector<std::string> scopes) {
    m_query->setSearchScopes(std::move(scopes));
}
std::vector<std::string> ZFUbiquityMetadataQuery::searchScopes() const {
    return m_query->searchScopes();
}
void ZFUbiquityMetadataQuery::setPathPrefix(std::optional<std::string> prefix) {
    m_query->setPathPrefix(std::move(prefix));
}
std::optional<std::string> ZFUbiquityMetadataQuery::pathPrefix() const {
    return m_query->pathPrefix();
}

// Read again at each notice: a new queue counts from the next notice on, while tasks already
// handed over stay on the old one.
void ZFUbiquityMetadataQuery::setOperationQueue(std::shared_ptr<core::SerialQueue> queue) {
    std::lock_guard lock(m_mutex);
    m_operationQueue = std::move(queue);
}

std::shared_ptr<core::SerialQueue> ZFUbiquityMetadataQuery::operationQueue() const {
    std::lock_guard lock(m_mutex);
    return m_operationQueue;
}

// Read for each item during a pass, so a change can take effect in the middle of one.
void ZFUbiquityMetadataQuery::setStartDownloadItems(bool start) {
    std::lock_guard lock(m_mutex);
    m_startDownloadItems = start;
}

bool ZFUbiquityMetadataQuery::startDownloadItems() const {
    std::lock_guard lock(m_mutex);
    return m_startDownloadItems;
}

// Holds back the update block only; progress is still reported while items are missing.
void ZFUbiquityMetadataQuery::setWaitForAllItemsDownloaded(bool wait) {
    std::lock_guard lock(m_mutex);
    m_waitForAllItemsDownloaded = wait;
}

bool ZFUbiquityMetadataQuery::waitForAllItemsDownloaded() const {
    std::lock_guard lock(m_mutex);
    return m_waitForAllItemsDownloaded;
}

// An empty function removes the filter, and results() then returns everything found.
void ZFUbiquityMetadataQuery::setItemFilter(ItemFilter filter) {
    std::lock_guard lock(m_mutex);
    m_itemFilter = std::move(filter);
}

// A second call replaces the blocks and the observations, so one notice does not lead to two
// passes.
void ZFUbiquityMetadataQuery::startQuery(UpdateBlock update, ProgressBlock downloadProgress,
                                         ProgressBlock uploadProgress) {
    auto& center = core::NotificationCenter::defaultCenter();
    // The capture is weak because the query owns the observations: a strong one would keep the
    // query alive for as long as it listens.
    const auto handler = [weak = weak_from_this()](const core::Notification&) {
        if (const auto self = weak.lock())
            self->processQueryResults();
    };
    std::lock_guard lock(m_mutex);
    m_updateBlock = std::move(update);
    m_downloadProgressBlock = std::move(downloadProgress);
    m_uploadProgressBlock = std::move(uploadProgress);
    // No sender filter: any query's notice makes this one look at its own results.
    m_observations.clear();
    m_observations.emplace_back(
        center,
        center.addObserver(this, services::MetadataQuery::kDidFinishGatheringNotification, nullptr, handler));
    m_observations.emplace_back(
        center, center.addObserver(this, services::MetadataQuery::kDidUpdateNotification, nullptr, handler));
    // Started last, when blocks and observers are in place, so the first gathering notice finds
    // them.
    m_query->start();
}

void ZFUbiquityMetadataQuery::stopQuery() {
    m_query->stop();
    std::vector<core::ScopedObservation> observations;
    UpdateBlock update;
    ProgressBlock download;
    ProgressBlock upload;
    {
        std::lock_guard lock(m_mutex);
        observations = std::move(m_observations);
        m_observations.clear();
        update = std::move(m_updateBlock);
        download = std::move(m_downloadProgressBlock);
        upload = std::move(m_uploadProgressBlock);
        // A moved-from std::function is in an unspecified state, so the members are set to null:
        // processQueryUpdate and followProgress test them to see whether there is still someone to
        // call.
        m_updateBlock = nullptr;
        m_downloadProgressBlock = nullptr;
        m_uploadProgressBlock = nullptr;
    }
    // The blocks and observations end here, outside the lock: a block may hold the last
    // reference to its owner.
}

void ZFUbiquityMetadataQuery::processQueryResults() {
    const auto queue = operationQueue();
    if (!queue) {
        processQueryUpdate();
        return;
    }
    // A task that waits on the queue does not keep a disposed query alive; once it runs, self
    // holds the query until the pass ends.
    queue->async([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->processQueryUpdate();
    });
}

void ZFUbiquityMetadataQuery::processQueryUpdate() {
    // Another query's notice can come before this one's gathering: its results then are none yet,
    // not an empty container (a restore would answer "no backup", a backup "folder removed").
    if (!m_query->hasGathered())
        return;
    // Paired with enableUpdates() at the end of the pass. A return added between the two would
    // leave updates off.
    m_query->disableUpdates();
    const auto current = results();
    bool allDownloaded = true;
    // The loop does not stop at the first missing item, since the ones after it still have to be
    // asked for.
    for (const auto& item : current) {
        const bool downloaded = metadataItem::isUbiquitousItemDownloaded(item);
        (void)startDownloadingItemIfNeeded(item);
        if (!downloaded)
            allDownloaded = false;
    }

    // Copied under the lock and called without it: the block may dispose of this query, and
    // stopQuery locks the same non-recursive mutex. The copy also keeps the function alive when
    // the member is released during the call.
    UpdateBlock update;
    bool wait = false;
    {
        std::lock_guard lock(m_mutex);
        update = m_updateBlock;
        wait = m_waitForAllItemsDownloaded;
    }
    // An empty result counts as all downloaded, so even with the wait on, an empty container is
    // reported as an empty list.
    if (update && (!wait || allDownloaded))
        update(current);

    Items notDownloaded;
    Items notUploaded;
    // Both lists come from the snapshot the update block saw; one item can be in both.
    for (const auto& item : current) {
        if (!metadataItem::isUbiquitousItemDownloaded(item))
            notDownloaded.push_back(item);
        if (!metadataItem::isUbiquitousItemUploaded(item))
            notUploaded.push_back(item);
    }
    followProgress(&ZFUbiquityMetadataQuery::m_downloadObservedItems, current, notDownloaded,
                   &ZFUbiquityMetadataQuery::m_downloadProgressBlock,
                   metadataItem::ubiquitousPercentDownloaded);
    followProgress(&ZFUbiquityMetadataQuery::m_uploadObservedItems, current, notUploaded,
                   &ZFUbiquityMetadataQuery::m_uploadProgressBlock, metadataItem::ubiquitousPercentUploaded);
    m_query->enableUpdates();
}

// One routine serves both directions, so the list and the block come as pointers to members and
// are read under the lock. Finished items stay in the list while others are pending, which keeps
// the progress from falling back: of two 100-byte files, one done and one at 50 percent, it
// reports 150 / 200 = 0.75, where the pending file alone would give 0.5.
void ZFUbiquityMetadataQuery::followProgress(Items ZFUbiquityMetadataQuery::*observed, const Items& current,
                                             const Items& pending,
                                             ProgressBlock ZFUbiquityMetadataQuery::*block,
                                             const PercentBlock& percent) {
    ProgressBlock report;
    float progress = 0;
    {
        std::lock_guard lock(m_mutex);
        report = this->*block;
        if (!report)
            return; // released by a disposal in the update block
        auto& list = this->*observed;
        // The observed items are snapshots: take their newest state where the results still hold
        // them. Indexed by path, so a backup of thousands of pictures costs one pass per update.
        std::unordered_map<std::string, const services::CloudItem*> byPath;
        // The map points into current, which must stay unchanged while the map is in use.
        byPath.reserve(current.size());
        for (const auto& item : current)
            byPath.emplace(item.url.native(), &item);
        std::unordered_set<std::string> followedPaths;
        followedPaths.reserve(list.size() + pending.size());
        // A followed item that has left the results keeps its last known state and goes on
        // counting.
        for (auto& followed : list) {
            if (const auto fresh = byPath.find(followed.url.native()); fresh != byPath.end())
                followed = *fresh->second;
            followedPaths.insert(followed.url.native());
        }
        for (const auto& item : pending) {
            // The insert fails for a path already followed, so an item is not counted twice.
            if (followedPaths.insert(item.url.native()).second)
                list.push_back(item);
        }
        // Nothing is pending and nothing was followed before, so there is no report.
        if (list.empty())
            return;
        // Worked out before the list is emptied, so the last report covers the whole batch; items
        // that turn up later begin a new one.
        progress = calculateProgressWithItemPercentBlock(percent, list);
        if (pending.empty())
            list.clear();
    }
    // Called without the lock, because this block too may stop or dispose of the query.
    report(progress);
}

// True only when a request was made and accepted. An item already on its way is passed over, so
// further notices do not request it again.
bool ZFUbiquityMetadataQuery::startDownloadingItemIfNeeded(const services::CloudItem& item) {
    if (!startDownloadItems() || metadataItem::isUbiquitousItemDownloaded(item) ||
        metadataItem::isUbiquitousItemDownloading(item))
        return false;
    // A failure is tried again at the next notice.
    return m_container.startDownloadingUbiquitousItem(metadataItem::url(item)).ok();
}

ZFUbiquityMetadataQuery::Items ZFUbiquityMetadataQuery::results() const {
    auto found = m_query->results();
    // The filter is foreign code, so it is copied and run without the lock; it may call the
    // getters of this query.
    ItemFilter filter;
    {
        std::lock_guard lock(m_mutex);
        filter = m_itemFilter;
    }
    if (filter)
        std::erase_if(found, [&](const auto& item) { return !filter(item); });
    return found;
}

ZFUbiquityMetadataQuery::Items ZFUbiquityMetadataQuery::notDownloadedItems() const {
    Items found;
    for (const auto& item : results())
        if (!metadataItem::isUbiquitousItemDownloaded(item))
            found.push_back(item);
    return found;
}

ZFUbiquityMetadataQuery::Items ZFUbiquityMetadataQuery::notUploadedItems() const {
    Items found;
    for (const auto& item : results())
        if (!metadataItem::isUbiquitousItemUploaded(item))
            found.push_back(item);
    return found;
}

// Covers the followed items, not the current results: it is 0 before any are followed and again
// once a finished batch has been emptied.
float ZFUbiquityMetadataQuery::calculateDownloadProgress() const {
    std::lock_guard lock(m_mutex);
    return calculateProgressWithItemPercentBlock(metadataItem::ubiquitousPercentDownloaded,
                                                 m_downloadObservedItems);
}

float ZFUbiquityMetadataQuery::calculateUploadProgress() const {
    std::lock_guard lock(m_mutex);
    return calculateProgressWithItemPercentBlock(metadataItem::ubiquitousPercentUploaded,
                                                 m_uploadObservedItems);
}

float ZFUbiquityMetadataQuery::calculateProgressWithItemPercentBlock(const PercentBlock& percent,
                                                                     const Items& items) {
    std::int64_t total = 0;
    double running = 0;
    bool allComplete = true;
    for (const auto& item : items) {
        const auto size = metadataItem::sizeInBytes(item);
        const double itemPercent = percent(item);
        allComplete = allComplete && itemPercent >= 100.0;
        total += size;
        // The running sum is cut before the next item is added and once more at the end. Two items
        // of 3 bytes at 50 percent give 1.5, then 1 + 1.5 = 2.5, then 2, so the result is 2 / 6
        // and not 3 / 6.
        running = static_cast<double>(static_cast<std::int64_t>(running)) +
                  static_cast<double>(size) * itemPercent / 100.0;
    }
    // Keeps the division from a zero total. The test for an empty list is needed because
    // allComplete starts as true.
    if (total <= 0)
        return allComplete && !items.empty() ? 1.0f : 0.0f;
    const auto done = static_cast<std::int64_t>(running);
    return static_cast<float>(static_cast<double>(done) / static_cast<double>(total));
}

} // namespace model
