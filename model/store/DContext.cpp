#include "model/store/DContext.h"

#include "model/store/PStoreError.h"
#include "platform/core/Uuid.h"

#include <cerrno>

namespace model {
namespace {

constexpr std::string_view kImagesAside{"im.old"};

} // namespace

std::shared_ptr<DContext> DContext::create(std::shared_ptr<PStore> store,
                                           std::shared_ptr<PImageStore> imageStore,
                                           std::shared_ptr<core::SerialQueue> queue) {
    return std::make_shared<DContext>(std::move(store), std::move(imageStore), std::move(queue));
}

DContext::DContext(std::shared_ptr<PStore> store, std::shared_ptr<PImageStore> imageStore,
                   std::shared_ptr<core::SerialQueue> queue)
    : m_store(std::move(store)), m_imageStore(std::move(imageStore)), m_queue(std::move(queue)) {}

core::Status DContext::saveStoreWithError() {
    if (auto saved = m_store->saveWithError(); !saved)
        return saved;
    m_imageStore->removeScheduled();
    return core::success();
}

core::Status DContext::archiveAtURL(const Path& directory, const ProgressBlock& progress) {
    if (auto made = core::files::createDirectories(directory); !made)
        return made;
    if (auto archived = m_store->archiveAtURL(directory / kStoreName); !archived)
        return archived;
    return m_imageStore->archiveAtURL(directory / kImagesName, progress);
}

core::Status DContext::unarchiveByMovingAtURL(const Path& directory, std::string_view password,
                                              const Path& tempBase) {
    const Path store = directory / kStoreName;
    const Path images = directory / kImagesName;
    if (!core::files::isFile(store))
        return PStoreError::unarchiveURLInvalidErrorWithURL(store);
    if (!core::files::isDirectory(images))
        return PStoreError::unarchiveURLInvalidErrorWithURL(images);

    // The archive goes through the same place and the same renames as a password change, so that
    // a process ended half way is finished or undone at the next opening like one: the pictures
    // come in first, the store file last, and while "ob" still waits in `tempBase` the old
    // pictures beside it are the ones that belong.
    if (core::files::exists(tempBase))
        if (auto removed = core::files::removeAll(tempBase); !removed)
            return removed;
    if (auto made = core::files::createDirectories(tempBase); !made)
        return made;
    const Path waitingStore = tempBase / kStoreName;
    const Path waitingImages = tempBase / kImagesName;
    const Path current = m_imageStore->storeURL();
    const Path aside = tempBase / kImagesAside;
    bool setAside = false;
    bool broughtIn = false;
    // Puts the archive back where it was (for another try) and the old pictures in place.
    auto undo = [&](core::Status status) {
        if (broughtIn)
            (void)core::files::move(current, waitingImages);
        if (setAside)
            (void)core::files::move(aside, current);
        if (core::files::exists(waitingImages))
            (void)core::files::move(waitingImages, images);
        if (core::files::exists(waitingStore))
            (void)core::files::move(waitingStore, store);
        (void)core::files::removeAll(tempBase);
        return status;
    };
    if (auto moved = core::files::move(store, waitingStore); !moved)
        return undo(moved);
    if (auto moved = core::files::move(images, waitingImages); !moved)
        return undo(moved);
    // An account without a picture directory sets an empty one aside: its presence is what
    // tells the recovery that pictures came in.
    if (auto moved = core::files::exists(current) ? core::files::move(current, aside)
                                                  : core::files::createDirectories(aside);
        !moved)
        return undo(moved);
    setAside = true;
    if (auto moved = core::files::move(waitingImages, current); !moved)
        return undo(moved);
    broughtIn = true;
    // The store half verifies the archive with the password before it replaces anything.
    if (auto unarchived = m_store->unarchiveByMovingAtURL(waitingStore, password); !unarchived)
        return undo(unarchived);
    (void)core::files::removeAll(tempBase);
    m_imageStore->setPassword(std::string(password));
    return core::success();
}

core::Status DContext::prepareChangePassword(const PPassword& password, const Path& tempBase,
                                             const ProgressBlock& progress) {
    m_preparedBaseURL = tempBase;
    if (auto made = core::files::createDirectories(tempBase); !made) {
        m_preparedBaseURL.reset();
        return made;
    }
    core::Status prepared = m_store->prepareChangePassword(password, tempBase / kStoreName);
    if (prepared)
        prepared = m_imageStore->prepareChangePassword(password.password(), tempBase / kImagesName, progress);
    if (!prepared) {
        (void)cancelChangePassowrdWithError();
        return prepared;
    }
    return core::success();
}

core::Status DContext::commitChangePasswordWithError() {
    if (!m_preparedBaseURL)
        return PStoreError::nothingPreparedError();
    const Path base = *m_preparedBaseURL;
    const Path images = m_imageStore->storeURL();
    const Path prepared = base / kImagesName;
    const Path aside = base / kImagesAside;
    auto fail = [this](core::Status status) {
        (void)cancelChangePassowrdWithError();
        return status;
    };

    // Both prepared halves up to date and the store half verified: nothing of the account moved yet.
    if (auto ready = m_store->readyPreparedChange(); !ready)
        return fail(ready);
    if (auto ready = m_imageStore->readyPreparedChange(); !ready)
        return fail(ready);
    if (core::files::exists(aside))
        (void)core::files::removeAll(aside);

    // The pictures go in first, the old ones kept aside inside the temporary directory; the store
    // file follows with one rename. While "ob" still waits in the temporary directory the change can
    // be undone, which is also how recoverInterruptedPasswordChange reads an interrupted commit.
    if (auto moved = core::files::move(images, aside); !moved)
        return fail(moved);
    if (auto moved = core::files::move(prepared, images); !moved) {
        (void)core::files::move(aside, images);
        return fail(moved);
    }
    if (auto adopted = m_store->adoptPreparedChange(); !adopted) {
        (void)core::files::move(images, prepared);
        (void)core::files::move(aside, images);
        return fail(adopted);
    }
    (void)core::files::removeAll(aside);
    m_imageStore->adoptPreparedPassword();
    m_preparedBaseURL.reset();
    return core::success();
}

core::Status DContext::cancelChangePassowrdWithError() {
    (void)m_store->cancelChangePassword();
    (void)m_imageStore->cancelChangePassword();
    core::Status status = core::success();
    if (m_preparedBaseURL && core::files::exists(*m_preparedBaseURL))
        status = core::files::removeAll(*m_preparedBaseURL);
    m_preparedBaseURL.reset();
    return status;
}

core::Status DContext::recoverInterruptedPasswordChange(const Path& imagesURL, const Path& tempBase) {
    const Path aside = tempBase / kImagesAside;
    if (!core::files::exists(aside))
        return core::success();
    if (core::files::isFile(tempBase / kStoreName)) {
        // The store file was not swapped yet: the old pictures go back.
        if (core::files::exists(imagesURL)) {
            if (core::files::exists(tempBase / kImagesName))
                return core::Error::posix(EEXIST, "recover pictures " + imagesURL.string());
            if (auto moved = core::files::move(imagesURL, tempBase / kImagesName); !moved)
                return moved;
        }
        return core::files::move(aside, imagesURL);
    }
    // The store file was swapped: the new pictures are in place, the old ones are left over.
    return core::files::removeAll(aside);
}

void DContext::reportDamage(core::Error error) {
    std::lock_guard lock(m_damageMutex);
    m_damage.push_back(std::move(error));
}

std::vector<core::Error> DContext::damageReports() const {
    std::lock_guard lock(m_damageMutex);
    return m_damage;
}

} // namespace model
