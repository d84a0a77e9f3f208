#pragma once

#include "platform/services/DownloadSession.h"
#include "templates/core/DocumentTemplateInstallerDelegate.h"
#include "templates/packages/ZTURLSessionTasksProgressTracker.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace templates {

// Downloads the archives of a list of templates from the template host, all at once over one
// download session, installs each as soon as it has arrived (on the session's queue), reports
// progress in megabytes and finishes once every download has ended. Templates that share a
// directory (two documents of one type, both bank cards) are downloaded once. Main thread, apart
// from the unpacking.
class DocumentTemplateInstaller final : public services::DownloadSessionDelegate,
                                        public std::enable_shared_from_this<DocumentTemplateInstaller> {
public:
    using Completion = std::function<void(int result, const std::optional<core::Error>& error)>;

    struct Options {
        // The template host; TemplateHost::baseURL() when empty.
        std::string hostBaseURL;
        services::DownloadSessionConfiguration session;
    };

    static std::shared_ptr<DocumentTemplateInstaller> create(std::vector<DocumentTemplate::Pointer> templates,
                                                             Options options = {});

    // Starts the downloads of the templates not installed yet; ignored while a run goes on. With
    // nothing to download the run finishes within this call. The completion runs at the end when
    // no delegate is set, with 0 and the run's error.
    void startWithCompletion(Completion completion);
    // Stops every download. The run then ends once, with the user-cancelled error, after the
    // session has wound down; with `uninstall` every template of the list is removed first.
    void cancelAndUninstall(bool uninstall);
    // Repeats the state to the delegate: the end, or the progress of a running install.
    void notifyStatus();

    void setDelegate(std::weak_ptr<DocumentTemplateInstallerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    const std::vector<DocumentTemplate::Pointer>& templates() const { return m_templates; }
    bool complete() const { return m_complete; }
    // The templates this run installed, in the order they arrived.
    std::vector<DocumentTemplate::Pointer> templatesInstalledByThisRun() const;
    // {host}/dorvella/ios/{iphone|ipad}/2/template/{identifier}/{version}.zip
    static std::string downloadURL(const std::string& hostBaseURL, const DocumentTemplate& documentTemplate);
    // What a person is told of a failed install, in the application's language. The internet is
    // named only when the download failed on its way; an archive refused, or a local host's file
    // that is not there, is said as such (no connection would mend it) with the cause after it; a
    // download larger than allowed says that, and a full disk says the disk is full.
    static std::string failureMessage(const core::Error& error);

    // -- download session callbacks (its queue)
    void didWriteData(services::DownloadTask& task, std::int64_t bytesWritten, std::int64_t totalBytesWritten,
                      std::int64_t totalBytesExpected) override;
    void didFinishDownloadingToURL(services::DownloadTask& task,
                                   const std::filesystem::path& location) override;
    void didCompleteWithError(services::DownloadTask& task, const std::optional<core::Error>& error) override;
    void didBecomeInvalidWithError(const std::optional<core::Error>& error) override;

private:
    DocumentTemplateInstaller(std::vector<DocumentTemplate::Pointer> templates, Options options);

    // The templates one download installs; they share one directory.
    using Group = std::vector<DocumentTemplate::Pointer>;
    struct Download {
        Group group;
        std::optional<core::Error> installError;
    };

    bool isRunning() const { return m_session != nullptr && !m_cancelled; }
    void downloadEnded(long taskIdentifier, std::optional<core::Error> error);
    void sessionEnded(std::optional<core::Error> error);
    void finish(std::optional<core::Error> error);
    void reportProgress(float installedSizeInMB);
    std::shared_ptr<DocumentTemplateInstallerDelegate> delegate() const { return m_delegate.lock(); }

    const std::vector<DocumentTemplate::Pointer> m_templates;
    const Options m_options;
    std::weak_ptr<DocumentTemplateInstallerDelegate> m_delegate;

    // -- main thread
    bool m_complete{false};
    std::optional<core::Error> m_error;
    std::optional<core::Error> m_firstError;
    std::shared_ptr<services::DownloadSession> m_session;
    std::shared_ptr<ZTURLSessionTasksProgressTracker> m_tracker;
    float m_installationSizeInMB{0};
    Completion m_completion;
    bool m_cancelled{false};
    bool m_uninstall{false};

    // -- shared with the session's queue
    mutable std::mutex m_mutex;
    std::map<long, Download> m_downloads;
    std::vector<DocumentTemplate::Pointer> m_installed;
    std::atomic<bool> m_stopUnpacking{false};
};

} // namespace templates
