/*
 * Loads, saves and deletes stored objects against an account's tables. Loading turns a ref into a
 * JSON view, records ref and context, then calls the subclass hook. Saves and deletions share one
 * sequence: a DSaveBatch collects from the object, apply() works on the stores, and commit()
 * follows only when apply() succeeded. Stored elements that did not load wait in m_kept until the
 * write helpers merge them back.
 */
#include "model/store/DObject.h"

#include "model/store/DContext.h"
#include "model/store/DSaveBatch.h"
#include "model/store/PStoreError.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace model {

DObject::DObject() = default;

// Defined here because m_kept is a unique_ptr to a type the header only forward-declares, and
// destroying it needs the full definition.
DObject::~DObject() = default;

core::Result<std::shared_ptr<const DObject::Json>> DObject::openEntry(std::string_view entityName,
                                                                      const PRef& ref, DContext* context) {
    // An empty name is a success with a null pointer, so loadWithRef() carries on and the hook
    // receives a null dictionary.
    if (entityName.empty())
        return std::shared_ptr<const Json>();
    if (context == nullptr)
        return core::Error(std::string(PStoreError::kDomain), PStoreError::invalidStoreURL,
                           "no store to read \"" + std::string(entityName) + "\" " + ref.uid() + " from");
    PEntityStore* table = context->store().entityStore(entityName);
    if (table == nullptr)
        return PStoreError::damagedStoreError(context->store().storeURL(),
                                              "no table \"" + std::string(entityName) + "\"");
    const Json* object = table->findEntryObjectWithRef(ref);
    if (object == nullptr || !object->is_object()) {
        auto copy = table->openWithRef(ref); // the precise error of a missing or damaged entry
        if (!copy)
            return copy.error();
        return std::make_shared<const Json>(std::move(*copy));
    }
    // Shares ownership of the store's data, so the view cannot outlive it.
    return std::shared_ptr<const Json>(table->data(), object);
}

core::Status DObject::initWithRef(const PRef& ref, const Json* dictionary,
                                  const std::shared_ptr<DContext>& context) {
    // Set before the hook runs, so it can already use ref() and context(). Both stay set when it
    // fails; loadWithRef() then drops the object.
    m_ref = ref;
    m_context = context;
    return loadWithDictionary(dictionary, context);
}

core::Status DObject::loadWithDictionary(const Json*, const std::shared_ptr<DContext>&) {
    return core::success();
}

core::Result<bool> DObject::saveWithRef(const PRef&, Json&, DSaveBatch&) {
    return true;
}

void DObject::collectDeletion(DSaveBatch& batch) {
    for (const auto& owned : ownedObjects())
        batch.remove(owned);
    for (const auto& marked : m_toDelete)
        batch.remove(marked);
    // A new object whose save has started but not gone through has only the reserved ref; the
    // fallback lets the removal cover that entry too.
    const auto& ref = m_ref ? m_ref : m_reservedRef;
    if (ref && !entityName().empty())
        batch.removeEntry(entityName(), *ref);
}

core::Result<bool> DObject::saveWithContext(const std::shared_ptr<DContext>& context) {
    DSaveBatch batch(context);
    const bool wrote = batch.saveRoot(shared_from_this(), std::nullopt);
    if (auto applied = batch.apply(false); !applied)
        return applied.error();
    batch.commit();
    return wrote;
}

core::Result<bool> DObject::saveWithContext(const std::shared_ptr<DContext>& context, const PRef& ref) {
    DSaveBatch batch(context);
    const bool wrote = batch.saveRoot(shared_from_this(), ref);
    if (auto applied = batch.apply(false); !applied)
        return applied.error();
    batch.commit();
    return wrote;
}

core::Result<bool> DObject::saveWithError() {
    // initWithRef() accepts a null context, so having a ref does not prove there is a store to
    // write to.
    if (!isPersisted() || !m_context)
        return false;
    DSaveBatch batch(m_context);
    const bool wrote = batch.saveRoot(shared_from_this(), std::nullopt);
    if (auto applied = batch.apply(true); !applied)
        return applied.error();
    batch.commit();
    return wrote;
}

void DObject::saveWithCompletion(SaveCompletion completion) {
    if (!isPersisted() || !m_context) {
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    auto batch = std::make_shared<DSaveBatch>(m_context);
    batch->saveRoot(shared_from_this(), std::nullopt);
    batch->finish();
    m_context->queue().async([batch, completion = std::move(completion)] {
        core::Status status = batch->apply(true);
        core::RunLoop::main().post([batch, completion, status = std::move(status)] {
            // Commit comes first so that the completion sees the updated object. The flag it gets
            // tells whether apply() succeeded, not what saveRoot() answered.
            if (status)
                batch->commit();
            if (completion)
                completion(status.ok(),
                           status.ok() ? std::nullopt : std::optional<core::Error>(status.error()));
        });
    });
}

core::Result<bool> DObject::deleteWithContext(const std::shared_ptr<DContext>& context) {
    if (!isPersisted())
        return false;
    // The object's own context wins; the argument serves only when it has none.
    DSaveBatch batch(m_context ? m_context : context);
    batch.removeRoot(shared_from_this());
    if (auto applied = batch.apply(false); !applied)
        return applied.error();
    batch.commit();
    return true;
}

void DObject::deleteAtNextSave(std::shared_ptr<DObject> object) {
    // Compares pointers, not refs: marking one instance twice keeps one entry, but two instances
    // with equal refs both stay.
    if (object && std::find(m_toDelete.begin(), m_toDelete.end(), object) == m_toDelete.end())
        m_toDelete.push_back(std::move(object));
}

const DObject::Json* DObject::listForKey(const Json& dictionary, std::string_view key) {
    if (!dictionary.is_object())
        return nullptr;
    const auto found = dictionary.find(key);
    return found != dictionary.end() && found->is_array() ? &*found : nullptr;
}

std::size_t DObject::listSize(const Json& list) {
    return list.size();
}

const DObject::Json& DObject::listElement(const Json& list, std::size_t index) {
    return list[index];
}

// Kept elements go last, so their position can change: a stored [X, A, B] with X unreadable loads
// A and B and is written as [A, B, X]. When nothing is left to list, the key is not touched.
void DObject::writeOwnedList(std::string_view key, const std::vector<PRef>& refs, Json& dictionary) const {
    Json list = Json::array();
    for (const auto& ref : refs)
        list.push_back(ref.toDictionary());
    if (m_kept)
        if (const auto kept = m_kept->find(key); kept != m_kept->end())
            for (const auto& element : *kept)
                list.push_back(element);
    if (!list.empty())
        dictionary[std::string(key)] = std::move(list);
}

void DObject::keepUnloaded(std::string_view key, const Json& element) {
    if (!m_kept)
        m_kept = std::make_unique<Json>(Json::object());
    (*m_kept)[std::string(key)].push_back(element);
}

// Call after the object has written its own fields, since a value already under the key wins. Only
// the first kept element is written: with [X, Y] kept, X goes back.
void DObject::writeKeptValue(std::string_view key, Json& dictionary) const {
    if (!m_kept || dictionary.contains(key))
        return;
    if (const auto kept = m_kept->find(key); kept != m_kept->end() && !kept->empty())
        dictionary[std::string(key)] = kept->front();
}

void DObject::forgetKept(std::string_view key) {
    if (m_kept)
        m_kept->erase(std::string(key));
}

void DObject::reportDamage(const std::shared_ptr<DContext>& context, std::string_view key,
                           const Json& element, const core::Error& error) const {
    if (!context)
        return;
    // The replace handler substitutes invalid UTF-8 in the damaged element; the default strict one
    // would throw while the report is being built.
    core::Error report(std::string(PStoreError::kDomain), PStoreError::damagedStore,
                       "Skipped an unreadable reference under \"" + std::string(key) +
                           "\": " + element.dump(-1, ' ', false, Json::error_handler_t::replace) + " (" +
                           error.message + ")");
    report.underlying = std::make_shared<const core::Error>(error);
    context->reportDamage(std::move(report));
}

} // namespace model
