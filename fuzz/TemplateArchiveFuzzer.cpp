// Template archives of any bytes: the check refuses or accepts them without fault, and whatever it
// accepts unpacks only below the destination, as plain files and directories, within the limits.

#include "templates/packages/TemplateArchive.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path& workDirectory() {
    static const fs::path directory = [] {
        auto path = fs::temp_directory_path() / ("dv-fuzz-archive-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto zip = workDirectory() / "input.zip";
    const auto destination = workDirectory() / "out";
    std::error_code ec;
    fs::remove_all(destination, ec);
    fs::create_directories(destination);
    std::ofstream(zip, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const templates::TemplateArchiveLimits limits{64, 1024 * 1024, 4 * 1024 * 1024};
    const auto archive = templates::TemplateArchive::open(zip, limits);
    if (!archive.ok())
        return 0;
    if (archive->version() <= 0 || archive->entries().empty() ||
        archive->entries().size() > limits.maximumEntries)
        std::abort();
    (void)archive->unpackInto(destination);

    // Everything below the destination is a plain file or directory inside the version directory,
    // and nothing appeared beside the destination.
    std::uintmax_t total = 0;
    for (auto it = fs::recursive_directory_iterator(destination, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto status = it->symlink_status();
        if (!fs::is_regular_file(status) && !fs::is_directory(status))
            std::abort();
        const auto relative = fs::relative(it->path(), destination).string();
        if (relative.rfind(std::to_string(archive->version()), 0) != 0)
            std::abort();
        if (fs::is_regular_file(status))
            total += fs::file_size(it->path());
    }
    if (total > limits.maximumTotalBytes)
        std::abort();
    for (const auto& entry : fs::directory_iterator(workDirectory())) {
        const auto name = entry.path().filename();
        if (name != "input.zip" && name != "out")
            std::abort();
    }
    return 0;
}
