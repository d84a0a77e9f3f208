#pragma once

#include <filesystem>
#include <optional>

namespace core::paths {

using Path = std::filesystem::path;

// The program's data directory: what the phone calls the application's documents directory
// ("Accounts", "Backup", "Template" live in it), and the home of the defaults file. Chosen, first
// to last, by a test override, the `--data-dir` option, $XDG_DATA_HOME/dorvella (an absolute
// XDG_DATA_HOME only, as the XDG rules say), ~/.local/share/dorvella. It is created, with its
// parents, the first time it is asked for; a failure to create it shows in the file operations
// that use it. Safe to call from any thread.
Path dataDirectory();

// The directory dataDirectory() would answer, without creating it.
Path resolvedDataDirectory();

// The user's home: $HOME, else the password database's entry. While a
// ScopedDataDirectoryForTesting is alive, the folder "home" inside its temporary directory (not
// created), so that what a test makes "in the home" never reaches the real one. Services that must
// outlive a data directory (the cloud stand-ins' folders) live under it.
Path homeDirectory();

// The `--data-dir` option; a relative path is taken from the current directory now (and kept
// relative when that directory is gone). nullopt returns to the environment's choice.
void setDataDirectoryOption(std::optional<Path> directory);

// Points the data directory (and the home, see homeDirectory()) at a fresh temporary directory for
// the life of a scope, then puts the previous choice back and removes the temporary directory with
// everything in it. Where no temporary directory can be made the test program stops
// (core::stopProgram): no test could run without one.
class ScopedDataDirectoryForTesting final {
public:
    ScopedDataDirectoryForTesting();
    ~ScopedDataDirectoryForTesting();
    ScopedDataDirectoryForTesting(const ScopedDataDirectoryForTesting&) = delete;
    ScopedDataDirectoryForTesting& operator=(const ScopedDataDirectoryForTesting&) = delete;

    const Path& path() const { return m_path; }

private:
    Path m_path;
    std::optional<Path> m_previous;
};

} // namespace core::paths
