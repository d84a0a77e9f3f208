#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace drill {

// What one backup folder holds, as a restore would read it: the store file, the PIN it opens with
// and every picture it names, present and decrypting.
struct BackupLook {
    bool present{false};
    // The first of the PINs tried that opens the store; none when no PIN does.
    std::optional<std::string> pin;
    long pictures{0};
    // A store that does not load, a named picture missing or not decrypting.
    std::vector<std::string> problems;

    bool whole() const { return present && pin && problems.empty(); }
};

// Looks at the backup in `folder` with each of `pins` in turn. With `lastOnly` only the last
// `lastOnly` named pictures are decrypted (the rest must be present); 0 decrypts them all.
BackupLook lookAtBackup(const std::filesystem::path& folder, const std::vector<std::string>& pins,
                        std::size_t lastOnly = 0);

} // namespace drill
