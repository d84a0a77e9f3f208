/*
 * Gives store tests a small object tree and an account to keep it in. A Shelf owns Binders and a
 * Binder owns scans; saving an owner hands its children to the same batch and writes their refs
 * into its own dictionary, and loading follows those refs back down. Account wires a store, an
 * image store and a serial queue in a temporary directory into one context, and can open the same
 * files again for comparison with live objects.
 */
#pragma once

// Small owners built on DObject the way the model's documents and folders are: they declare their
// table, their keys and what they own, and nothing else.

#include "PictureSupport.h"
#include "StoreTestSupport.h"
#include "model/documents/DScan.h"
#include "model/store/DContext.h"
#include "model/store/DSaveBatch.h"
#include "model/store/PProtocol.h"
#include "model/store/PSerializer.h"
#include "platform/core/Queues.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace storetest {

// Like a document: a name and ordered scans; drops removed scans at its next save.
class Binder final : public model::DObject {
public:
    std::string name;

    const std::vector<std::shared_ptr<model::DScan>>& scans() const { return m_scans; }
    // Scans are compared by pointer, so an equal-looking but different object counts as a
    // replacement. The search has to finish before the move, which empties the argument.
    void setScans(std::vector<std::shared_ptr<model::DScan>> scans) {
        for (const auto& old : m_scans)
            if (std::find(scans.begin(), scans.end(), old) == scans.end())
                deleteAtNextSave(old);
        m_scans = std::move(scans);
    }
    void addScan(std::shared_ptr<model::DScan> scan) { m_scans.push_back(std::move(scan)); }

    std::string_view entityName() const override { return model::PStore::kDocuments; }
    // Tells the base class what goes with this object: deleting a binder also deletes the scans
    // listed here.
    std::vector<std::shared_ptr<model::DObject>> ownedObjects() const override {
        return {m_scans.begin(), m_scans.end()};
    }

protected:
    core::Status loadWithDictionary(const Json* dictionary,
                                    const std::shared_ptr<model::DContext>& context) override {
        // A missing or unreadable name becomes an empty string, so it does not stop the binder
        // from loading.
        name = model::PSerializer::deserializeString(
                   model::PSerializer::valueForKey(*dictionary, model::PKey::name))
                   .value_or("");
        // Elements that cannot be loaded are left out and reported through the context, which is
        // why this still returns success.
        m_scans = loadOwnedList<model::DScan>(dictionary, model::PKey::scans, context);
        return core::success();
    }
    core::Result<bool> saveWithRef(const model::PRef&, Json& dictionary, model::DSaveBatch& batch) override {
        model::PSerializer::serializeValue(name, model::PKey::name, dictionary);
        // saveAll comes first because it yields the refs the list is made of, including those of
        // scans that are new in this save.
        writeOwnedList(model::PKey::scans, batch.saveAll(m_scans), dictionary);
        return true;
    }

private:
    std::vector<std::shared_ptr<model::DScan>> m_scans;
};

// Like a folder: ordered binders; removing one deletes it (and its scans) at the next save.
class Shelf final : public model::DObject {
public:
    const std::vector<std::shared_ptr<Binder>>& binders() const { return m_binders; }
    void addBinder(std::shared_ptr<Binder> binder) { m_binders.push_back(std::move(binder)); }
    void removeBinder(const std::shared_ptr<Binder>& binder) {
        std::erase(m_binders, binder);
        deleteAtNextSave(binder);
    }

    std::string_view entityName() const override { return model::PStore::kFolders; }
    std::vector<std::shared_ptr<model::DObject>> ownedObjects() const override {
        return {m_binders.begin(), m_binders.end()};
    }

protected:
    core::Status loadWithDictionary(const Json* dictionary,
                                    const std::shared_ptr<model::DContext>& context) override {
        // Each Binder loaded here loads its own scans in turn, so one call on the shelf brings
        // back the whole tree.
        m_binders = loadOwnedList<Binder>(dictionary, model::PKey::documents, context);
        return core::success();
    }
    core::Result<bool> saveWithRef(const model::PRef&, Json& dictionary, model::DSaveBatch& batch) override {
        writeOwnedList(model::PKey::documents, batch.saveAll(m_binders), dictionary);
        return true;
    }

private:
    std::vector<std::shared_ptr<Binder>> m_binders;
};

// An open account in a temporary directory: store, image store, queue and context.
class Account final {
public:
    // The body runs after all members are set up, so open() can already use the directory and the
    // queue.
    explicit Account(std::string password = "secret") : m_password(std::move(password)) {
        context = open(m_password, true);
    }

    std::shared_ptr<model::DContext> open(const std::string& password, bool create = false) const {
        auto store =
            create ? model::PStore::initCreateWithURL(storeURL(), model::PPassword::masterPassword(password))
                   : model::PStore::initOpenWithURL(storeURL(), password);
        EXPECT_TRUE(store.ok());
        // EXPECT_TRUE records a failure but carries on, and ASSERT_TRUE cannot be used in a
        // function that returns a value, so this return keeps the lines below from using a store
        // that is not there.
        if (!store.ok())
            return nullptr;
        const auto loaded = (*store)->loadWithError();
        EXPECT_TRUE(loaded.ok()) << loaded.error().describe();
        auto images = model::PImageStore::initWithURL(imagesURL(), password);
        EXPECT_TRUE(images.ok());
        // Every context opened here shares the account's queue, so draining it also covers work
        // started through a reopened one.
        return model::DContext::create(*store, *images, queue);
    }
    // A second, independent view of what is on disk.
    std::shared_ptr<model::DContext> reopen() const { return open(m_password); }

    core::files::Path storeURL() const { return directory / "ob"; }
    core::files::Path imagesURL() const { return directory / "im"; }
    // Returns 0 also when the directory cannot be listed, for example because it does not exist.
    std::size_t imageFileCount() const {
        auto names = core::files::listNames(imagesURL());
        return names.ok() ? names->size() : 0;
    }
    // Copies the table as it stands in memory, which may be ahead of the store file. An unknown
    // table name throws.
    nlohmann::json table(std::string_view name) const {
        return context->store().data()->at(std::string(name));
    }

    // Declared first and so destroyed last, after the account has let go of its context and queue.
    TemporaryDirectory directory;
    std::shared_ptr<core::SerialQueue> queue = std::make_shared<core::SerialQueue>("account");
    std::shared_ptr<model::DContext> context;

private:
    std::string m_password;
};

// The scan is unsaved and holds its picture in memory until an owner's save stores it.
inline std::shared_ptr<model::DScan> newScan(int width = 12, int height = 8) {
    return model::DScan::initWithImage(twoColourPicture(width, height));
}

} // namespace storetest
