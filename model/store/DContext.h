#pragma once

#include "model/store/PImageStore.h"
#include "model/store/PPassword.h"
#include "model/store/PStore.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/Result.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The working context of one signed-in account: its store file, its image store and its serial
// account queue. Everything that touches the stores runs on that queue; objects keep the context
// they were loaded or saved through. The context also runs the operations that span both stores:
// archive, restore and the two-phase password change.
class DContext final {
public:
    using Path = core::files::Path;
    using ProgressBlock = PImageStore::ProgressBlock;

    static constexpr std::string_view kStoreName{"ob"};
    static constexpr std::string_view kImagesName{"im"};

    static std::shared_ptr<DContext> create(std::shared_ptr<PStore> store,
                                            std::shared_ptr<PImageStore> imageStore,
                                            std::shared_ptr<core::SerialQueue> queue);
    DContext(std::shared_ptr<PStore> store, std::shared_ptr<PImageStore> imageStore,
             std::shared_ptr<core::SerialQueue> queue);
    DContext(const DContext&) = delete;
    DContext& operator=(const DContext&) = delete;

    PStore& store() const { return *m_store; }
    PImageStore& imageStore() const { return *m_imageStore; }
    core::SerialQueue& queue() const { return *m_queue; }
    const std::shared_ptr<core::SerialQueue>& sharedQueue() const { return m_queue; }

    // The text against the open store's password, in memory; any thread (PStore::checkPassword).
    bool checkPassword(std::string_view password) const { return m_store->checkPassword(password); }

    // Writes the store file, then removes the picture files it no longer names.
    core::Status saveStoreWithError();

    // The account into `directory`: "ob" with the current password, then a copy of "im".
    core::Status archiveAtURL(const Path& directory, const ProgressBlock& progress);
    // Replaces the account's data by an archive holding "ob" and "im". Both must be there and "ob"
    // must open with the password before anything is replaced; a failure on the way puts the
    // previous pictures back and the archive where it was, so the store file and the pictures
    // always stay a pair. The files pass through `tempBase` (the password change's directory), so
    // that recoverInterruptedPasswordChange also finishes or undoes a restore cut off half way.
    core::Status unarchiveByMovingAtURL(const Path& directory, std::string_view password,
                                        const Path& tempBase);

    // -- password change: prepare into `tempBase` ("ob" and "im" re-encrypted), then commit.
    core::Status prepareChangePassword(const PPassword& password, const Path& tempBase,
                                       const ProgressBlock& progress);
    // Swaps both in; a failure at any step leaves the store and every picture under the old password.
    core::Status commitChangePasswordWithError();
    // Removes the temporary directory and forgets the preparation.
    core::Status cancelChangePassowrdWithError();
    const std::optional<Path>& preparedBaseURL() const { return m_preparedBaseURL; }

    // Finishes or undoes a commit or a restore that was cut off (the process ended between its
    // renames), judging by what lies in `tempBase`. Call before opening the account. Success when nothing was
    // pending.
    static core::Status recoverInterruptedPasswordChange(const Path& imagesURL, const Path& tempBase);

    // Damaged entries and references met while loading: skipped, kept for the next save, and
    // reported here. Any thread.
    void reportDamage(core::Error error);
    std::vector<core::Error> damageReports() const;

private:
    std::shared_ptr<PStore> m_store;
    std::shared_ptr<PImageStore> m_imageStore;
    std::shared_ptr<core::SerialQueue> m_queue;
    std::optional<Path> m_preparedBaseURL;
    mutable std::mutex m_damageMutex;
    std::vector<core::Error> m_damage;
};

} // namespace model
