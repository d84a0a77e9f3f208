#pragma once

#include "model/store/PRef.h"
#include "platform/core/Result.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

class DContext;
class DSaveBatch;

// Base of every model object stored in an account: documents, scans, images, folders, the user.
//
// A subclass declares
//   - its table: entityName() ("documents", "scans", ...; empty for images, kept as files);
//   - its stored keys: loadWithDictionary() reads them, saveWithRef() writes them;
//   - what it owns: ownedObjects() lists everything it holds now; saveWithRef() saves each through
//     the batch (batch.save(object) gives the ref to write), and deleteAtNextSave() marks what it
//     dropped, which its next save removes (unless it is owned again by then).
//
// Threads. Objects belong to the thread that uses them (the main thread once loaded). A save
// collects everything it will write from the objects on that thread, into a DSaveBatch of plain
// values and immutable pictures; only that batch travels to the account queue, and the results
// (new refs, dropped pictures) are put back into the objects on the owning thread. Hooks therefore
// never touch the stores. Loads run on the account queue and build new objects there.
//
// A save is all or nothing: if any part fails (a picture that cannot be written, a full disk), the
// tables and the picture directory are put back as they were, the store file keeps its previous
// content and no object takes a ref.
class DObject : public std::enable_shared_from_this<DObject> {
public:
    using Json = nlohmann::json;
    using SaveCompletion = std::function<void(bool saved, std::optional<core::Error> error)>;

    virtual ~DObject();
    DObject(const DObject&) = delete;
    DObject& operator=(const DObject&) = delete;

    // -- loading (account queue)
    // The object of class K stored under the ref, its owned objects loaded with it.
    template <class K>
    static core::Result<std::shared_ptr<K>> loadWithRef(const PRef& ref,
                                                        const std::shared_ptr<DContext>& context) {
        auto object = std::make_shared<K>();
        auto dictionary = openEntry(object->entityName(), ref, context.get());
        if (!dictionary)
            return dictionary.error();
        if (auto loaded = object->initWithRef(ref, dictionary->get(), context); !loaded)
            return loaded.error();
        return object;
    }
    // The stored dictionary of an entity (null for classes without a table); code 1 when the table
    // has no such entry. For factories that look at the entry before choosing a class. A read-only
    // view into the table, not a copy (loading a whole account reads every entry once): valid until
    // the table next changes. Without a context (a document read on its own, outside any account)
    // every reference is an error: there is no store to read it from.
    static core::Result<std::shared_ptr<const Json>> openEntry(std::string_view entityName, const PRef& ref,
                                                               DContext* context);
    // Takes the ref and context, then reads the dictionary through loadWithDictionary().
    core::Status initWithRef(const PRef& ref, const Json* dictionary,
                             const std::shared_ptr<DContext>& context);

    // -- saving and deleting
    // In memory (account queue): under the object's own ref, or a new one. False when there was
    // nothing to save (a picture without content, a scan already written).
    core::Result<bool> saveWithContext(const std::shared_ptr<DContext>& context);
    // Under the given ref (the account's fixed user and default folder).
    core::Result<bool> saveWithContext(const std::shared_ptr<DContext>& context, const PRef& ref);
    // Saves and writes the store file (account queue). False for an object never saved.
    core::Result<bool> saveWithError();
    // From the owning (main) thread: collects the save here, writes on the account queue and answers
    // on the main thread, after the store file was written. An object never saved answers (false,
    // no error) at once, on the calling thread.
    void saveWithCompletion(SaveCompletion completion);
    // Removes the object and what it owns from the tables in memory (account queue); its picture
    // files go once the store file is next written. The object becomes new again. False for an
    // object never saved.
    core::Result<bool> deleteWithContext(const std::shared_ptr<DContext>& context);

    // -- state
    const std::optional<PRef>& ref() const { return m_ref; }
    const std::shared_ptr<DContext>& context() const { return m_context; }
    bool isPersisted() const { return m_ref.has_value(); }
    bool isNotPersisted() const { return !isPersisted(); }

    // -- what a subclass declares
    virtual std::string_view entityName() const { return {}; }
    virtual std::vector<std::shared_ptr<DObject>> ownedObjects() const { return {}; }

protected:
    DObject();

    // Fill the fields from the stored dictionary (null for classes without a table) and load what
    // the object owns. Runs on the account queue.
    virtual core::Status loadWithDictionary(const Json* dictionary, const std::shared_ptr<DContext>& context);
    // Write the fields into `dictionary` and save owned objects through the batch. True when there is
    // something to store; false leaves the object as it was. Runs on the owning thread.
    virtual core::Result<bool> saveWithRef(const PRef& ref, Json& dictionary, DSaveBatch& batch);
    // What a removal takes with it: by default every owned object, everything marked for deletion
    // and the object's own entry.
    virtual void collectDeletion(DSaveBatch& batch);
    // After a save that wrote the object went through (owning thread).
    virtual void didSave() {}
    // After a removal went through (owning thread); ref and context are already cleared.
    virtual void didDelete() {}

    // Marks an owned object that was dropped; the next save removes it unless it is owned again.
    void deleteAtNextSave(std::shared_ptr<DObject> object);
    const std::vector<std::shared_ptr<DObject>>& objectsToDelete() const { return m_toDelete; }

    // Loads the objects whose refs are listed under `key`, in order. Elements that are no ref, or
    // whose object does not load, are reported to the context and kept, so that writeOwnedList()
    // writes them back: a damaged entry is never lost by a save.
    template <class K, class Loader>
    std::vector<std::shared_ptr<K>> loadOwnedList(const Json* dictionary, std::string_view key,
                                                  const std::shared_ptr<DContext>& context, Loader&& load);
    template <class K>
    std::vector<std::shared_ptr<K>> loadOwnedList(const Json* dictionary, std::string_view key,
                                                  const std::shared_ptr<DContext>& context) {
        return loadOwnedList<K>(
            dictionary, key, context,
            [](const PRef& ref, const std::shared_ptr<DContext>& c) { return loadWithRef<K>(ref, c); });
    }
    // The refs under `key`, followed by the kept elements; nothing when both are empty.
    void writeOwnedList(std::string_view key, const std::vector<PRef>& refs, Json& dictionary) const;
    // For a single reference that did not load: kept, and written back by writeKeptValue() as long
    // as the object has nothing else to write under the key.
    void keepUnloaded(std::string_view key, const Json& element);
    void writeKeptValue(std::string_view key, Json& dictionary) const;
    void forgetKept(std::string_view key);
    void reportDamage(const std::shared_ptr<DContext>& context, std::string_view key, const Json& element,
                      const core::Error& error) const;

    // Reading lists without the full JSON header here.
    static const Json* listForKey(const Json& dictionary, std::string_view key);
    static std::size_t listSize(const Json& list);
    static const Json& listElement(const Json& list, std::size_t index);

private:
    friend class DSaveBatch;

    std::optional<PRef> m_ref;
    // The ref a started save gave a new object; reused by later saves until one goes through, so two
    // saves in flight never store the object twice.
    std::optional<PRef> m_reservedRef;
    std::shared_ptr<DContext> m_context;
    std::vector<std::shared_ptr<DObject>> m_toDelete;
    std::unique_ptr<Json> m_kept; // key -> list of stored elements that did not load
};

// The refs of the given objects in order, leaving out objects without one.
template <class T> std::vector<PRef> RefsOfObjects(const std::vector<std::shared_ptr<T>>& objects) {
    std::vector<PRef> refs;
    for (const auto& object : objects)
        if (object && object->ref())
            refs.push_back(*object->ref());
    return refs;
}

template <class K, class Loader>
std::vector<std::shared_ptr<K>> DObject::loadOwnedList(const Json* dictionary, std::string_view key,
                                                       const std::shared_ptr<DContext>& context,
                                                       Loader&& load) {
    std::vector<std::shared_ptr<K>> objects;
    const Json* list = dictionary == nullptr ? nullptr : listForKey(*dictionary, key);
    if (list == nullptr)
        return objects;
    for (std::size_t i = 0, count = listSize(*list); i < count; ++i) {
        const Json& element = listElement(*list, i);
        auto ref = PRef::initWithDictionary(element);
        if (!ref) {
            keepUnloaded(key, element);
            reportDamage(context, key, element, ref.error());
            continue;
        }
        auto object = load(*ref, context);
        if (!object) {
            keepUnloaded(key, element);
            reportDamage(context, key, element, object.error());
            continue;
        }
        objects.push_back(std::move(*object));
    }
    return objects;
}

} // namespace model
