#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <deque>

namespace ui {

// A drag: begins once the finger has moved more than a few points, changes with every move and
// ends when it lifts. Translation counts from where the finger went down; velocity (points per
// second) is taken over the last tenth of a second of the touch's own timestamps, so a finger
// that stopped before lifting has none.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumMovement = 10.0;
    static constexpr double kVelocityWindow = 0.1;

    static std::shared_ptr<PanGestureRecognizer> create(Action action = {}) {
        return make<PanGestureRecognizer>(std::move(action));
    }

    // In the coordinates of `view` (null: the window), as vectors.
    gfx::Point translationInView(const View* view) const;
    void setTranslation(gfx::Point translation, const View* view);
    gfx::Point velocityInView(const View* view) const;

protected:
    using GestureRecognizer::GestureRecognizer;
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void resetState() override;
    // Whether a movement of `delta` (window points, from the start) may begin the pan.
    virtual bool movementBegins(gfx::Point delta) const;
    gfx::Point startLocation() const { return m_start; }

private:
    struct Sample {
        double time;
        gfx::Point location;
    };
    void record(const Touch& touch);
    gfx::Point vectorInView(gfx::Point windowVector, const View* view) const;

    gfx::Point m_start;
    gfx::Point m_current;
    gfx::Point m_offset; // moves the origin of the translation (setTranslation)
    std::deque<Sample> m_samples;
    gfx::Point m_velocity;
};

} // namespace ui
