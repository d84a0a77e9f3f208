#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/SubtreePicture.h"

#include <memory>

namespace templates {

// The page picture a page's values, rules and titles are laid over. The renderer keeps the page
// with everything over it as one picture while none of it changes, so that a frame composes one
// picture rather than every label of the form; the picture goes when the page leaves its window
// or memory runs low.
class DocumentPageView : public ui::ImageView, public ui::KeepsSubtreePicture {
public:
    static std::shared_ptr<DocumentPageView> create(std::shared_ptr<const gfx::Image> image) {
        return ui::make<DocumentPageView>(std::move(image));
    }

protected:
    explicit DocumentPageView(std::shared_ptr<const gfx::Image> image) : ImageView(std::move(image)) {}

    void didMoveToWindow() override {
        ImageView::didMoveToWindow();
        if (!window())
            subtreePicture().clear();
    }
};

} // namespace templates
