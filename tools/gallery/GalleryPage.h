#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gallery {

// One page of the gallery: a title and a maker of its view for the window's content area.
struct GalleryPage {
    std::string title;
    // Orders the pages; lower first.
    int order{100};
    std::function<std::shared_ptr<ui::View>(const gfx::Rect& frame)> make;
};

// Every page registered so far, in order.
std::vector<GalleryPage> galleryPages();

// A page file registers its page with a static object of this type.
class GalleryRegistration final {
public:
    explicit GalleryRegistration(GalleryPage page);
};

} // namespace gallery
