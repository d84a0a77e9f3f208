// Installing a template archive (check, unpack into staging, swap) against the plainest unpacking of
// the same archive in the same process, in the same run: minizip reads each entry into a buffer
// that is written to a new file in a staging folder and flushed, as the install flushes its files;
// the folder is then renamed into place. Goal: the
// install takes at most 1.25 times as long (the "ratio" counter of BM_InstallAgainstMinizip).
//
// The archive is the largest one the package builder left in <build>/template-host, or the file
// named by DV_BENCH_TEMPLATE_ARCHIVE; without either a stand-in of the same shape is written (pages
// of incompressible pixels and a thumbnail).

#include "ThreadCounters.h"
#include "platform/core/Files.h"
#include "platform/gfx/Image.h"
#include "templates/core/RuPassportTemplate.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <random>
#include <unistd.h>
#include <vector>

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

// About the size of the largest package archive (the passport for a tablet, 2.3 MB). Each picture
// begins with a PNG's header, which the install checks.
fs::path standInArchive(const fs::path& directory) {
    const auto path = directory / "stand-in.zip";
    std::mt19937 random(11);
    const auto png = gfx::Image::solid(gfx::Color::white(0.5), {4, 4})->encodePng();
    const std::string header = png.ok() ? std::string(png->begin(), png->begin() + 33) : std::string();
    const auto noise = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (auto& byte : bytes)
            byte = static_cast<char>(random());
        return bytes.replace(0, header.size(), header);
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

// The floor: every entry unpacked with minizip into a staging folder, each file flushed to the disk
// (the plainest way to unpack whole files: a template is whole or absent), then the folder renamed.
double minizipSeconds(const fs::path& root) {
    const auto start = std::chrono::steady_clock::now();
    const auto staging = root / ".staging";
    fs::create_directories(staging);
    unzFile zip = unzOpen64(archive().path().c_str());
    if (zip == nullptr)
        std::abort();
    std::vector<char> buffer(256 * 1024);
    for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            std::abort();
        const auto target = staging / name;
        if (name[0] != '\0' && name[std::strlen(name) - 1] == '/') {
            fs::create_directories(target);
            continue;
        }
        fs::create_directories(target.parent_path());
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || unzOpenCurrentFile(zip) != UNZ_OK)
            std::abort();
        int read = 0;
        while ((read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
            if (::write(fd, buffer.data(), static_cast<std::size_t>(read)) != read)
                std::abort();
        if (read < 0 || unzCloseCurrentFile(zip) != UNZ_OK)
            std::abort();
        // Whole on disk before the folder takes its name, as the install's files are.
        if (::fsync(fd) != 0)
            std::abort();
        ::close(fd);
    }
    unzClose(zip);
    fs::rename(staging, root / "template");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

void BM_UnpackWithMinizip(benchmark::State& state) {
    for (auto _ : state) {
        const auto root = archive().freshRoot();
        state.SetIterationTime(minizipSeconds(root));
        archive().remove(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(archive().path())));
}
BENCHMARK(BM_UnpackWithMinizip)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both, alternating, so the machine's load hits them alike; "ratio" is install time over the floor's.
// "cpu_ratio" the same of their processor time, which a disk shared with builds does not lengthen
// (the flushes wait on it).
void BM_InstallAgainstMinizip(benchmark::State& state) {
    double install = 0;
    double floor = 0;
    double installCpu = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        const auto a = archive().freshRoot();
        const auto b = archive().freshRoot();
        const double cpuStart = bench_counters::threadSeconds();
        const double i = installSeconds(a);
        const double cpuBetween = bench_counters::threadSeconds();
        const double u = minizipSeconds(b);
        installCpu += cpuBetween - cpuStart;
        floorCpu += bench_counters::threadSeconds() - cpuBetween;
        install += i;
        floor += u;
        state.SetIterationTime(i + u);
        archive().remove(a);
        archive().remove(b);
    }
    state.counters["ratio"] = floor > 0 ? install / floor : 0;
    state.counters["cpu_ratio"] = floorCpu > 0 ? installCpu / floorCpu : 0;
    state.counters["goal"] = 1.25;
    state.SetLabel(archive().path().filename().string());
}
BENCHMARK(BM_InstallAgainstMinizip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
