#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/core/Queues.h"
#include "platform/services/CloudContainer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace model {

// The reads of one container item that the backups use; a missing attribute reads as 0, no or
// empty.
namespace metadataItem {
std::string name(const services::CloudItem& item);
std::int64_t sizeInBytes(const services::CloudItem& item);
std::filesystem::path url(const services::CloudItem& item);
bool isUbiquitous(const services::CloudItem& item);
bool isUbiquitousItemDownloaded(const services::CloudItem& item);
bool isUbiquitousItemUploaded(const services::CloudItem& item);
bool isUbiquitousItemDownloading(const services::CloudItem& item);
// Exactly 100 once the item is downloaded (resp. uploaded), whatever the attribute says.
double ubiquitousPercentDownloaded(const services::CloudItem& item);
double ubiquitousPercentUploaded(const services::CloudItem& item);
} // namespace metadataItem

// One metadata query over the container, with what the backups need on top: it can ask for every
// item that is not on the device, hold the update block back until all are downloaded, and turn
// the items' upload and download percentages into one size-weighted progress value. Results are
// processed on the operation queue when one is set (else on the main thread, where the notices
// come). Queries are made with newQuery() and stay alive in a process-wide registry until
// disposeQuery().
class ZFUbiquityMetadataQuery final : public std::enable_shared_from_this<ZFUbiquityMetadataQuery> {
public:
    using Items = std::vector<services::CloudItem>;
    using UpdateBlock = std::function<void(const Items& results)>;
    using ProgressBlock = std::function<void(float progress)>;
    using PercentBlock = std::function<double(const services::CloudItem&)>;
    using ItemFilter = std::function<bool(const services::CloudItem&)>;

    static std::shared_ptr<ZFUbiquityMetadataQuery>
    newQuery(services::CloudContainer& container = services::CloudContainer::shared());
    // Unregisters and stops the query; the registry goes when its last query does.
    static void disposeQuery(const std::shared_ptr<ZFUbiquityMetadataQuery>& query);
    // -- the registry, for tests
    static bool registryExists();
    static std::size_t liveQueryCount();

    explicit ZFUbiquityMetadataQuery(services::CloudContainer& container);
    ~ZFUbiquityMetadataQuery();
    ZFUbiquityMetadataQuery(const ZFUbiquityMetadataQuery&) = delete;
    ZFUbiquityMetadataQuery& operator=(const ZFUbiquityMetadataQuery&) = delete;

    void setSearchScopes(std::vector<std::string> scopes);
    std::vector<std::string> searchScopes() const;
    // The predicate "path begins with".
    void setPathPrefix(std::optional<std::string> prefix);
    std::optional<std::string> pathPrefix() const;
    void setOperationQueue(std::shared_ptr<core::SerialQueue> queue);
    std::shared_ptr<core::SerialQueue> operationQueue() const;
    void setStartDownloadItems(bool start);
    bool startDownloadItems() const;
    void setWaitForAllItemsDownloaded(bool wait);
    bool waitForAllItemsDownloaded() const;
    // Only the items the filter keeps are results: the others are never downloaded, waited for or
    // counted in the progress (what a restore does not take, in a folder anyone may write into).
    void setItemFilter(ItemFilter filter);

    // Keeps the blocks, listens to every query's gathering and update notices, and starts the
    // wrapped query from the next turn of the main loop.
    void startQuery(UpdateBlock update, ProgressBlock downloadProgress, ProgressBlock uploadProgress);
    // Stops the wrapped query, stops listening and lets the blocks go.
    void stopQuery();

    // On a notice: onto the operation queue, or at once without one.
    void processQueryResults();
    void processQueryUpdate();
    bool startDownloadingItemIfNeeded(const services::CloudItem& item);

    Items results() const;
    Items notDownloadedItems() const;
    Items notUploadedItems() const;
    bool downloadInProgress() const { return !notDownloadedItems().empty(); }
    bool uploadInProgress() const { return !notUploadedItems().empty(); }
    float calculateDownloadProgress() const;
    float calculateUploadProgress() const;
    // Each item adds its size times its percentage over 100, cut to a whole byte; the sum over the
    // total size. Items without sizes give 1 when all report 100 percent, else 0.
    static float calculateProgressWithItemPercentBlock(const PercentBlock& percent, const Items& items);

private:
    // Follows the items of `pending` that the list does not hold yet, refreshes the ones it holds
    // from the current results, reports, and empties the list once nothing is pending.
    void followProgress(Items ZFUbiquityMetadataQuery::*observed, const Items& current, const Items& pending,
                        ProgressBlock ZFUbiquityMetadataQuery::*block, const PercentBlock& percent);

    services::CloudContainer& m_container;
    const std::shared_ptr<services::MetadataQuery> m_query;
    mutable std::mutex m_mutex;
    std::shared_ptr<core::SerialQueue> m_operationQueue;
    UpdateBlock m_updateBlock;
    ProgressBlock m_downloadProgressBlock;
    ProgressBlock m_uploadProgressBlock;
    Items m_downloadObservedItems;
    Items m_uploadObservedItems;
    bool m_startDownloadItems{false};
    bool m_waitForAllItemsDownloaded{false};
    ItemFilter m_itemFilter;
    std::vector<core::ScopedObservation> m_observations;
};

} // namespace model
