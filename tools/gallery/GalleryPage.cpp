#include "tools/gallery/GalleryPage.h"

#include <algorithm>

namespace gallery {
namespace {

// Filled by the registrations of the page files before main runs.
std::vector<GalleryPage>& registry() {
    static std::vector<GalleryPage> pages;
    return pages;
}

} // namespace

GalleryRegistration::GalleryRegistration(GalleryPage page) {
    registry().push_back(std::move(page));
}

std::vector<GalleryPage> galleryPages() {
    auto pages = registry();
    std::stable_sort(pages.begin(), pages.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    return pages;
}

} // namespace gallery
