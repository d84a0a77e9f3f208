// The Dropbox stand-in's upload (take-over, then a chunked copy on the transfer thread with a
// status change per chunk) against the floor it adds to: the same staging done with plain file
// calls on the calling thread (the source moved into a staging folder, copied to a partial file
// beside the target, the partial file renamed over the target, the staged file removed).

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/backup/BackupContents.h"
#include "model/backup/BackupRestore.h"
#include "model/backup/DropboxBackupDownload.h"
#include "model/backup/ICloudBackup.h"
#include "model/documents/DFolder.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/documents/DUser.h"
#include "model/store/PCryptor.h"
#include "model/store/PPassword.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Uuid.h"
#include "platform/gfx/Image.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxContentHash.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/DropboxPath.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <openssl/evp.h>
#include <string>

namespace {

using core::files::Path;
using services::dropbox::DropboxAccount;
using services::dropbox::DropboxFileSystem;
using services::dropbox::DropboxPath;

struct Folder {
    Folder()
        : path(core::files::makeTemporaryDirectory("dv-bench-dropbox").valueOr("/tmp/dv-bench-dropbox")) {}
    ~Folder() { (void)core::files::removeAll(path); }
    Path path;
};

void writeSource(const Path& path, std::size_t bytes) {
    (void)core::files::writeFileAtomically(path, std::string(bytes, 'x'));
}

void BM_StagedCopy(benchmark::State& state) {
    Folder folder;
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const Path source = folder.path / "source";
    const Path staging = folder.path / "staging";
    const Path target = folder.path / "App" / "AccountBackup" / "ob";
    (void)core::files::createDirectories(staging);
    (void)core::files::createDirectories(target.parent_path());
    for (auto _ : state) {
        state.PauseTiming();
        writeSource(source, bytes);
        state.ResumeTiming();
        const Path staged = staging / "upload";
        const Path partial = target.parent_path() / ".partial-upload";
        std::error_code renamed;
        if (!core::files::move(source, staged) || !core::files::copy(staged, partial))
            state.SkipWithError("staging failed");
        std::filesystem::rename(partial, target, renamed);
        if (renamed || !core::files::removeAll(staged))
            state.SkipWithError("staging failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_StagedCopy)->Arg(64 << 10)->Arg(4 << 20)->UseRealTime();

void BM_DropboxUpload(benchmark::State& state) {
    Folder folder;
    const auto bytes = static_cast<std::size_t>(state.range(0));
    auto fileSystem = DropboxFileSystem::create(std::make_shared<DropboxAccount>(folder.path / "App"),
                                                folder.path / "Staging");
    auto file = fileSystem->createFile(*DropboxPath::parse("/AccountBackup/ob"));
    if (!file.ok()) {
        state.SkipWithError("no file");
        return;
    }
    int observed = 0;
    file.value()->addObserver("bench", [&observed] { ++observed; });
    const Path source = folder.path / "source";
    for (auto _ : state) {
        state.PauseTiming();
        writeSource(source, bytes);
        state.ResumeTiming();
        if (!fileSystem->writeContentsOfFile(file.value(), source))
            state.SkipWithError("write failed");
        fileSystem->waitUntilIdle();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["reports"] = benchmark::Counter(observed, benchmark::Counter::kAvgIterations);
}
// Wall time: the work is on the transfer thread.
BENCHMARK(BM_DropboxUpload)->Arg(64 << 10)->Arg(4 << 20)->UseRealTime();

// The content hash a backup reads of every picture on both sides (SHA-256 of each 4 MiB block, then
// of the digests) against its floor: one SHA-256 over the same file read whole.
void BM_ContentHashOfFile(benchmark::State& state) {
    Folder folder;
    const Path file = folder.path / "picture";
    writeSource(file, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto hash = services::dropbox::contentHashOfFile(file);
        if (!hash)
            state.SkipWithError("hash failed");
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(BM_ContentHashOfFile)->Arg(1 << 20)->Arg(9 << 20);

void BM_Sha256OfFile(benchmark::State& state) {
    Folder folder;
    const Path file = folder.path / "picture";
    writeSource(file, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto bytes = core::files::readRegularFile(file, {1ull << 30, "a picture"});
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!bytes || EVP_Digest(bytes->data(), bytes->size(), digest, &length, EVP_sha256(), nullptr) != 1)
            state.SkipWithError("hash failed");
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(BM_Sha256OfFile)->Arg(1 << 20)->Arg(9 << 20);

// A restore from a Dropbox backup in whose picture folder someone planted a file of 400 MB under a
// picture's name (within the most a picture may be, and not sparse): the peak resident memory the
// download adds ("peak_MB", above where it started), against its floor, a plain copy of the same
// file. Goal: the download's peak at most 16 MB above the floor's; read whole, the file stood in
// memory at its full size.
constexpr std::size_t kPlantedBytes = 400u << 20;

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

// From now on the peak resident size counts anew.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The planted picture, written a piece at a time so that its making stands in no memory either.
Path plantPicture(const Path& folder) {
    (void)core::files::createDirectories(folder);
    const Path picture = folder / core::makeUuidString();
    std::ofstream out(picture, std::ios::binary);
    const std::string piece(1 << 20, 'p');
    for (std::size_t written = 0; written < kPlantedBytes; written += piece.size())
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return picture;
}

// The planted file begins with a picture's own first bytes (its version, its options, salts and
// IV) for `password`, so that nothing short of its end refuses it.
void beginAsAPicture(const Path& planted, const std::string& password) {
    const auto sealed = model::PCryptor::encryptData(core::bytesOf("scan"), password);
    std::fstream out(planted, std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(sealed->data()), model::PCryptor::kHeaderLength);
}

void BM_DropboxRestoreOfAPlantedPicture(benchmark::State& state) {
    Folder folder;
    core::RunLoop::main().bindToCurrentThread();
    plantPicture(folder.path / "App" / "AccountBackup" / "im");
    writeSource(folder.path / "App" / "AccountBackup" / "ob", 4096);
    auto fileSystem = DropboxFileSystem::create(std::make_shared<DropboxAccount>(folder.path / "App"),
                                                folder.path / "Staging");
    const auto queue = std::make_shared<core::SerialQueue>("download");
    double peak = 0;
    std::string failure; // outlives the benchmark's look at it
    for (auto _ : state) {
        const double start = statusMegabytes("VmRSS");
        resetPeak();
        std::optional<core::Error> answer;
        model::DropboxBackupDownload::start(
            queue, folder.path / "Backup", nullptr,
            [&answer](std::optional<model::PAccount>, std::optional<core::Error> error) {
                answer = error.value_or(core::Error::posix(0, "no error"));
            },
            fileSystem);
        queue->drain();
        core::RunLoop::main().runUntilIdle();
        peak = std::max(peak, statusMegabytes("VmHWM") - start);
        // The planted store opens as no account: the answer is its refusal, once the picture came down.
        if (!answer || model::BackupContents::refusalOf(*answer) != model::BackupContents::Refusal::Damaged) {
            failure = answer ? answer->describe() : "the download did not answer";
            state.SkipWithError(failure.c_str());
        }
    }
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlantedBytes));
    fileSystem.reset();
    core::RunLoop::main().resetForTesting();
}
BENCHMARK(BM_DropboxRestoreOfAPlantedPicture)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopyOfAPlantedPicture(benchmark::State& state) {
    Folder folder;
    const Path picture = plantPicture(folder.path / "im");
    double peak = 0;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove(folder.path / "copy", ec);
        const double start = statusMegabytes("VmRSS");
        resetPeak();
        if (!std::filesystem::copy_file(picture, folder.path / "copy", ec))
            state.SkipWithError("copy failed");
        peak = std::max(peak, statusMegabytes("VmHWM") - start);
    }
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlantedBytes));
}
BENCHMARK(BM_PlainCopyOfAPlantedPicture)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// An iCloud backup of an account whose scan does not open, while someone planted a file of 400 MB
// under that scan's name in the cloud folder, beginning as a picture of the account's does so that
// nothing short of its end refuses it: the peak resident memory the backup's check of its earlier
// copy adds ("peak_MB"). Floor: the plain copy above. Read whole, the file stood in memory at its
// full size.
void BM_ICloudKeepOfAPlantedPicture(benchmark::State& state) {
    Folder folder;
    core::RunLoop::main().bindToCurrentThread();
    services::CloudContainer container;
    (void)core::files::createDirectories(folder.path / "container");
    container.setFolder(folder.path / "container");
    const std::string password = "2468";
    const auto cloud = model::ICloudBackup::backupFolderURL(container);
    const Path planted = plantPicture(*cloud / "im");
    beginAsAPicture(planted, password);
    writeSource(*cloud / "ob", 4096);
    const Path archive = folder.path / "Staging";
    (void)core::files::createDirectories(archive);
    writeSource(archive / "ob", 4096);
    const auto backup = model::ICloudBackup::create(container);
    double peak = 0;
    std::string failure; // outlives the benchmark's look at it
    for (auto _ : state) {
        state.PauseTiming();
        const bool listed =
            model::BackupContents::writeLeftOut(archive, {planted.filename().string()}, password).ok();
        state.ResumeTiming();
        if (!listed) {
            state.SkipWithError("no list of left-out pictures");
            break;
        }
        const double start = statusMegabytes("VmRSS");
        resetPeak();
        const auto kept = backup->keepEarlierCopies(archive, password);
        peak = std::max(peak, statusMegabytes("VmHWM") - start);
        if (!kept || !kept->empty()) {
            failure = kept ? "the planted file was kept" : kept.error().describe();
            state.SkipWithError(failure.c_str());
        }
    }
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlantedBytes));
    core::RunLoop::main().resetForTesting();
}
BENCHMARK(BM_ICloudKeepOfAPlantedPicture)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A restore of a downloaded backup (no one signed in) whose one scan someone replaced with a file
// of 400 MB beginning as a picture of the account's does: the peak resident memory the restore's
// check of the pictures adds ("peak_MB"), until it answers that the backup lacks that scan.
// Floor: the plain copy above. Read whole, the file stood in memory at its full size.
void BM_RestoreCheckOfAPlantedPicture(benchmark::State& state) {
    Folder folder;
    core::RunLoop::main().bindToCurrentThread();
    const std::string password = "2468";
    std::string scanName;
    {
        // The account that made the backup, in a data directory of its own.
        const auto maker = model::Domain::create(folder.path / "maker");
        maker->queue()->sync([&] {
            auto account = model::DAccount::createAccountWithPassword(
                               model::PPassword::pinPassword(password, ""), maker->accountsURL(), maker)
                               .value();
            auto image = model::DImage::initWithImage(
                gfx::Image::solid(gfx::Color{0.3, 0.4, 0.5, 1}, gfx::Size{16, 12}));
            auto passport = std::make_shared<model::DRuPassport>();
            passport->setScans({std::make_shared<model::DScan>(image)});
            const auto documents = account->user()->folders().front();
            documents->addDocuments({passport});
            (void)documents->saveWithError().value();
            const auto saved =
                core::files::listNames(account->accountURL() / model::DAccount::kImagesDirectoryName);
            if (saved && saved->size() == 1)
                scanName = saved->front();
            const auto staging = folder.path / "restorer" / "Backup";
            (void)core::files::createDirectories(staging / model::DAccount::kImagesDirectoryName);
            (void)core::files::copy(account->accountURL() / model::DAccount::kStoreFileName,
                                    staging / model::DAccount::kStoreFileName);
            (void)account->signOutWithError();
        });
        maker->queue()->drain();
    }
    if (scanName.empty()) {
        state.SkipWithError("the account saved no scan");
        return;
    }
    const auto domain = model::Domain::create(folder.path / "restorer");
    const Path images = domain->backupURL() / model::DAccount::kImagesDirectoryName;
    const Path planted = plantPicture(images);
    beginAsAPicture(planted, password);
    std::filesystem::rename(planted, images / scanName);
    double peak = 0;
    std::string failure; // outlives the benchmark's look at it
    for (auto _ : state) {
        const double start = statusMegabytes("VmRSS");
        resetPeak();
        std::optional<core::Error> answer;
        model::BackupRestore::syncInWithPassword(
            domain, password, {}, [&answer](bool, std::optional<core::Error> error) {
                answer = error.value_or(core::Error::posix(0, "no error"));
            });
        domain->queue()->drain();
        core::RunLoop::main().runUntilIdle();
        peak = std::max(peak, statusMegabytes("VmHWM") - start);
        if (!answer || !answer->is(model::Domain::kErrorDomain, model::Domain::kBackupLacksPictures)) {
            failure = answer ? answer->describe() : "the restore did not answer";
            state.SkipWithError(failure.c_str());
        }
    }
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPlantedBytes));
    core::RunLoop::main().resetForTesting();
}
BENCHMARK(BM_RestoreCheckOfAPlantedPicture)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
