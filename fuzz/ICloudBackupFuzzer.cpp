// The iCloud backup reader over a downloaded folder of any content: the copy into the staging
// directory and the header read from it. Only picture names reach the staging directory.

#include "BackupFolder.h"
#include "model/backup/ICloudBackupDownload.h"
#include "model/store/PStore.h"
#include "platform/core/Uuid.h"

namespace {

const core::files::Path& root() {
    static const core::files::Path path = [] {
        auto made = core::files::makeTemporaryDirectory("dv-fuzz-icloud");
        if (!made)
            std::abort();
        return *made;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const auto folder = root() / "Dorvella";
    const auto staging = root() / "Backup";
    (void)fuzz::BackupFolder::write(input, folder);
    if (core::files::exists(staging))
        (void)core::files::removeAll(staging);
    if (model::ICloudBackupDownload::copyBackupFolder(folder, staging))
        (void)model::PStore::openAccountWithStoreURL(staging / "ob");
    if (auto names = core::files::listNames(staging / "im"); names)
        for (const auto& name : *names)
            if (!core::isUuidString(name))
                std::abort();
    return 0;
}
