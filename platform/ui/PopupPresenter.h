#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

class Window;

// The one modal popup of the program: a content view centred over the key window (above the
// screens and form sheets, below the keyboard band and alerts) on a clear backdrop that swallows
// every touch. No close button, no dismissal by tapping outside. The content's superview is set
// while it is shown and cleared once the hide has ended. It re-centres when the content resizes
// and turns with the interface on the tablet only. It listens to the centre made before it, so
// that at exit it leaves that centre before the centre goes.
class PopupPresenter final {
public:
    static PopupPresenter& shared();

    // Shows the content (faded in). A popup already shown is replaced at once; its hide
    // completion never runs.
    void show(std::shared_ptr<View> content);
    // Fades the content out (or removes it at once); the completion runs after the hide ended,
    // on a later turn. With nothing shown the completion still runs.
    void hide(bool animated, std::function<void()> completion = {});
    // The content on screen (also while it fades in or out), or null.
    std::shared_ptr<View> shownContent() const;
    bool isShowing() const { return shownContent() != nullptr; }

    static constexpr double kFadeDuration = 0.2;

private:
    PopupPresenter() : m_center(core::NotificationCenter::defaultCenter()) {}
    void removeNow();
    void recentre();

    std::shared_ptr<View> m_backdrop;
    std::shared_ptr<View> m_content;
    std::weak_ptr<Window> m_window;
    gfx::Size m_lastSize;
    int m_observer{0};
    core::NotificationCenter& m_center;
    core::ScopedObservation m_turns;
    unsigned m_generation{0};
};

} // namespace ui
