// Installing a template archive (check, unpack into staging, swap) against `unzip -q -o` of the same
// archive as a child process, in the same run. Goal: the install takes at most 1.25 times as long
// (the "ratio" counter of BM_InstallAgainstUnzip).
//
// The archive is the largest one the package builder left in <build>/template-host, or the file
// named by DV_BENCH_TEMPLATE_ARCHIVE; without either a stand-in of the same shape is written (pages
// of incompressible pixels and a thumbnail).

#include "platform/core/Files.h"
#include "templates/RuPassportTemplate.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <minizip/zip.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path largestHostArchive() {
    if (const char* named = std::getenv("DV_BENCH_TEMPLATE_ARCHIVE"))
        return named;
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    for (const auto& host :
         {exe.parent_path() / ".." / "template-host", exe.parent_path() / "template-host"}) {
        if (!fs::is_directory(host, ec))
            continue;
        fs::path largest;
        std::uintmax_t size = 0;
        for (const auto& entry : fs::recursive_directory_iterator(host, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".zip" && entry.file_size() > size) {
                size = entry.file_size();
                largest = entry.path();
            }
        }
        if (!largest.empty())
            return largest;
    }
    return {};
}

void addEntry(zipFile zip, const std::string& name, const std::string& content) {
    zip_fileinfo info{};
    zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                        Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
    zipCloseFileInZip(zip);
}

// About the size of the largest package archive (the passport for a tablet, 2.3 MB).
fs::path standInArchive(const fs::path& directory) {
    const auto path = directory / "stand-in.zip";
    std::mt19937 random(11);
    const auto noise = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (auto& byte : bytes)
            byte = static_cast<char>(random());
        return bytes;
    };
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    addEntry(zip, "1/thumbnail.png", noise(60 * 1024));
    addEntry(zip, "1/page/1/1.png", noise(1100 * 1024));
    addEntry(zip, "1/page/1/photoStripe.png", noise(20 * 1024));
    addEntry(zip, "1/page/2.png", noise(1100 * 1024) + std::string(200 * 1024, '\0'));
    zipClose(zip, nullptr);
    return path;
}

class Archive final {
public:
    Archive() {
        m_directory = core::files::makeTemporaryDirectory("dv-bench-templates").valueOr({});
        m_path = largestHostArchive();
        if (m_path.empty())
            m_path = standInArchive(m_directory);
    }
    ~Archive() { (void)core::files::removeAll(m_directory); }
    const fs::path& path() const { return m_path; }
    // A fresh, empty folder for one run.
    fs::path freshRoot() {
        const auto root = m_directory / ("root-" + std::to_string(m_next++));
        fs::create_directories(root);
        return root;
    }
    void remove(const fs::path& root) { (void)core::files::removeAll(root); }

private:
    fs::path m_directory;
    fs::path m_path;
    int m_next{0};
};

Archive& archive() {
    static Archive shared;
    return shared;
}

double installSeconds(const fs::path& root) {
    const auto start = std::chrono::steady_clock::now();
    const auto status =
        templates::RuPassportTemplate::create(root, std::string("ru"))->installWithZipURL(archive().path());
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!status.ok())
        std::abort();
    return seconds;
}

double unzipSeconds(const fs::path& root) {
    const std::string zip = archive().path().string();
    const std::string destination = root.string();
    const char* argv[] = {"unzip", "-q", "-o", zip.c_str(), "-d", destination.c_str(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "unzip", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return seconds;
}

void BM_InstallTemplateArchive(benchmark::State& state) {
    for (auto _ : state) {
        const auto root = archive().freshRoot();
        state.SetIterationTime(installSeconds(root));
        archive().remove(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(archive().path())));
}
BENCHMARK(BM_InstallTemplateArchive)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UnzipChildProcess(benchmark::State& state) {
    for (auto _ : state) {
        const auto root = archive().freshRoot();
        state.SetIterationTime(unzipSeconds(root));
        archive().remove(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(archive().path())));
}
BENCHMARK(BM_UnzipChildProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both, alternating, so the machine's load hits them alike; "ratio" is install time over unzip time.
void BM_InstallAgainstUnzip(benchmark::State& state) {
    double install = 0;
    double unzip = 0;
    for (auto _ : state) {
        const auto a = archive().freshRoot();
        const auto b = archive().freshRoot();
        const double i = installSeconds(a);
        const double u = unzipSeconds(b);
        install += i;
        unzip += u;
        state.SetIterationTime(i + u);
        archive().remove(a);
        archive().remove(b);
    }
    state.counters["ratio"] = unzip > 0 ? install / unzip : 0;
    state.counters["goal"] = 1.25;
    state.SetLabel(archive().path().filename().string());
}
BENCHMARK(BM_InstallAgainstUnzip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
