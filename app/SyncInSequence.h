#pragma once

#include "app/CancellableSequence.h"
#include "model/account/Domain.h"

#include <functional>
#include <memory>
#include <string>

namespace model {
class DFuture;
}
namespace ui {
class ViewController;
}

// Restores an account from a backup in iCloud or Dropbox: downloads it (reporting start,
// progress and end to the caller), asks the backup's own password on a screen pushed over the
// initiator, and has the registry bring the backup into the account. Outcomes reach the caller
// through its blocks, all on the main thread. A wrong backup password may be tried any number of
// times; every ending (done, cancelled, nothing found) leaves the sequence inactive.
class SyncInSequence final : public CancellableSequence, public std::enable_shared_from_this<SyncInSequence> {
public:
    using Block = std::function<void()>;
    using Progress = std::function<void(float)>;
    // The caller's blocks; any may be empty.
    struct Callbacks {
        Block sequenceDidStartDownloadBackup;
        Progress downloadProgress;
        Block sequenceDidFinishDownloadBackup;
        Block cancellation;
        Block completion;
    };
    using DownloadBackupBlock = std::function<std::shared_ptr<model::DFuture>(
        model::Domain::BackupProgress progress, model::Domain::BackupHeaderCompletion completion)>;

    static std::shared_ptr<SyncInSequence> create() { return std::make_shared<SyncInSequence>(); }

    // A restore from iCloud; success also turns the iCloud backups on.
    void performICloudSyncInWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                          std::shared_ptr<model::Domain> domain, Callbacks callbacks,
                                          bool animated);
    void performDropboxSyncInWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                                           std::shared_ptr<model::Domain> domain, Callbacks callbacks,
                                           bool animated);
    // The common run; answers the download's handle.
    std::shared_ptr<model::DFuture>
    performSyncInWithInitiator(const std::shared_ptr<ui::ViewController>& initiator,
                               std::shared_ptr<model::Domain> domain, DownloadBackupBlock downloadBackupBlock,
                               const std::string& cloudServiceName, Callbacks callbacks,
                               Block successAdditionalBlock, bool animated);

    // -- CancellableSequence
    bool active() const override { return m_active; }
    void setActive(bool active) { m_active = active; }
    // Stops the download or the restore, runs the caller's cancellation once and returns to the
    // initiator.
    void cancelAnimated(bool animated) override;

    struct Run;

private:
    enum class Service { ICloud, Dropbox };
    void performServiceSyncIn(Service service, const std::shared_ptr<ui::ViewController>& initiator,
                              std::shared_ptr<model::Domain> domain, Callbacks callbacks, bool animated);
    std::shared_ptr<Run> makeRun(const std::shared_ptr<ui::ViewController>& initiator,
                                 std::shared_ptr<model::Domain> domain, DownloadBackupBlock download,
                                 const std::string& serviceName, Callbacks callbacks,
                                 Block successAdditionalBlock, bool animated);
    void keepDownload(Service service, std::shared_ptr<model::DFuture> future);
    void runCancellationOnce();
    friend struct Run;

    // The current run, kept while its password screen may use it.
    std::shared_ptr<Run> m_run;
    std::weak_ptr<ui::ViewController> m_initiatorVC;
    std::shared_ptr<model::DFuture> m_iCloudBackupDownloadFuture;
    std::shared_ptr<model::DFuture> m_dropboxBackupDownloadFuture;
    // The download of the current run (also after a repeat), whichever way it was started.
    std::shared_ptr<model::DFuture> m_downloadFuture;
    std::shared_ptr<model::DFuture> m_syncInFuture;
    Block m_cancellation;
    bool m_active{false};
};
