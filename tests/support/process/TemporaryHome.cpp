// Every test program runs with HOME pointed at a fresh temporary directory, removed at exit: what a
// test reads or makes "in the home" (the cloud stand-ins' folders, the default data directory)
// never depends on, nor reaches, the home of whoever runs the tests.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class TemporaryHome final {
public:
    TemporaryHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dv-test-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary home for the tests");
        m_path = pattern;
        // Caches (fontconfig's) stay where they were, so that each test program need not build
        // them again.
        const char* home = std::getenv("HOME");
        if (home && *home && !std::getenv("XDG_CACHE_HOME"))
            ::setenv("XDG_CACHE_HOME", (std::filesystem::path(home) / ".cache").c_str(), 1);
        ::setenv("HOME", m_path.c_str(), 1);
    }
    ~TemporaryHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    std::filesystem::path m_path;
};

const TemporaryHome kTemporaryHome;

} // namespace
