/*
 * Finds the bundle's pictures by name, decodes them and shares each through one process-wide
 * cache. A lookup turns the name into candidate files, tries them in order and remembers the
 * outcome, a miss included. Named images and the program's own files go through the same read
 * step, which tries the kept decoded pixels first when a directory is set and otherwise decodes.
 * One mutex guards the cache, the directory setting and the folders already handed over. Setting
 * the directory affects only later reads, so it belongs before the first ones.
 */
#include "platform/gfx/NamedImages.h"

#include "platform/core/Bundle.h"
#include "platform/core/Log.h"
#include "platform/core/Queues.h"
#include "platform/gfx/DecodedImageCache.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

namespace gfx {
namespace {

// State shared by the functions below, touched only with the mutex held. A null image is a
// remembered miss, distinct from a key that is absent. The scale in the key is compared exactly.
struct Cache {
    std::mutex mutex;
    std::map<std::tuple<std::string, Idiom, double>, std::shared_ptr<const Image>> images;
    std::optional<core::files::Path> keptDirectory;
    // The folders keepPicturesDecodedIn was given.
    std::set<core::files::Path> foldersKeptDecoded;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// A large image's decoded pixels are kept for the next start of the program when a directory is
// given; the file is written off the main thread, after the image is in use. `ownFile`: a file
// only ever replaced whole, mapped to be decoded (Image::loadOwnFile).
std::shared_ptr<const Image> read(const core::files::Path& path, double scale,
                                  const std::optional<core::files::Path>& keptDirectory,
                                  bool ownFile = false) {
    const auto decode = [&] { return ownFile ? Image::loadOwnFile(path, scale) : Image::load(path, scale); };
    if (!keptDirectory) {
        auto image = decode();
        return image ? *image : nullptr;
    }
    // A small value copied into the background block, so the block does not depend on this call's
    // locals.
    const DecodedImageCache kept(*keptDirectory);
    if (auto image = kept.find(path, scale))
        return image;
    auto image = decode();
    if (!image)
        return nullptr;
    // The block holds its own reference to the image, so the pixels outlive a caller that drops
    // them before the store runs. A failed store is only logged, since the image is already
    // usable.
    if (DecodedImageCache::worthKeeping(**image))
        core::BackgroundPool::shared().async([kept, path, decoded = *image] {
            if (auto stored = kept.store(path, *decoded); !stored)
                core::logLine("decoded image not kept: " + stored.error().describe());
        });
    return *image;
}

std::shared_ptr<const Image> load(const std::string& name, Idiom idiom, double screenScale,
                                  const std::optional<core::files::Path>& keptDirectory) {
    const auto bundle = core::Bundle::main();
    const auto candidates = namedImageCandidates(name, idiom, screenScale);
    // The directory outranks the candidate: a plain "back" in "images" wins over "back@2x" at the
    // top. A file that is found but does not decode falls through to the next one.
    for (const char* directory : {"images", ""})
        for (const auto& candidate : candidates)
            if (auto path = bundle->pathForResource(candidate.file, "png", directory))
                if (auto image = read(*path, candidate.scale, keptDirectory))
                    return image;
    return nullptr;
}

// The PNG files in the folder and below, in the order of their paths; links are not followed.
std::vector<core::files::Path> pictureFilesIn(const core::files::Path& folder) {
    std::vector<core::files::Path> found;
    std::error_code error;
    // An error ends the walk and leaves the files found so far. Extensions are compared exactly,
    // so ".PNG" is passed over.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->symlink_status(error).type() == std::filesystem::file_type::regular &&
            it->path().extension() == ".png")
            found.push_back(it->path());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

// For "back" on the tablet at scale 2 this gives back~ipad@2x, back~ipad, back@2x, back; on the
// phone at scale 1, only back.
std::vector<NamedImageCandidate> namedImageCandidates(const std::string& name, Idiom idiom,
                                                      double screenScale) {
    std::vector<NamedImageCandidate> candidates;
    const auto add = [&](const std::string& stem) {
        if (screenScale >= 2)
            candidates.push_back({stem + "@2x", 2});
        candidates.push_back({stem, 1});
    };
    if (idiom == Idiom::Pad)
        add(name + "~ipad");
    add(name);
    return candidates;
}

std::shared_ptr<const Image> imageNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    const Screen& screen = Screen::main();
    auto& c = cache();
    // Held through the decode, so two threads asking for one name decode it once; a request for
    // another name waits too.
    std::lock_guard guard(c.mutex);
    const auto key = std::make_tuple(name, screen.idiom(), screen.scale());
    if (auto it = c.images.find(key); it != c.images.end())
        return it->second;
    auto image = load(name, screen.idiom(), screen.scale(), c.keptDirectory);
    c.images.emplace(key, image); // a missing image is remembered too: resources do not change
    return image;
}

void keepDecodedImagesIn(std::optional<core::files::Path> directory) {
    auto& c = cache();
    std::lock_guard guard(c.mutex);
    c.keptDirectory = std::move(directory);
}

void pruneKeptDecodedImages() {
    std::optional<core::files::Path> keptDirectory;
    {
        auto& c = cache();
        std::lock_guard guard(c.mutex);
        keptDirectory = c.keptDirectory;
    }
    if (!keptDirectory)
        return;
    core::BackgroundPool::shared().asyncDiscardable([kept = DecodedImageCache(*keptDirectory)] {
        if (const auto pruned = kept.prune(); !pruned)
            core::logLine("stale decoded images stay: " + pruned.error().describe());
    });
}

std::shared_ptr<const Image> imageOfOwnFile(const core::files::Path& path, double scale) {
    std::optional<core::files::Path> keptDirectory;
    {
        auto& c = cache();
        std::lock_guard guard(c.mutex);
        keptDirectory = c.keptDirectory;
    }
    // Runs after the lock is released, so a slow decode holds up no named lookup.
    return read(path, scale, keptDirectory, true);
}

void keepPicturesDecodedIn(const std::vector<core::files::Path>& folders) {
    std::optional<core::files::Path> keptDirectory;
    std::vector<core::files::Path> fresh;
    {
        auto& c = cache();
        std::lock_guard guard(c.mutex);
        keptDirectory = c.keptDirectory;
        // Leaves before marking the folders, so that a call made once a directory is set still
        // takes them.
        if (!keptDirectory)
            return;
        // The normalised path is the key: "a/./b" and "a/b" count as one folder, also within a
        // single call.
        for (const auto& folder : folders)
            if (c.foldersKeptDecoded.insert(folder.lexically_normal()).second)
                fresh.push_back(folder);
    }
    if (fresh.empty())
        return;
    // A block a folder: a quit waits for one kind's pictures at most.
    const DecodedImageCache kept(*keptDirectory);
    for (auto& folder : fresh)
        core::BackgroundPool::shared().asyncDiscardable([kept, folder = std::move(folder)] {
            for (const auto& path : pictureFilesIn(folder)) {
                // Asked before decoding, so a picture already kept costs no decode.
                if (kept.find(path, 1))
                    continue;
                const auto image = Image::loadOwnFile(path, 1);
                if (!image || !DecodedImageCache::worthKeeping(**image))
                    continue;
                if (auto stored = kept.store(path, **image); !stored)
                    core::logLine("decoded image not kept: " + stored.error().describe());
            }
        });
}

std::size_t dropUnusedNamedImages() {
    auto& c = cache();
    std::lock_guard guard(c.mutex);
    // Names with no image stay: remembering them costs nothing and spares the search.
    return std::erase_if(c.images,
                         [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
}

// The directory for decoded pixels stays set, so images read again may still come from there.
void forgetNamedImages() {
    auto& c = cache();
    std::lock_guard guard(c.mutex);
    c.images.clear();
    c.foldersKeptDecoded.clear();
}

} // namespace gfx
