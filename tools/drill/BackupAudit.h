#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace drill {

// Whether picture files decrypt with a PIN. A file found opening once is remembered by what would
// change with any write to it (its inode, size and change times), so a check after every kill
// decrypts only the pictures that are new or rewritten since the last one.
class PictureOpenings final {
public:
    // Empty when the file decrypts with the PIN; else what is wrong (missing, empty, not opening).
    std::optional<std::string> problemWith(const std::filesystem::path& file, const std::string& pin);

private:
    using Key =
        std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::int64_t, std::int64_t, std::string>;
    std::map<Key, bool> m_opened;
};

// What one backup folder holds, as a restore would read it: the store file, the PIN it opens with,
// its list of left-out pictures and every picture it names, present and decrypting.
struct BackupLook {
    bool present{false};
    // The first of the PINs tried that opens the store; none when no PIN does.
    std::optional<std::string> pin;
    long pictures{0};
    // Pictures the store names that its list excuses (left out: damaged in the account).
    long leftOut{0};
    // A store that does not load, a list a restore refuses, each named picture missing without
    // excuse or not decrypting (by name).
    std::vector<std::string> problems;

    bool whole() const { return present && pin && problems.empty(); }
};

// Looks at the backup in `folder` with each of `pins` in turn; every picture it names is decrypted
// (through `openings` when given, which remembers those that opened before). A picture may be
// missing only when the backup's list, sealed for this store, says it left it out, and it is one
// of `damaged` (a picture damaged in the account, which the backup could not take): a restore takes
// the folder without asking then, and a backup leaves out nothing else.
BackupLook lookAtBackup(const std::filesystem::path& folder, const std::vector<std::string>& pins,
                        PictureOpenings* openings = nullptr, const std::set<std::string>& damaged = {});

} // namespace drill
