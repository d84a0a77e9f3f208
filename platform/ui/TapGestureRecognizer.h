#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <cstdint>

namespace ui {

// A tap: the finger goes down and comes up again without moving more than a few points, the
// given number of times in a row, each next tap soon after and near the first. A recognizer that
// needs two taps fails when the second does not come in time, so a one-tap recognizer that
// requires it to fail fires then.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowedMovement = 10.0;
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 20.0;

    static std::shared_ptr<TapGestureRecognizer> create(Action action = {}) {
        return make<TapGestureRecognizer>(std::move(action));
    }

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = std::max(1, taps); }
    bool isArmed() const override { return m_taps > 0 && state() == State::Possible; }

protected:
    using GestureRecognizer::GestureRecognizer;
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void resetState() override;

private:
    void waitForNextTap();

    int m_tapsRequired{1};
    int m_taps{0};
    gfx::Point m_start;
    gfx::Point m_firstTap;
    double m_lastTapEnd{0};
    std::uint64_t m_wait{0};
};

} // namespace ui
