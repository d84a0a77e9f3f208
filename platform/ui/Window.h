#pragma once

#include "platform/ui/GestureArena.h"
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
    // One finger from began to ended or cancelled: the recognizers of the touched view and its
    // ancestors see each touch first (deepest first), then the view, unless a recognized gesture
    // took the touch from it. A began while a touch is down cancels that touch first.
    // `pressAndHold` (right button) makes a long press recognize at once.
    void sendTouch(TouchPhase phase, gfx::Point location, double timestamp, bool pressAndHold = false);
    // The wheel over the view under the pointer; `zoom` for Ctrl+wheel.
    void sendScroll(gfx::Point location, double dx, double dy, bool zoom = false);
    // The view that took the current touch, if a finger is down.
    std::shared_ptr<View> touchedView() const { return m_touchView; }
    bool isTouchDown() const { return m_touchView != nullptr; }
    // Takes the current touch from the touched view (touches-cancelled), leaving the recognizers.
    void cancelTouchedView();
    GestureArena& gestureArena() { return m_arena; }

    // Successive touches closer than this in time and distance count as one multi-tap.
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 20;

protected:
    explicit Window(const gfx::Rect& frame = {});

private:
    void endOfTurn();

    int m_observer{0};
    bool m_updateScheduled{false};
    bool m_needsRedraw{true};

    std::shared_ptr<View> m_touchView;
    bool m_touchCancelled{false}; // a recognizer took the touch from the view
    std::vector<std::shared_ptr<GestureRecognizer>> m_touchRecognizers;
    GestureArena m_arena{[this] { cancelTouchedView(); }};
    Touch m_lastTouch;
    gfx::Point m_lastLocation;
    double m_lastTapTime{-1};
    gfx::Point m_lastTapLocation;
    int m_tapCount{0};
};

} // namespace ui
