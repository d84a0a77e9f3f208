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
//
// While the key window holds its cards (ModalHold), a popup shown waits unseen, replacing one that
// waited, and shows when the hold ends.
class PopupPresenter final {
public:
    static PopupPresenter& shared();

    // Shows the content (faded in). A popup already shown is replaced at once; its hide
    // completion never runs.
    void show(std::shared_ptr<View> content);
    // Fades the content out (or removes it at once); the completion runs after the hide ended,
    // on a later turn. With nothing shown the completion still runs. A popup waiting for a hold
    // to end is forgotten.
    void hide(bool animated, std::function<void()> completion = {});
    // The content on screen (also while it fades in or out), or null.
    std::shared_ptr<View> shownContent() const;
    bool isShowing() const { return shownContent() != nullptr; }
    // The content waiting for the key window's hold to end, or null.
    std::shared_ptr<View> heldContent() const;

    static constexpr double kFadeDuration = 0.2;

private:
    friend class ModalHold;
    PopupPresenter() : m_center(core::NotificationCenter::defaultCenter()) {}
    void removeNow();
    void recentre();
    // The hold's steps in its window: the popup shown goes at once; the one held shows; it is
    // forgotten.
    void hideAtOnceIn(const Window& window);
    void showHeldIn(const Window& window);
    void forgetHeld();

    std::shared_ptr<View> m_backdrop;
    std::shared_ptr<View> m_content;
    std::weak_ptr<Window> m_window;
    gfx::Size m_lastSize;
    int m_observer{0};
    core::NotificationCenter& m_center;
    core::ScopedObservation m_turns;
    unsigned m_generation{0};
    std::shared_ptr<View> m_held;
    std::weak_ptr<Window> m_heldWindow;
};

} // namespace ui
