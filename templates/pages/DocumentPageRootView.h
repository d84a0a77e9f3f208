#pragma once

#include "platform/ui/SubtreePicture.h"
#include "platform/ui/View.h"

#include <memory>

namespace templates {

// The view of every document page's controller, whatever draws the page within it (a form
// picture with values over it, a card's sides, a block-drawn form). The renderer keeps the page
// with everything on it as one picture while none of it changes, so that a frame composes one
// picture rather than every label and side of the page, and an open or a close of the document
// scales that picture rather than drawing the page again at every size. A page that changes at
// every frame (a list scrolling, a spinner) is drawn view by view. The picture goes when the page
// leaves its window or memory runs low.
class DocumentPageRootView : public ui::View, public ui::KeepsSubtreePicture {
public:
    static std::shared_ptr<DocumentPageRootView> create(const gfx::Rect& frame) {
        return ui::make<DocumentPageRootView>(frame);
    }
    // It only holds the page; nothing of its own to draw.
    bool drawsOwnContent() const override { return false; }

protected:
    explicit DocumentPageRootView(const gfx::Rect& frame) : View(frame) {}

    void didMoveToWindow() override {
        View::didMoveToWindow();
        if (!window())
            subtreePicture().clear();
    }
};

} // namespace templates
