// The Dropbox backup reader over an app folder of any content: the download into the staging
// directory through the file system stand-in, and the header read from it. Exactly one answer comes,
// and only picture names reach the staging directory.

#include "BackupFolder.h"
#include "model/backup/DropboxBackupDownload.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Uuid.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct Fixture {
    Fixture() {
        auto made = core::files::makeTemporaryDirectory("dv-fuzz-dropbox");
        if (!made)
            std::abort();
        root = *made;
        core::RunLoop::main().bindToCurrentThread();
    }
    core::files::Path root;
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& f = fixture();
    // A queue per input: its thread ends with the input, and with it what the thread holds.
    const auto queue = std::make_shared<core::SerialQueue>("fuzz download");
    fuzz::FuzzInput input(data, size);
    (void)fuzz::BackupFolder::write(input, f.root / "App" / "AccountBackup");
    const auto staging = f.root / "Backup";
    (void)core::files::createDirectories(staging);

    auto fileSystem = services::dropbox::DropboxFileSystem::create(
        std::make_shared<services::dropbox::DropboxAccount>(f.root / "App"));
    int answers = 0;
    auto future = model::DropboxBackupDownload::start(
        queue, staging, [](float) {},
        [&answers](std::optional<model::PAccount>, std::optional<core::Error>) { ++answers; }, fileSystem);
    for (int turn = 0; turn < 10000 && answers == 0; ++turn) {
        queue->drain();
        core::RunLoop::main().runUntilIdle();
        if (answers == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    fileSystem->finishTransfers();
    queue->drain();
    core::RunLoop::main().runUntilIdle();
    if (answers != 1)
        std::abort();
    if (auto names = core::files::listNames(staging / "im"); names)
        for (const auto& name : *names)
            if (!core::isUuidString(name))
                std::abort();
    return 0;
}
