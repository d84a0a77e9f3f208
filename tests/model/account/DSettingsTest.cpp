/*
 * Exercises DSettings against a PStore kept in a temporary directory. A setter changes the shown
 * value at once, queues a write of the store's header and answers on the main loop, so the tests
 * call settle on the queue before they look at answers or at the file. Results are compared from
 * several sides: the settings object, the recorded answers and the header read back from disk.
 * Failing writes are produced by swapping the store's file writer.
 */
#include "model/account/DSettings.h"

#include "AccountTestSupport.h"
#include "model/store/PStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using model::DSettings;
using model::PasswordGuardInterval;
using model::PStore;

class DSettingsTest : public accounttest::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        auto made = PStore::initCreateWithURL(storeURL(), model::PPassword::pinPassword("1234", "hint"));
        ASSERT_TRUE(made.ok());
        store = *made;
        ASSERT_TRUE(store->loadWithError().ok());
        // Saved before the test body runs, so settingsOnDisk has a file to read even when the test
        // itself has written nothing yet.
        ASSERT_TRUE(store->saveWithError().ok());
    }
    void TearDown() override {
        // Drained first, so queued writes end while the store and the directory still exist.
        queue->drain();
        MainLoopTest::TearDown();
    }

    core::files::Path storeURL() const { return directory.path() / "ob"; }
    // The settings as the file on disk holds them, read without the password.
    std::optional<model::PSettings> settingsOnDisk() const {
        // EXPECT is used because ASSERT cannot leave a function that returns a value. An
        // unreadable header gives nullopt, just as a header without settings does, but the failed
        // expectation still marks the test.
        auto header = PStore::openAccountWithStoreURL(storeURL());
        EXPECT_TRUE(header.ok());
        return header.ok() ? header->settings() : std::nullopt;
    }
    // Writes a header settings record as an older or foreign file might hold it.
    void writeHeaderSettings(const nlohmann::json& settings) {
        // This is a copy, so the edit reaches the store through updateAccount and the disk through
        // the save. A failed ASSERT in here leaves this helper, not the calling test.
        auto account = *store->account();
        account.setSettings(model::PSettings::initWithDictionary(settings).value());
        store->updateAccount(account);
        ASSERT_TRUE(store->saveWithError().ok());
    }

    // Declared first and so destroyed last: the directory outlives the queue and the store that
    // work on its files.
    accounttest::TemporaryDirectory directory;
    std::shared_ptr<core::SerialQueue> queue = std::make_shared<core::SerialQueue>("account");
    std::shared_ptr<PStore> store;
};

TEST_F(DSettingsTest, ReadsTheHeaderAsStored) {
    struct Case {
        const char* what;
        nlohmann::json settings;
        std::optional<int> code; // nullopt: no interval
        bool selfDestruction;
    };
    // The expected number is the interval's code, not its minutes: 5 minutes has code 4, while 2
    // minutes has code 2. A missing entry reads as code 0, but an entry that matches no interval
    // reads as null. 4294967297 is 2^32 + 1, which would become 1 if it were cut to 32 bits.
    const Case cases[] = {
        {"no stored interval", {{"selfDestructionEnabled", true}}, 0, true},
        {"5 minutes", {{"passwordGuardInterval", 5}, {"selfDestructionEnabled", false}}, 4, false},
        {"a stored 4 matches no interval",
         {{"passwordGuardInterval", 4}, {"selfDestructionEnabled", true}},
         std::nullopt,
         true},
        {"no stored flag reads as off", {{"passwordGuardInterval", 2}}, 2, false},
        {"minutes beyond 32 bits match no interval, not 1 minute",
         {{"passwordGuardInterval", 4294967297LL}, {"selfDestructionEnabled", true}},
         std::nullopt,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeHeaderSettings(c.settings);
        // Created after the header is written, because all cases share one store and each replaces
        // the record of the case before.
        const auto settings = DSettings::create(store, queue);
        if (c.code) {
            ASSERT_NE(settings->passwordGuardInterval(), nullptr);
            EXPECT_EQ(settings->passwordGuardInterval()->code(), *c.code);
        } else {
            EXPECT_EQ(settings->passwordGuardInterval(), nullptr);
        }
        EXPECT_EQ(settings->selfDestructionEnabled(), c.selfDestruction);
    }
}

TEST_F(DSettingsTest, ANewAccountStartsAtOnceWithSelfDestructionOn) {
    const auto settings = DSettings::create(store, queue);
    // Pointers are compared here, so fromMinutes has to return the same object each time it is
    // given the same minutes.
    EXPECT_EQ(settings->passwordGuardInterval(), PasswordGuardInterval::fromMinutes(0));
    EXPECT_TRUE(settings->selfDestructionEnabled());
    EXPECT_EQ(DSettings::passwordAttemptsBeforeSelfDestruction(), 10);
}

TEST_F(DSettingsTest, ChangesAreSeenAtOnceAndWrittenInOrder) {
    const auto settings = DSettings::create(store, queue);
    accounttest::Answer<bool> first, second, third;
    settings->setPasswordGuardInterval(PasswordGuardInterval::fromMinutes(3), first.recorder());
    EXPECT_EQ(settings->passwordGuardInterval()->toMinutes(), 3) << "before any write";
    settings->setSelfDestructionEnabled(false, second.recorder());
    // Replaces the 3 minutes while their write may still be pending. The file must end with 5,
    // which holds only if the writes keep the order of the calls.
    settings->setPasswordGuardInterval(PasswordGuardInterval::fromMinutes(5), third.recorder());
    EXPECT_EQ(first.calls, 0) << "answers come on the main loop";
    settle(*queue);

    // The first change gets its own successful answer too, although the third one replaced its
    // value.
    for (const auto* answer : {&first, &second, &third}) {
        EXPECT_EQ(answer->calls, 1);
        EXPECT_TRUE(answer->result);
        EXPECT_FALSE(answer->error);
    }
    const auto onDisk = settingsOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->passwordGuardInterval(), 5);
    EXPECT_FALSE(onDisk->selfDestructionEnabled());
    EXPECT_EQ(store->password().password(), "1234") << "the file still opens with the account password";
    auto reopened = PStore::initOpenWithURL(storeURL(), "1234");
    ASSERT_TRUE(reopened.ok());
    EXPECT_TRUE((*reopened)->loadWithError().ok());
}

TEST_F(DSettingsTest, NoIntervalRemovesTheStoredMinutesAndReadsBackAsAtOnce) {
    writeHeaderSettings({{"passwordGuardInterval", 2}, {"selfDestructionEnabled", true}});
    const auto settings = DSettings::create(store, queue);
    // The answer callback can be left out; the write is queued all the same, so settle is still
    // needed.
    settings->setPasswordGuardInterval(nullptr);
    EXPECT_EQ(settings->passwordGuardInterval(), nullptr);
    settle(*queue);
    const auto onDisk = settingsOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_FALSE(onDisk->passwordGuardInterval().has_value());
    EXPECT_TRUE(onDisk->selfDestructionEnabled()) << "the other setting is kept";
    // The object that made the change shows null, but a new one finds no stored minutes and falls
    // back to 0.
    EXPECT_EQ(DSettings::create(store, queue)->passwordGuardInterval(),
              PasswordGuardInterval::fromMinutes(0));
}

TEST_F(DSettingsTest, AHeaderWithoutSettingsGainsARecordOnTheFirstChange) {
    auto account = *store->account();
    account.setSettings(std::nullopt);
    store->updateAccount(account);
    ASSERT_TRUE(store->saveWithError().ok());
    ASSERT_FALSE(settingsOnDisk());

    const auto settings = DSettings::create(store, queue);
    // Without a record the flag reads as off, unlike in a new account, where it is on. The record
    // made by the first change must store that same off value.
    EXPECT_FALSE(settings->selfDestructionEnabled());
    settings->setPasswordGuardInterval(PasswordGuardInterval::fromMinutes(1));
    settle(*queue);
    const auto onDisk = settingsOnDisk();
    ASSERT_TRUE(onDisk) << "the change is not lost for want of a record";
    EXPECT_EQ(onDisk->passwordGuardInterval(), 1);
    EXPECT_FALSE(onDisk->selfDestructionEnabled()) << "the flag keeps what was shown";
}

TEST_F(DSettingsTest, AFailedWriteIsReportedAndTheValueGoesBackToWhatTheFileHolds) {
    const auto settings = DSettings::create(store, queue);
    // Installed before the setters run, so both queued saves meet the full-disk error.
    store->setFileWriter([](const core::files::Path&, core::ByteView) -> core::Status {
        return core::Error::posix(ENOSPC, "write");
    });
    accounttest::Answer<bool> interval, flag;
    // Both changes are queued before either has failed, so undoing one must not bring back the
    // unsaved value of the other.
    settings->setPasswordGuardInterval(PasswordGuardInterval::fromMinutes(5), interval.recorder());
    settings->setSelfDestructionEnabled(false, flag.recorder());
    settle(*queue);

    for (const auto* answer : {&interval, &flag}) {
        EXPECT_EQ(answer->calls, 1);
        EXPECT_FALSE(answer->result);
        ASSERT_TRUE(answer->error);
        EXPECT_EQ(answer->error->code, ENOSPC);
    }
    EXPECT_EQ(settings->passwordGuardInterval(), PasswordGuardInterval::fromMinutes(0));
    EXPECT_TRUE(settings->selfDestructionEnabled());

    // The header in memory went back too: the next successful save does not write the values the
    // screen was told did not stick.
    store->setFileWriter([](const core::files::Path& path, core::ByteView bytes) {
        return core::files::writeFileAtomically(path, bytes);
    });
    ASSERT_TRUE(store->saveWithError().ok());
    const auto onDisk = settingsOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->passwordGuardInterval(), 0);
    EXPECT_TRUE(onDisk->selfDestructionEnabled());
}

TEST_F(DSettingsTest, AFailedWriteDoesNotUndoALaterChangeThatSucceeded) {
    const auto settings = DSettings::create(store, queue);
    // The writer holds this counter by reference, so settle must finish the queued saves before
    // the test body ends.
    int writes = 0;
    store->setFileWriter([&writes](const core::files::Path& path, core::ByteView bytes) -> core::Status {
        if (++writes == 1)
            return core::Error::posix(EIO, "write");
        return core::files::writeFileAtomically(path, bytes);
    });
    accounttest::Answer<bool> failed, succeeded;
    settings->setPasswordGuardInterval(PasswordGuardInterval::fromMinutes(2), failed.recorder());
    settings->setPasswordGuardInterval(PasswordGuardInterval::fromMinutes(3), succeeded.recorder());
    settle(*queue);
    EXPECT_FALSE(failed.result);
    EXPECT_TRUE(succeeded.result);
    // The file starts at 0 minutes, the save of 2 fails and the save of 3 succeeds. If the first
    // failure simply restored the old value, the object would show 0 while the file holds 3.
    EXPECT_EQ(settings->passwordGuardInterval()->toMinutes(), 3);
    EXPECT_EQ(settingsOnDisk()->passwordGuardInterval(), 3);
}

} // namespace
