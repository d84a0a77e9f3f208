#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;

// The root of a view tree on the screen. It runs the layout pass at the end of every turn of the
// main run loop that changed something, tells its host when it must be drawn again, and hands
// the host's touches and scrolls to the views.
class Window : public View {
public:
    explicit Window(const gfx::Rect& frame = {});
    ~Window() override;

    static std::shared_ptr<Window> create(const gfx::Rect& frame) { return make<Window>(frame); }
    void init() override;

    // -- passes
    // Something on screen changed since the last draw.
    bool needsRedraw() const { return m_needsRedraw; }
    void setNeedsRedraw();
    // The host calls it after drawing.
    void didRedraw() { m_needsRedraw = false; }
    // Called at the end of a turn when the window needs to be drawn again.
    std::function<void()> onNeedsRedraw;
    // Lays out every view that asked for it (also done by the run loop's turn observer).
    void runLayoutPass();
    // Makes sure a run-loop turn comes that runs the passes.
    void scheduleUpdate();

    // -- input from the host, in window coordinates
    void sendTouch(TouchPhase phase, gfx::Point location, double timestamp);
    void sendScroll(gfx::Point location, double dx, double dy);
    // The view that took the current touch, if a finger is down.
    std::shared_ptr<View> touchedView() const { return m_touchView; }

    // Successive touches closer than this in time and distance count as one multi-tap.
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 20;

private:
    void endOfTurn();

    int m_observer{0};
    bool m_updateScheduled{false};
    bool m_needsRedraw{true};

    std::shared_ptr<View> m_touchView;
    bool m_touchCancelled{false}; // a recognizer took the touch from the view
    std::vector<std::shared_ptr<GestureRecognizer>> m_touchRecognizers;
    gfx::Point m_lastLocation;
    double m_lastTapTime{-1};
    gfx::Point m_lastTapLocation;
    int m_tapCount{0};
};

} // namespace ui
