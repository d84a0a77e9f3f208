#include "legacy/core/ICloudScansDirectory.h"

#include "legacy/core/StringListFile.h"
#include "platform/core/NotificationCenter.h"

namespace legacy {
namespace {

std::optional<std::string> scanPasswordOf(const LegacyPasswords& passwords) {
    const auto password = passwords.find(PasswordFamily::scanImage);
    return password ? std::optional<std::string>(*password) : std::nullopt;
}

core::Error containerGone() {
    return core::Error("ICloudScansDirectoryErrorDomain", 1,
                       "the iCloud container is not available, so the iCloud scans cannot be read");
}

// The query's results stay still while they are read.
class UpdatesDisabled final {
public:
    explicit UpdatesDisabled(services::MetadataQuery& query) : m_query(query) { m_query.disableUpdates(); }
    ~UpdatesDisabled() { m_query.enableUpdates(); }
    UpdatesDisabled(const UpdatesDisabled&) = delete;
    UpdatesDisabled& operator=(const UpdatesDisabled&) = delete;

private:
    services::MetadataQuery& m_query;
};

} // namespace

ICloudScansDirectory::ICloudScansDirectory(services::CloudContainer& container,
                                           const LegacyPasswords& passwords)
    : ScansDirectory(scanPasswordOf(passwords)), m_container(container),
      m_query(services::MetadataQuery::create(container)) {
    m_query->setSearchScopes({services::MetadataQuery::kUbiquitousDataScope});
}

ICloudScansDirectory::~ICloudScansDirectory() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    m_query->stop();
}

std::optional<core::files::Path> ICloudScansDirectory::rootURL() const {
    const auto container = m_container.containerURL();
    if (!container)
        return std::nullopt;
    return *container / kRootName;
}

void ICloudScansDirectory::start() {
    {
        const std::lock_guard lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
    }
    // The whole container, as the ubiquitous-data scope; the ".sca" names are picked from it.
    const auto container = m_container.containerURL();
    m_query->setPathPrefix(container ? std::optional<std::string>(container->lexically_normal().string())
                                     : std::nullopt);
    auto& center = core::NotificationCenter::defaultCenter();
    for (const char* name : {services::MetadataQuery::kDidFinishGatheringNotification,
                             services::MetadataQuery::kDidUpdateNotification})
        center.addObserver(this, name, nullptr, [weak = weak_from_this()](const core::Notification&) {
            if (const auto self = weak.lock())
                self->processQueryResults();
        });
    m_query->start();
}

void ICloudScansDirectory::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_started = false;
    }
    m_query->stop();
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

bool ICloudScansDirectory::isStarted() const {
    const std::lock_guard lock(m_mutex);
    return m_started;
}

void ICloudScansDirectory::setDelegate(std::weak_ptr<ICloudScansDirectoryDelegate> delegate) {
    const std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
}

std::vector<services::CloudItem> ICloudScansDirectory::scaItems(std::vector<services::CloudItem> items) {
    const std::string suffix = std::string(".") + kScanExtension;
    std::erase_if(items, [&](const services::CloudItem& item) {
        const auto name = item.name.value_or(item.url.filename().string());
        return name.size() < suffix.size() ||
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0;
    });
    return items;
}

std::vector<services::CloudItem> ICloudScansDirectory::results() const {
    return scaItems(m_query->results());
}

void ICloudScansDirectory::processQueryResults() {
    std::shared_ptr<ICloudScansDirectoryDelegate> delegate;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_started)
            return;
        delegate = m_delegate.lock();
    }
    const UpdatesDisabled still(*m_query);
    if (delegate)
        delegate->iCloudScansDirectoryDidChange(*this, results());
}

bool ICloudScansDirectory::resultsContainDownloadedItemAtURL(const std::vector<services::CloudItem>& results,
                                                             const core::files::Path& url) {
    for (const auto& item : results)
        if (item.url == url)
            return item.isDownloaded.value_or(false);
    return false;
}

bool ICloudScansDirectory::resultsContainItemAtURL(const std::vector<services::CloudItem>& results,
                                                   const core::files::Path& url) {
    for (const auto& item : results)
        if (item.url == url)
            return true;
    return false;
}

std::vector<std::string>
ICloudScansDirectory::downloadedNames(const std::vector<services::CloudItem>& results,
                                      const core::files::Path& folder, const core::files::Path& listFile,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> downloaded;
    if (!resultsContainDownloadedItemAtURL(results, listFile))
        return downloaded;
    for (const auto& name : names)
        if (resultsContainDownloadedItemAtURL(results, folder / name))
            downloaded.push_back(name);
    return downloaded;
}

core::Result<ScanListing> ICloudScansDirectory::fetchWithoutRoot() const {
    return containerGone();
}

core::Result<ScanListing>
ICloudScansDirectory::fetchScansWithRootURL(const core::files::Path& folder,
                                            const core::files::Path& listFile) const {
    const UpdatesDisabled still(*m_query);
    const auto items = results();
    const auto normalFolder = folder.lexically_normal();
    const auto normalList = listFile.lexically_normal();
    ScanListing listing;
    if (!resultsContainItemAtURL(items, normalList))
        return listing; // no scans of this document in the container
    const std::string document = normalFolder.filename().string();
    if (!resultsContainDownloadedItemAtURL(items, normalList)) {
        listing.problems.push_back("the scan list of document " + document +
                                   " is still in iCloud; its scans did not come over");
        return listing;
    }
    core::Result<std::vector<std::string>> names = std::vector<std::string>();
    auto coordinated = m_container.coordinateReading(normalList, [&](const core::files::Path& url) {
        names = StringListFile(url).read();
        return core::success();
    });
    if (!coordinated)
        return coordinated.error();
    if (!m_container.containerURL())
        return containerGone();
    if (!names)
        return names.error();
    auto scans = scansForNames(normalFolder, *names);
    listing.problems = std::move(scans.problems);
    for (auto& scan : scans.scans) {
        if (resultsContainDownloadedItemAtURL(items, scan.url()))
            listing.scans.push_back(std::move(scan));
        else
            listing.problems.push_back("the scan " + scan.url().filename().string() + " of document " +
                                       document + " is still in iCloud; it did not come over");
    }
    return listing;
}

} // namespace legacy
