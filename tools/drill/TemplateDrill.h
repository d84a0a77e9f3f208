#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace drill {

// The crash drill of template installs: a worker downloads the templates from a slow template host
// on 127.0.0.1 with the program's installer, over and over, after removing a random half of those
// installed; the drill kills it with SIGKILL at random instants of the downloads and unpacking, and
// after each kill every template directory must hold one version whole (its archive's files) or be
// absent. The next start of the worker clears what a kill left.
class TemplateDrill final {
public:
    struct Options {
        std::filesystem::path dataDirectory;
        std::filesystem::path hostFolder; // the archives, as the template host serves them
        std::string self;                 // this program, to start as the worker
        long kills{20};
        unsigned seed{1};
        int windowMs{3000};
        long bytesPerSecond{2'000'000};
    };
    struct Counts {
        long kills{0};
        long completedRuns{0};
        long killsThatLeftStaging{0};
        long templatesChecked{0};
        long workerFailures{0};
        long faults{0};
    };

    explicit TemplateDrill(Options options) : m_options(std::move(options)), m_random(m_options.seed) {}

    Counts run();
    static void print(const Counts& counts, double seconds);

    // The worker: installs until killed; a non-zero status only when an install run fails.
    static int work(const std::filesystem::path& dataDirectory, const std::string& hostURL, unsigned seed,
                    int reportFd);

private:
    Options m_options;
    std::mt19937 m_random;
};

} // namespace drill
