#pragma once

#include "platform/ui/GestureArena.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TransitionQueue.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class EditMenu;
class GestureRecognizer;
class KeyboardBand;
class ModalHold;
class ViewController;

// The layers of a window's top-level views, bottom to top. A view added with plain addSubview
// takes the Normal level, so it never covers a popup, the keyboard band, an alert or the band.
enum class WindowLevel {
    Root = 0,         // the root controller's view and the views of its presentations
    Normal = 1,       // views added straight to the window
    Popup = 2,        // the shared popup presenter
    KeyboardBand = 3, // the keyboard band
    Alert = 4,        // alerts and action sheets
    StatusBand = 5,   // the status band
};

// The root of a view tree on the screen. It runs the layout pass at the end of every turn of the
// main run loop that changed something, tells its host when it must be drawn again, and hands
// the host's touches and scrolls to the views, and its keys, text and edit actions to the first
// responder, unless a modal view (an alert, a sheet, the popup) stands over it.
class Window : public View {
public:
    ~Window() override;

    static std::shared_ptr<Window> create(const gfx::Rect& frame) { return make<Window>(frame); }
    void init() override;
    // A window draws nothing of its own (its background and views only): nothing to keep, and no
    // window-sized buffer to fill and search at its first frame.
    bool drawsOwnContent() const override { return false; }

    // -- passes
    // Something on screen changed since the last draw.
    bool needsRedraw() const { return m_needsRedraw; }
    void setNeedsRedraw();
    // The host calls it after drawing; what waits for a frame (afterNextRedraw) is posted then.
    void didRedraw();
    // Runs the block on a later turn of the main run loop, once the next frame has been drawn: for
    // work that frame does not show (the picture of a blur that fades in from nothing), so that
    // the frame does not wait for it.
    void afterNextRedraw(std::function<void()> block);
    // Called at the end of a turn when the window needs to be drawn again.
    std::function<void()> onNeedsRedraw;
    // Lays out every view that asked for it (also done by the run loop's turn observer), then runs
    // what waits for that.
    void runLayoutPass();
    // Runs the block once after the next layout pass (at the latest at the end of this turn, before
    // the frame is drawn): for work that must see the views where they will be drawn, such as a
    // blur's picture of what lies under it.
    void afterNextLayoutPass(std::function<void()> block);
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

    // -- the key window: where alerts, sheets and the popup presenter appear
    void makeKeyAndVisible();
    static std::shared_ptr<Window> keyWindow();

    // -- levels
    // Adds on top of the level (and below every higher level).
    void addSubviewAtLevel(std::shared_ptr<View> view, WindowLevel level);
    WindowLevel levelOf(const View& view) const;
    // Adds a view that holds the keyboard while it is in the window, as it holds the touches: an
    // alert, an action sheet, the popup. Keys, text and edit actions reach no responder outside the
    // topmost such view (see sendKey).
    void addModalSubviewAtLevel(std::shared_ptr<View> view, WindowLevel level);
    // A modal view that covers the whole interface (an alert's or a sheet's backdrop with its
    // card): the window gives it the interface's bounds, turned with the interface, now and at
    // every turn, so what it draws stands upright and a touch lands where it is drawn.
    void addModalSubviewOverInterface(std::shared_ptr<View> view, WindowLevel level);
    // The topmost modal view in the window, or null.
    std::shared_ptr<View> modalView() const;
    // Holds back the window's alerts, sheets, popup and edit menu while the program hides its
    // screens (see ModalHold).
    ModalHold& modalHold() { return *m_modalHold; }
    const ModalHold& modalHold() const { return *m_modalHold; }
    // Adds a view of the program's own among the interface's views (the Root level), above those
    // there now: a controller presented later covers it, as it covers the screen below. The window
    // leaves the view's frame and turn to its owner.
    void addSubviewOverInterface(std::shared_ptr<View> view);

    // -- controllers
    const std::shared_ptr<ViewController>& rootViewController() const { return m_rootViewController; }
    // Replaces the root: the old one and what it presents leave the window (a shown old root hears
    // its disappear callbacks); a controller that was presented leaves its presenter without
    // callbacks and stays on screen. A new root appears (did-appear on a later turn).
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // The last controller presented over the root (the root when none), or null.
    std::shared_ptr<ViewController> topViewController() const;
    // Pushes, pops, presentations and dismissals of this window, one at a time.
    TransitionQueue& transitions() { return m_transitions; }
    StatusBar& statusBar() { return m_statusBar; }
    // Puts the drawn status band on top (the program's window; tests of other layers go without).
    void showStatusBand();
    const StatusBar& statusBar() const { return m_statusBar; }

    // -- interface orientation: the window stays portrait; the controllers' views are turned
    InterfaceOrientation interfaceOrientation() const { return m_interfaceOrientation; }
    // The window's bounds as the interface sees them (width and height swapped in landscape).
    gfx::Rect interfaceBounds() const;
    // Gives a top-level view the frame (in interface coordinates), turned with the interface.
    void placeInInterface(View& view, const gfx::Rect& interfaceFrame) const;
    // A rectangle of the window's coordinates in the interface's (the box round it, turned back).
    gfx::Rect convertRectToInterface(const gfx::Rect& windowRect) const;
    // The device turned: when the top controller allows the orientation, the interface follows
    // (will-rotate, new bounds and layout, will-animate-rotation inside the turn, did-rotate after).
    // While a modal hold lasts, a turn the top controller refuses is not taken at all: the device
    // stays as it was, for the screens behind too.
    void deviceDidRotate(InterfaceOrientation orientation);
    InterfaceOrientation deviceOrientation() const { return m_deviceOrientation; }
    // Turns the interface as the top screen's rotation policy asks now: to the device's
    // orientation when the screen turns with the device and allows it, else, when the screen does
    // not allow the interface's orientation, to its preferred one (or the first it allows). The
    // window asks at the end of every turn in which no transition runs, so a screen that leaves
    // (a closed document, an image viewer left in landscape) turns the interface back at once; a
    // screen that changes its policy while shown calls it itself.
    void attemptRotationToDeviceOrientation();
    // The duration of a turn.
    static constexpr double kRotationDuration = 0.3;
    // Posted after the interface turned; the sender is the window.
    static constexpr const char* kInterfaceOrientationDidChangeNotification = "InterfaceOrientationDidChange";

    // Successive touches closer than this in time and distance count as one multi-tap.
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 20;

    // -- keyboard input; each answers whether someone along the chain took it
    std::shared_ptr<Responder> firstResponder() const { return m_firstResponder.lock(); }
    // The first responder when the keyboard reaches it: while a modal view is shown, only one
    // that stands inside it (its chain passes through the modal view); else null.
    std::shared_ptr<Responder> keyboardResponder() const;
    // Ctrl+X/C/V/A become the edit actions (through can-perform); Escape folds a shown edit menu
    // away and goes no further; other keys go to the keyboard
    // responder's keyDown and up its chain. While a modal view is shown and no responder inside it
    // is first, keys go to the modal view itself (an alert's card answers Return and Escape).
    bool sendKey(const KeyPress& press);
    // Typed or committed text, and an input method's composition, for the keyboard responder.
    bool sendText(const std::string& text);
    bool sendMarkedText(const std::string& text, std::size_t cursor);
    bool sendEditAction(EditAction action);
    // The desktop's text input is on only while a text responder takes the keyboard, with the
    // input method's rectangle at its caret (window coordinates).
    bool wantsTextInput() const;
    std::optional<gfx::Rect> textInputRect() const override;
    // The band of the on-screen keyboard (or the first responder's input view) and the edit
    // menu of this window.
    KeyboardBand& keyboardBand() { return *m_keyboardBand; }
    EditMenu& editMenu() { return *m_editMenu; }

protected:
    void subviewOrderDidChange() override;
    explicit Window(const gfx::Rect& frame = {});
    void boundsSizeDidChange() override;

private:
    friend class Responder;
    friend class View;
    // The focus change in the phone's order; the new responder already agreed to become first.
    bool makeFirstResponder(Responder& responder);
    bool resignFirstResponder(bool force);
    void reloadInputViews();

    void endOfTurn();
    // Places the root-level views, the views over the interface and the status band for the
    // interface orientation.
    void placeInterfaceViews();
    void turnInterface(InterfaceOrientation orientation);

    int m_observer{0};
    bool m_updateScheduled{false};
    std::vector<std::function<void()>> m_afterLayoutPass;
    std::vector<std::function<void()>> m_afterRedraw;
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

    std::weak_ptr<Responder> m_firstResponder;
    std::unique_ptr<KeyboardBand> m_keyboardBand;
    std::unique_ptr<EditMenu> m_editMenu;
    std::unique_ptr<ModalHold> m_modalHold;
    std::shared_ptr<ViewController> m_rootViewController;
    // Root-level views their owners place (see addSubviewOverInterface).
    std::vector<std::weak_ptr<View>> m_ownerPlacedViews;
    // Views that hold the keyboard while they are subviews (see addModalSubviewAtLevel).
    std::vector<std::weak_ptr<View>> m_modalViews;
    // Views the window keeps over the whole interface (see addModalSubviewOverInterface).
    std::vector<std::weak_ptr<View>> m_interfaceCoveringViews;
    TransitionQueue m_transitions;
    StatusBar m_statusBar;
    InterfaceOrientation m_interfaceOrientation{InterfaceOrientation::Portrait};
    InterfaceOrientation m_deviceOrientation{InterfaceOrientation::Portrait};
};

} // namespace ui
