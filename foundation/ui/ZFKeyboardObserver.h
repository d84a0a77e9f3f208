#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Orientation.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class View;
}

// The keyboard band as a listener hears of it.
struct ZFKeyboardProperties {
    // The band's end frame in the coordinates of the interface's orientation.
    gfx::Rect frame;
    double animationDuration{0};
    int animationCurve{0};
    friend bool operator==(const ZFKeyboardProperties&, const ZFKeyboardProperties&) = default;
};

class ZFKeyboardObserver;

// A listener of the keyboard band; it overrides only what it wants to hear.
class ZFKeyboardObserverDelegate {
public:
    virtual ~ZFKeyboardObserverDelegate() = default;
    virtual void keyboardWillShow(ZFKeyboardObserver& /*observer*/,
                                  const ZFKeyboardProperties& /*properties*/,
                                  bool /*interfaceOrientationWillChange*/) {}
    virtual void keyboardDidShow(ZFKeyboardObserver& /*observer*/,
                                 const ZFKeyboardProperties& /*properties*/) {}
    virtual void keyboardWillHide(ZFKeyboardObserver& /*observer*/,
                                  const ZFKeyboardProperties& /*properties*/) {}
    virtual void keyboardDidHide(ZFKeyboardObserver& /*observer*/,
                                 const ZFKeyboardProperties& /*properties*/) {}
};

// The interface orientations the frame conversions know: portrait (1), upside down (2),
// landscape right (3), landscape left (4); any other counts as portrait.
using InterfaceOrientation = ui::InterfaceOrientation;

// The one watcher of the keyboard band for the whole program: it follows the band's four
// notifications, keeps the band's phase and its last frame, duration and curve, and tells every
// listener. Screens use it to keep their content out of the band's way, moving with the band.
// Main thread only (its creation is safe from any thread).
//
// It listens to the centre it was made with, which is made first: a process-wide observer is
// destroyed before that centre at exit and leaves it as it goes.
class ZFKeyboardObserver final {
public:
    static ZFKeyboardObserver& sharedKeyboardObserver();
    explicit ZFKeyboardObserver(core::NotificationCenter& center = core::NotificationCenter::defaultCenter())
        : m_center(center) {}
    ~ZFKeyboardObserver();
    ZFKeyboardObserver(const ZFKeyboardObserver&) = delete;
    ZFKeyboardObserver& operator=(const ZFKeyboardObserver&) = delete;

    // Listens to its notification centre from now on (once; a second start does nothing).
    void start();
    void stop();

    // Listeners are held weakly: one that goes away drops out by itself. Adding twice keeps one.
    void addDelegate(const std::shared_ptr<ZFKeyboardObserverDelegate>& delegate);
    void removeDelegate(const ZFKeyboardObserverDelegate* delegate);

    bool keyboardWillShow() const { return m_willShow; }
    bool keyboardDidShow() const { return m_didShow; }
    bool keyboardWillHide() const { return m_willHide; }
    bool keyboardDidHide() const { return m_didHide; }
    // Showing or shown.
    bool keyboardXShow() const { return m_willShow || m_didShow; }
    // Hiding or hidden.
    bool keyboardXHide() const { return m_willHide || m_didHide; }
    const ZFKeyboardProperties& lastKeyboardProperties() const { return m_last; }

    // The band of the view that the keyboard covers, in the view's coordinates: zero while the
    // keyboard hides; never of negative height.
    gfx::Rect keyboardFrameInViewCoordinates(const ui::View& view) const;
    // Runs the changes with the keyboard's last duration and curve (at once while the rotation
    // hint is set); the completion comes on a later turn.
    void animateWithKeyboardProperties(std::function<void()> animations,
                                       std::function<void(bool finished)> completion = nullptr);
    // A screen about to turn while the keyboard is up: hides in between are ignored and the next
    // will-show carries the hint.
    void interfaceOrientationWillChange();
    bool isInterfaceOrientationWillChange() const { return m_rotationHint; }

    // The interface orientation the band's last notification came in: its frames and the
    // views' rectangles are turned into that orientation's coordinates.
    InterfaceOrientation interfaceOrientation() const { return m_orientation; }
    // An end frame (from a notification) in the coordinates of an orientation, for a window of
    // width W and height H.
    static gfx::Rect frameInOrientation(const gfx::Rect& frame, InterfaceOrientation orientation,
                                        gfx::Size window);

    // Test hook: back to the first state, without listeners.
    void resetForTesting();

private:
    void handle(const core::Notification& notification);
    std::vector<std::shared_ptr<ZFKeyboardObserverDelegate>> listeners();
    void readProperties(const core::Notification& notification);

    core::NotificationCenter& m_center;
    std::vector<std::weak_ptr<ZFKeyboardObserverDelegate>> m_delegates;
    bool m_started{false};
    bool m_rotationHint{false};
    bool m_willShow{false}, m_didShow{false}, m_willHide{false}, m_didHide{false};
    ZFKeyboardProperties m_last;
    InterfaceOrientation m_orientation{InterfaceOrientation::Portrait};
};
