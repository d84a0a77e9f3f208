#pragma once

#include "platform/ui/PanGestureRecognizer.h"

namespace ui {

// The navigation controller's back swipe: a pan that starts near the window's left edge and
// moves right.
class EdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static constexpr double kEdgeWidth = 20.0;
    static std::shared_ptr<EdgePanGestureRecognizer> create(Action action = {}) {
        return make<EdgePanGestureRecognizer>(std::move(action));
    }

protected:
    using PanGestureRecognizer::PanGestureRecognizer;
    void touchBegan(const Touch& touch) override;
    bool movementBegins(gfx::Point delta) const override;
};

} // namespace ui
