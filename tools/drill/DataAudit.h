#pragma once

#include "BackupAudit.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace drill {

// Looks at a program's data directory after the program ended, as the quit drill needs: the one
// account opens with one of the PINs and every picture its documents name decrypts; each installed
// template is one version directory holding exactly the files of that version's archive on the
// template host (so a download cut off left the old template or the new one whole, never a mix);
// each backup folder given holds a whole backup, which opens with one of the PINs.
class DataAudit final {
public:
    struct Findings {
        long documents{0};
        long pictures{0};
        long templates{0};
        // Staging directories of installs cut off; the next install or start clears them.
        long templateStagingLeft{0};
        // The PIN the account opened with.
        std::string pin;
        // The backups looked at; a folder without a backup is reported, not judged (the caller
        // knows whether one was owed).
        std::optional<BackupLook> iCloud;
        std::optional<BackupLook> dropbox;
        std::vector<std::string> problems;
    };

    // Without PINs only the templates are looked at; the PINs are tried in turn. `hostFolder` holds
    // the archives as the template host serves them ({host}/dorvella/ios/...).
    DataAudit(std::filesystem::path dataDirectory, std::vector<std::string> pins,
              std::filesystem::path hostFolder)
        : m_data(std::move(dataDirectory)), m_pins(std::move(pins)), m_host(std::move(hostFolder)) {}

    // The iCloud container's backup folder and the Dropbox app folder, when the backups are to be
    // looked at too.
    void setBackupFolders(std::filesystem::path iCloudFolder, std::filesystem::path dropboxAppFolder) {
        m_iCloudFolder = std::move(iCloudFolder);
        m_dropboxAppFolder = std::move(dropboxAppFolder);
    }

    Findings run() const;

private:
    void auditAccount(Findings& findings) const;
    void auditTemplates(Findings& findings) const;
    void auditBackups(Findings& findings) const;

    std::filesystem::path m_data;
    std::vector<std::string> m_pins;
    std::filesystem::path m_host;
    std::filesystem::path m_iCloudFolder;
    std::filesystem::path m_dropboxAppFolder;
};

} // namespace drill
