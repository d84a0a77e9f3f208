/*
 * Turns the account's completion callbacks into one plain record per cloud that can be looked at
 * later. Call reset before starting a backup, or done may still stand from an earlier one. Reports
 * of activity and progress are ignored. Nothing here locks, so reads and resets have to be
 * coordinated with the thread that delivers the reports.
 */
#pragma once

#include "model/account/DAccountBackup.h"

namespace drill {

// Receives the account's backup reports on the main thread and keeps the last completion of each
// cloud, so the worker can wait for it.
class BackupWatcher final : public model::DAccountBackupDelegate {
public:
    // While done is false, the other two fields carry no result yet.
    struct Completion {
        bool done{false};
        bool succeeded{false};
        std::string error;
    };

    void reset() {
        m_iCloud = {};
        m_dropbox = {};
    }
    const Completion& iCloud() const { return m_iCloud; }
    const Completion& dropbox() const { return m_dropbox; }

    void accountDoingICloudBackup(model::DAccount&, bool) override {}
    void accountDoingDropboxBackup(model::DAccount&, bool) override {}
    void accountDidCompleteICloudBackup(model::DAccount&, std::optional<double> result,
                                        std::optional<core::Error> error) override {
        m_iCloud = completion(result, error);
    }
    void accountDidCompleteDropboxBackup(model::DAccount&, std::optional<double> result,
                                         std::optional<core::Error> error) override {
        m_dropbox = completion(result, error);
    }
    void accountDidReceiveICloudBackupProgress(model::DAccount&, float) override {}
    void accountDidReceiveDropboxBackupProgress(model::DAccount&, float) override {}

private:
    static Completion completion(const std::optional<double>& result,
                                 const std::optional<core::Error>& error) {
        // Success means that a result is present, whatever its value: a result of 0.0 still
        // succeeds. The error text is filled independently of it.
        return {true, result.has_value(), error ? error->describe() : std::string()};
    }

    Completion m_iCloud;
    Completion m_dropbox;
};

} // namespace drill
