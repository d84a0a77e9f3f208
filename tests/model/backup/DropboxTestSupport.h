/*
 * Gives Dropbox backup tests one temporary directory that plays both sides of a backup, with
 * helpers to fill each side and read it back. DropboxFixture keeps the app folder, the local
 * archive and the staged uploads apart below a single root, which TearDown removes. Transfers and
 * the main loop's clock move by hand and the wall clock stands still, so the test decides when
 * something happens. RecordingDelegate collects a backup's reports behind a mutex for the test to
 * examine.
 */
#pragma once

#include "model/backup/DropboxBackup.h"
#include "model/store/PPassword.h"
#include "model/store/PStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/RunLoop.h"
#include "platform/services/DropboxAccount.h"
#include "platform/services/DropboxFileSystem.h"
#include "platform/services/DropboxPath.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace dropboxtest {

using core::files::Path;
using services::dropbox::DropboxFileSystem;
using services::dropbox::DropboxPath;

// Image names as the image store makes them.
inline const std::string kA = "AAAAAAAA-0000-4000-8000-000000000001";
inline const std::string kB = "BBBBBBBB-0000-4000-8000-000000000002";
inline const std::string kC = "CCCCCCCC-0000-4000-8000-000000000003";
inline const std::string kD = "DDDDDDDD-0000-4000-8000-000000000004";

// An unreadable file yields a marker text, so a comparison fails with a visible value instead of
// using an empty result.
inline std::string readText(const Path& path) {
    auto bytes = testing_support::readBytes(path);
    return bytes ? core::textOf(bytes.value()) : std::string("<missing>");
}

// A failed ASSERT returns from this helper only; the calling test carries on unless it checks for
// the failure itself.
inline void writeText(const Path& path, std::string_view text) {
    ASSERT_TRUE(core::files::createDirectories(path.parent_path()).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(path, text).ok());
}

// A store file with a PIN, written on its own (so with its own salt).
inline void writeStore(const Path& url, const std::string& pin) {
    ASSERT_TRUE(core::files::createDirectories(url.parent_path()).ok());
    auto store = model::PStore::initCreateWithURL(url, model::PPassword::pinPassword(pin));
    ASSERT_TRUE(store.ok());
    ASSERT_TRUE((*store)->loadWithError().ok());
    ASSERT_TRUE((*store)->saveWithError().ok());
}

// An app folder on a file system whose transfers move only when a test steps them, and the main
// loop on a manual clock.
class DropboxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The main loop is shared by the whole process, so what is changed here has to be put back
        // in TearDown.
        core::RunLoop::main().bindToCurrentThread();
        core::RunLoop::main().resetForTesting();
        clock = core::RunLoop::main().useManualClock();
        core::WallClock::setFixedForTesting(1'750'000'000.0);
        auto made = core::files::makeTemporaryDirectory("dv-dropbox-backup-test");
        ASSERT_TRUE(made.ok());
        root = made.value();
        fileSystem = DropboxFileSystem::create(
            std::make_shared<services::dropbox::DropboxAccount>(root / "App"), stagingRoot());
        fileSystem->setManualTransfers(true);
    }
    void TearDown() override {
        // The file system is released before the directory it works in is deleted.
        fileSystem.reset();
        core::RunLoop::main().resetForTesting();
        core::RunLoop::main().useSteadyClock();
        core::WallClock::resetForTesting();
        (void)core::files::removeAll(root);
    }

    Path app(std::string_view relative) const { return root / "App" / relative; }
    // Where the clients stage what they upload (the program's is in its data directory).
    Path stagingRoot() const { return root / "Staging"; }
    Path archive() const { return root / "Temp"; }
    Path remoteImage(const std::string& name) const { return app("AccountBackup/im/" + name); }

    // Archive pictures hold "new " plus their name and remote ones "old " plus it, so the text at
    // remoteImage(kA) shows whether a backup replaced that picture.
    void makeArchive(const std::string& pin, const std::vector<std::string>& images) {
        writeStore(archive() / "ob", pin);
        ASSERT_TRUE(core::files::createDirectories(archive() / "im").ok());
        for (const auto& name : images)
            writeText(archive() / "im" / name, "new " + name);
    }
    // Without a pin no ob file is written, yet the im folder is made in any case, which allows a
    // remote side with pictures but no store.
    void makeRemote(const std::optional<std::string>& pin, const std::vector<std::string>& images) {
        if (pin)
            writeStore(app("AccountBackup/ob"), *pin);
        ASSERT_TRUE(core::files::createDirectories(app("AccountBackup/im")).ok());
        for (const auto& name : images)
            writeText(remoteImage(name), "old " + name);
    }

    Path root;
    std::shared_ptr<core::ManualClock> clock;
    std::shared_ptr<DropboxFileSystem> fileSystem;
};

// What a backup told its delegate.
class RecordingDelegate final : public model::DropboxBackupDelegate {
public:
    void dropboxBackupDidComplete(model::DropboxBackup&, std::optional<double> result,
                                  std::optional<core::Error> error) override {
        std::lock_guard lock(m_mutex);
        ++completions;
        this->result = result;
        this->error = std::move(error);
    }
    void dropboxBackupDidProgress(model::DropboxBackup&, float value) override {
        std::lock_guard lock(m_mutex);
        progress.push_back(value);
    }
    // Takes the lock so the count can be polled while another thread reports; the public fields
    // are read without it, so read them once reports have ended.
    int completionCount() const {
        std::lock_guard lock(m_mutex);
        return completions;
    }

    int completions{0};
    std::optional<double> result;
    std::optional<core::Error> error;
    std::vector<float> progress;

private:
    mutable std::mutex m_mutex;
};

} // namespace dropboxtest
