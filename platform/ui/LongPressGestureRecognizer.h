#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <cstdint>

namespace ui {

// A long press: the finger stays down, within a small distance, for the minimum duration; then
// the gesture begins (cancelling the view's touch at once), changes as the finger moves and ends
// when it lifts. The desktop's right button begins it at once.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> create(Action action = {}) {
        return make<LongPressGestureRecognizer>(std::move(action));
    }

    double minimumPressDuration() const { return m_minimumDuration; }
    void setMinimumPressDuration(double seconds) { m_minimumDuration = std::max(0.0, seconds); }
    // How far the finger may move before the press begins.
    double allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(double points) { m_allowableMovement = std::max(0.0, points); }

protected:
    using GestureRecognizer::GestureRecognizer;
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void resetState() override;

private:
    double m_minimumDuration{0.5};
    double m_allowableMovement{10};
    gfx::Point m_start;
    std::uint64_t m_wait{0};
};

} // namespace ui
