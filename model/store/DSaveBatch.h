#pragma once

#include "model/store/PRef.h"
#include "platform/core/Bytes.h"
#include "platform/core/Result.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace gfx {
class Image;
}

namespace model {

class DContext;
class DObject;

// One save (or removal) of a tree of objects: collected from the objects on their owning thread as
// plain values, written on the account queue, and put back into the objects on the owning thread.
// Save hooks receive it to save what they own.
class DSaveBatch final {
public:
    explicit DSaveBatch(std::shared_ptr<DContext> context);
    ~DSaveBatch();
    DSaveBatch(const DSaveBatch&) = delete;
    DSaveBatch& operator=(const DSaveBatch&) = delete;

    const std::shared_ptr<DContext>& context() const { return m_context; }

    // -- for save hooks
    // Saves an owned object as part of this save. Its ref (the one it has, or a new one), or
    // nothing when it had nothing to save and no ref. Saving the same object twice in one batch
    // saves it once.
    std::optional<PRef> save(const std::shared_ptr<DObject>& object);
    template <class T> std::vector<PRef> saveAll(const std::vector<std::shared_ptr<T>>& objects) {
        std::vector<PRef> refs;
        refs.reserve(objects.size());
        for (const auto& object : objects)
            if (object)
                if (auto ref = save(object))
                    refs.push_back(std::move(*ref));
        return refs;
    }
    // Removes a saved object and what it owns, unless this same batch saves it.
    void remove(const std::shared_ptr<DObject>& object);
    // Fails the whole batch; the first error is the answer.
    void fail(core::Error error);
    bool failed() const { return m_error.has_value(); }
    const std::optional<core::Error>& error() const { return m_error; }

    // -- for classes whose content lives outside the tables
    void writeImage(const PRef& ref, std::shared_ptr<const gfx::Image> image);
    // JPEG bytes read from `source` when the batch is applied and stored as PJpegData allows
    // (unchanged when sound and upright); a source that fails fails the batch.
    void writeImageData(const PRef& ref, std::function<core::Result<core::Bytes>()> source);
    void removeImage(const PRef& ref);
    void removeEntry(std::string_view entityName, const PRef& ref);

    // -- driving a batch (DObject)
    // Collects the root object; `ref` overrides its own. True when it had something to write.
    bool saveRoot(const std::shared_ptr<DObject>& object, const std::optional<PRef>& ref);
    void removeRoot(const std::shared_ptr<DObject>& object);
    // Ends collection: works out the removals against everything the batch saves.
    void finish();
    // Account queue: applies the batch to the tables and the picture directory; with `writeStore`
    // also writes the store file. All or nothing: on failure everything is put back.
    core::Status apply(bool writeStore);
    // Owning thread, after apply succeeded: refs, contexts, dropped pictures, cleared marks.
    void commit();

private:
    enum class Mode { insert, upsert };
    struct EntryWrite;
    struct EntryRemoval;
    struct ImageWrite;
    struct Undo;

    std::optional<PRef> collectSave(const std::shared_ptr<DObject>& object,
                                    const std::optional<PRef>& explicitRef);
    void collectRemoval(const std::shared_ptr<DObject>& object);
    void rollBack(Undo& undo);

    std::shared_ptr<DContext> m_context;
    std::optional<core::Error> m_error;
    std::unordered_map<const DObject*, std::optional<PRef>> m_visited;
    std::vector<std::pair<std::shared_ptr<DObject>, PRef>> m_saved;
    std::vector<std::shared_ptr<DObject>> m_requestedRemovals;
    std::vector<std::shared_ptr<DObject>> m_removed;
    std::unordered_set<const DObject*> m_removedSet;
    // Owners and the marked objects this batch dealt with, cleared from their marks at commit.
    std::vector<std::pair<std::shared_ptr<DObject>, std::shared_ptr<DObject>>> m_handledMarks;
    std::vector<EntryWrite> m_entryWrites;
    std::vector<EntryRemoval> m_entryRemovals;
    std::vector<ImageWrite> m_imageWrites;
    std::vector<PRef> m_imageRemovals;
    bool m_finished{false};
};

} // namespace model
