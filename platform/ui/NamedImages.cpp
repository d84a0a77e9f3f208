/*
 * Turns a name into a picture by trying file names from the most specific to the plainest, and
 * remembers the answer under name, idiom and scale. One mutex is held over both the lookup and the
 * reading, so two threads asking for the same name do not read it twice.
 */
#include "platform/ui/NamedImages.h"

#include "platform/core/Bundle.h"

#include <map>
#include <mutex>
#include <tuple>

namespace ui {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::tuple<std::string, Idiom, double>, std::shared_ptr<const gfx::Image>> images;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

std::shared_ptr<const gfx::Image> load(const std::string& name, Idiom idiom, double screenScale) {
    const auto bundle = core::Bundle::main();
    const auto candidates = namedImageCandidates(name, idiom, screenScale);
    // The directory outranks the scale: a plain file in "images" wins over an "@2x" one at the
    // top. A file that is found but does not load gives way to the next candidate.
    for (const char* directory : {"images", ""})
        for (const auto& candidate : candidates)
            if (auto path = bundle->pathForResource(candidate.file, "png", directory))
                if (auto image = gfx::Image::load(*path, candidate.scale))
                    return *image;
    return nullptr;
}

} // namespace

// For "icon" on a Pad at scale 2 the order is icon~ipad@2x, icon~ipad, icon@2x, icon; at scale 1
// only the two without "@2x" remain.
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

std::shared_ptr<const gfx::Image> imageNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    const Screen& screen = Screen::main();
    auto& c = cache();
    std::lock_guard guard(c.mutex);
    const auto key = std::make_tuple(name, screen.idiom(), screen.scale());
    if (auto it = c.images.find(key); it != c.images.end())
        return it->second;
    auto image = load(name, screen.idiom(), screen.scale());
    c.images.emplace(key, image); // a missing image is remembered too: resources do not change
    return image;
}

// Pictures already handed out live on through their shared pointers.
void forgetNamedImages() {
    auto& c = cache();
    std::lock_guard guard(c.mutex);
    c.images.clear();
}

} // namespace ui
