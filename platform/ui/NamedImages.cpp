#include "platform/ui/NamedImages.h"

#include "platform/core/Bundle.h"
#include "platform/ui/Screen.h"

#include <map>
#include <mutex>

namespace ui {
namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::pair<std::string, double>, std::shared_ptr<const gfx::Image>> images;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

std::shared_ptr<const gfx::Image> load(const std::string& name, double screenScale) {
    const auto bundle = core::Bundle::main();
    struct Candidate {
        std::string file;
        double scale;
    };
    std::vector<Candidate> candidates;
    if (screenScale >= 2)
        candidates.push_back({name + "@2x", 2});
    candidates.push_back({name, 1});
    for (const char* directory : {"images", ""})
        for (const auto& candidate : candidates)
            if (auto path = bundle->pathForResource(candidate.file, "png", directory))
                if (auto image = gfx::Image::load(*path, candidate.scale))
                    return *image;
    return nullptr;
}

} // namespace

std::shared_ptr<const gfx::Image> imageNamed(const std::string& name) {
    if (name.empty())
        return nullptr;
    const double scale = Screen::main().scale();
    auto& c = cache();
    std::lock_guard guard(c.mutex);
    const auto key = std::make_pair(name, scale);
    if (auto it = c.images.find(key); it != c.images.end())
        return it->second;
    auto image = load(name, scale);
    c.images.emplace(key, image); // a missing image is remembered too: resources do not change
    return image;
}

void forgetNamedImages() {
    auto& c = cache();
    std::lock_guard guard(c.mutex);
    c.images.clear();
}

} // namespace ui
