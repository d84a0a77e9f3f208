#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace drill {

// Looks at a program's data directory after the program ended, as the quit drill needs: the one
// account opens with the PIN and every picture its documents name decrypts; each installed template
// is one version directory holding exactly the files of that version's archive on the template host
// (so a download cut off left the old template or the new one whole, never a mix).
class DataAudit final {
public:
    struct Findings {
        long documents{0};
        long pictures{0};
        long templates{0};
        // Staging directories of installs cut off; the next install or start clears them.
        long templateStagingLeft{0};
        std::vector<std::string> problems;
    };

    // Without a PIN only the templates are looked at. `hostFolder` holds the archives as the template host
    // serves them ({host}/dorvella/ios/...).
    DataAudit(std::filesystem::path dataDirectory, std::string pin, std::filesystem::path hostFolder)
        : m_data(std::move(dataDirectory)), m_pin(std::move(pin)), m_host(std::move(hostFolder)) {}

    Findings run() const;

private:
    void auditAccount(Findings& findings) const;
    void auditTemplates(Findings& findings) const;

    std::filesystem::path m_data;
    std::string m_pin;
    std::filesystem::path m_host;
};

} // namespace drill
