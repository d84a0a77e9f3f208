/*
 * Asks the domain for a backup through three calls, each made while there is none to bring back.
 * The first two run with their service switched off or unlinked and expect that service's error;
 * the third expects false with no error. Each answer lands in a recorder, whose call count must be
 * exactly one once the queues have been drained.
 */
#include "model/account/AccountTestSupport.h"
#include "model/account/Domain.h"
#include "platform/services/CloudContainer.h"
#include "platform/services/Dropbox.h"
#include "platform/services/DropboxFileSystem.h"

#include <gtest/gtest.h>

namespace {

using accounttest::Answer;

// The registry's own doors to the backup workers: each answers once, on the main loop, with the
// registry's errors for the cases where there is nothing to bring back.
class DomainBackupTest : public accounttest::DomainTest {
protected:
    // Work can hop from the secondary queue to the main loop and back, so a single pass could stop
    // halfway; three passes follow it through three such hops.
    void drainBoth() {
        for (int i = 0; i < 3; ++i) {
            domain->secondaryQueue()->drain();
            settle();
        }
    }
};

TEST_F(DomainBackupTest, EachDoorAnswersOnceWhenThereIsNothingToBringBack) {
    auto& container = services::CloudContainer::shared();
    // The container is shared by the whole process, so its setting is put back before the first
    // expectation: a failed check cannot leave it off for later tests.
    const bool wasEnabled = container.isEnabled();
    container.setEnabled(false);
    Answer<std::optional<model::PAccount>> iCloud;
    domain->downloadICloudBackupWithProgress(nullptr, iCloud.recorder());
    drainBoth();
    container.setEnabled(wasEnabled);
    EXPECT_EQ(iCloud.calls, 1);
    EXPECT_FALSE(iCloud.result);
    EXPECT_TRUE(iCloud.error &&
                iCloud.error->is(model::Domain::kErrorDomain, model::Domain::kICloudNotAvailable));

    const auto linked = services::dropbox::DropboxFileSystem::shared();
    services::dropbox::DropboxFileSystem::setShared(nullptr);
    Answer<std::optional<model::PAccount>> dropbox;
    domain->downloadDropboxBackupWithProgress(nullptr, dropbox.recorder());
    drainBoth();
    services::dropbox::DropboxFileSystem::setShared(linked);
    EXPECT_EQ(dropbox.calls, 1);
    EXPECT_FALSE(dropbox.result);
    EXPECT_TRUE(dropbox.error &&
                dropbox.error->is(services::dropbox::kErrorDomain, services::dropbox::kErrorNotLinked));

    Answer<bool> restored;
    domain->syncInWithPassword("1234", restored.recorder());
    drainBoth();
    EXPECT_EQ(restored.calls, 1);
    EXPECT_FALSE(restored.result);
    EXPECT_FALSE(restored.error) << "no downloaded backup is no failure";
}

} // namespace
