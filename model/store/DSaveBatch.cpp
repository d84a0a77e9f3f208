/*
 * Collects a tree of objects into lists of picture writes, table entries and removals, applies
 * those lists as one unit with an undo trail, and then updates the objects. collectSave walks the
 * tree through the saveWithRef hooks, which call back into the batch; finish turns requested
 * removals into real ones; apply works through the lists, unless an error was recorded while
 * collecting; commit writes refs and context back into the objects. The order is collect, finish,
 * apply, commit, and commit belongs only after an apply that succeeded.
 */
#include "model/store/DSaveBatch.h"

#include "model/store/DContext.h"
#include "model/store/DObject.h"
#include "model/store/PJpegData.h"
#include "model/store/PStoreError.h"
#include "platform/gfx/Image.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

namespace model {

struct DSaveBatch::EntryWrite {
    std::string table;
    PRef ref;
    nlohmann::json object;
    Mode mode;
};

struct DSaveBatch::EntryRemoval {
    std::string table;
    PRef ref;
};

struct DSaveBatch::ImageWrite {
    PRef ref;
    std::shared_ptr<const gfx::Image> image;
    // A picture whose save was started before may already be on disk under its reserved ref.
    bool mayExist;
    // Instead of `image`: encoded bytes, read only now, so that no more than one is held at once.
    std::function<core::Result<core::Bytes>()> source;
};

// The inverse of every step applied so far, run backwards when a later step fails.
struct DSaveBatch::Undo {
    std::vector<std::function<void()>> steps;
};

DSaveBatch::DSaveBatch(std::shared_ptr<DContext> context) : m_context(std::move(context)) {}

DSaveBatch::~DSaveBatch() = default;

void DSaveBatch::fail(core::Error error) {
    // Later errors are dropped. Collection goes on after a failure, and apply returns the stored
    // error before it touches the store or the pictures.
    if (!m_error)
        m_error = std::move(error);
}

std::optional<PRef> DSaveBatch::save(const std::shared_ptr<DObject>& object) {
    if (!object)
        return std::nullopt;
    return collectSave(object, std::nullopt);
}

bool DSaveBatch::saveRoot(const std::shared_ptr<DObject>& object, const std::optional<PRef>& ref) {
    // Owned objects saved by the hooks join m_saved as well, so the search below covers what this
    // call added and looks for the root itself. A root already visited in this batch adds nothing
    // and gives false.
    const std::size_t before = m_saved.size();
    collectSave(object, ref);
    return std::any_of(m_saved.begin() + static_cast<std::ptrdiff_t>(before), m_saved.end(),
                       [&](const auto& saved) { return saved.first == object; });
}

void DSaveBatch::remove(const std::shared_ptr<DObject>& object) {
    if (object)
        m_requestedRemovals.push_back(object);
}

void DSaveBatch::removeRoot(const std::shared_ptr<DObject>& object) {
    remove(object);
}

void DSaveBatch::writeImage(const PRef& ref, std::shared_ptr<const gfx::Image> image) {
    if (!image) {
        fail(core::Error(std::string(PStoreError::kDomain), PStoreError::unknownRef,
                         "No picture to write for " + ref.describe()));
        return;
    }
    m_imageWrites.push_back(ImageWrite{ref, std::move(image), false});
}

void DSaveBatch::writeImageData(const PRef& ref, std::function<core::Result<core::Bytes>()> source) {
    if (!source) {
        fail(core::Error(std::string(PStoreError::kDomain), PStoreError::unknownRef,
                         "No picture to write for " + ref.describe()));
        return;
    }
    m_imageWrites.push_back(ImageWrite{ref, nullptr, false, std::move(source)});
}

void DSaveBatch::removeImage(const PRef& ref) {
    m_imageRemovals.push_back(ref);
}

void DSaveBatch::removeEntry(std::string_view entityName, const PRef& ref) {
    m_entryRemovals.push_back(EntryRemoval{std::string(entityName), ref});
}

std::optional<PRef> DSaveBatch::collectSave(const std::shared_ptr<DObject>& object,
                                            const std::optional<PRef>& explicitRef) {
    // A second visit gets the recorded answer. While the object is still being collected that is
    // its m_ref, so an owned object that refers back to a brand-new owner gets nothing.
    if (const auto found = m_visited.find(object.get()); found != m_visited.end())
        return found->second;
    m_visited[object.get()] = object->m_ref; // guards against cycles while the object is collected

    // Must be read before m_reservedRef is set further down. A new object is inserted under a
    // generated ref; if that batch fails, the next one finds the reserved ref, reuses it and
    // upserts.
    const bool known = object->m_ref.has_value() || object->m_reservedRef.has_value();
    const PRef ref = explicitRef             ? *explicitRef
                     : object->m_ref         ? *object->m_ref
                     : object->m_reservedRef ? *object->m_reservedRef
                                             : PRef::generateRef();
    // The marks stay on the object until commit, so a batch that fails leaves them for the next
    // save.
    for (const auto& marked : object->m_toDelete) {
        m_requestedRemovals.push_back(marked);
        m_handledMarks.emplace_back(object, marked);
    }

    const std::size_t imagesBefore = m_imageWrites.size();
    nlohmann::json dictionary = nlohmann::json::object();
    auto answer = object->saveWithRef(ref, dictionary, *this);
    if (!answer) {
        fail(answer.error());
        return m_visited[object.get()] = object->m_ref;
    }
    // Nothing to write: the answer is the ref the object already has, if any, and having one also
    // keeps it from being removed by this batch.
    if (!*answer)
        return m_visited[object.get()] = object->m_ref;

    // The range can also hold pictures of owned objects saved inside the hook, hence the
    // comparison of refs.
    if (known)
        for (std::size_t i = imagesBefore; i < m_imageWrites.size(); ++i)
            if (m_imageWrites[i].ref == ref)
                m_imageWrites[i].mayExist = true;
    if (const auto entity = object->entityName(); !entity.empty())
        m_entryWrites.push_back(
            EntryWrite{std::string(entity), ref, std::move(dictionary), known ? Mode::upsert : Mode::insert});
    // Reserved rather than final: m_ref is set at commit, so until then the object does not count
    // as stored.
    if (!object->m_ref)
        object->m_reservedRef = ref;
    m_saved.emplace_back(object, ref);
    return m_visited[object.get()] = ref;
}

void DSaveBatch::finish() {
    // Removals are judged against everything the batch saves: an object dropped by one owner but
    // still (or again) owned and saved stays. The list grows while owned objects are added.
    for (std::size_t i = 0; i < m_requestedRemovals.size(); ++i) {
        const auto object = m_requestedRemovals[i]; // a copy: the list may move while it grows
        collectRemoval(object);
    }
    m_finished = true;
}

void DSaveBatch::collectRemoval(const std::shared_ptr<DObject>& object) {
    // Being visited is not enough to stay: an object whose recorded answer is empty can still be
    // removed.
    if (const auto saved = m_visited.find(object.get()); saved != m_visited.end() && saved->second)
        return;
    // Several owners may request the same object, and ownership may be circular; the set makes
    // collectDeletion run once per object.
    if (!m_removedSet.insert(object.get()).second)
        return;
    object->collectDeletion(*this);
    // An object without any ref has nothing to reset at commit, but its hook has still run, so
    // what it owns is dealt with.
    if (object->m_ref || object->m_reservedRef)
        m_removed.push_back(object);
}

void DSaveBatch::rollBack(Undo& undo) {
    // Newest step first, so that each inverse meets the state its own step left behind.
    for (auto step = undo.steps.rbegin(); step != undo.steps.rend(); ++step)
        (*step)();
    undo.steps.clear();
}

core::Status DSaveBatch::apply(bool writeStore) {
    if (!m_finished)
        finish();
    if (m_error)
        return *m_error;
    PStore& store = m_context->store();
    PImageStore& images = m_context->imageStore();
    Undo undo;

    for (const auto& write : m_imageWrites) {
        // The picture is already there, so no undo step is added and a rollback leaves it in
        // place.
        if (write.mayExist && images.imageExistsAtRef(write.ref))
            continue;
        const auto insert = [&]() -> core::Status {
            if (!write.source)
                return images.insertImage(*write.image, write.ref);
            auto bytes = write.source();
            if (!bytes)
                return bytes.error();
            auto storable = PJpegData::storableBytes(std::move(*bytes), PImageStore::kJpegQuality);
            if (!storable)
                return storable.error();
            return images.insertImageData(*storable, write.ref);
        };
        // The failed step itself has no undo entry; rolling back covers the steps before it.
        if (auto inserted = insert(); !inserted) {
            rollBack(undo);
            return inserted;
        }
        undo.steps.push_back([&images, ref = write.ref] { (void)images.deleteImageWithRef(ref); });
    }

    for (auto& write : m_entryWrites) {
        PEntityStore* table = store.entityStore(write.table);
        if (table == nullptr) {
            rollBack(undo);
            return PStoreError::damagedStoreError(store.storeURL(), "no table \"" + write.table + "\"");
        }
        // Upsert settles between replacing and inserting here, against the table as it is now. A
        // reserved ref whose earlier batch was rolled back has no entry and takes the insert path.
        if (write.mode == Mode::upsert && table->findEntryWithRef(write.ref)) {
            auto previous = table->exchange(std::move(write.object), write.ref);
            if (!previous) {
                rollBack(undo);
                return previous.error();
            }
            // The lambda owns the previous entry and is mutable so that it can move it back into
            // the table.
            undo.steps.push_back([table, ref = write.ref, old = std::move(*previous)]() mutable {
                (void)table->exchange(std::move(old), ref);
            });
        } else {
            if (auto inserted = table->insert(std::move(write.object), write.ref); !inserted) {
                rollBack(undo);
                return inserted;
            }
            undo.steps.push_back([table, ref = write.ref] { (void)table->take(ref); });
        }
    }

    for (const auto& removal : m_entryRemovals) {
        PEntityStore* table = store.entityStore(removal.table);
        if (table == nullptr)
            continue;
        // An entry that is already gone is what the removal wants.
        if (auto taken = table->take(removal.ref)) {
            // The place was reported by take for the table as it stood at that moment; undoing in
            // reverse order brings back that same state before restore uses it.
            undo.steps.push_back([table, place = taken->first, entry = std::move(taken->second)]() mutable {
                table->restore(place, std::move(entry));
            });
        }
    }

    for (const auto& ref : m_imageRemovals) {
        const auto& scheduled = images.scheduledRemovals();
        // Already scheduled by someone else: adding an undo step would make a rollback cancel a
        // removal this batch did not request.
        if (std::find(scheduled.begin(), scheduled.end(), ref) != scheduled.end())
            continue;
        images.scheduleRemoval(ref);
        undo.steps.push_back([&images, ref] { images.unscheduleRemoval(ref); });
    }

    if (writeStore) {
        // Writing the store comes last because it has no inverse among the undo steps; when it
        // fails, all the earlier ones are undone.
        if (auto saved = m_context->saveStoreWithError(); !saved) {
            rollBack(undo);
            return saved;
        }
    }
    return core::success();
}

void DSaveBatch::commit() {
    for (const auto& [object, ref] : m_saved) {
        // An object saved under an explicit ref keeps the ref it already had.
        if (!object->m_ref)
            object->m_ref = ref;
        object->m_reservedRef.reset();
        object->m_context = m_context;
        object->didSave();
    }
    // Erases just the marks seen during collection, so marks added to the owner since then
    // survive.
    for (const auto& [owner, marked] : m_handledMarks)
        std::erase(owner->m_toDelete, marked);
    for (const auto& object : m_removed) {
        // The object is detached completely before its hook runs, so didDelete sees it without ref
        // or context.
        object->m_ref.reset();
        object->m_reservedRef.reset();
        object->m_context.reset();
        object->m_toDelete.clear();
        object->didDelete();
    }
}

} // namespace model
