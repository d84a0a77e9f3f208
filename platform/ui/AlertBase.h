#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Window;

// Hears an alert's or a sheet's buttons. Every hook is optional.
class AlertDelegate {
public:
    virtual ~AlertDelegate() = default;
    virtual void clickedButtonAtIndex(int /*index*/) {}
    virtual void willDismissWithButtonIndex(int /*index*/) {}
    virtual void didDismissWithButtonIndex(int /*index*/) {}
};

// What alerts and action sheets share: buttons by index, the delegate and callables, the queue
// that shows one at a time above everything else in the key window, and the dismissal order. A
// card on screen covers the interface and stands upright in its orientation, turning with it; it
// holds the keyboard as it holds the touches (Window::addModalSubviewOverInterface).
//
// A tap on a button sends clicked(i), then will-dismiss(i); the card leaves and did-dismiss(i)
// follows after it has gone, then the next queued card shows. Dismissing from code sends
// will-dismiss and did-dismiss with the given index, never clicked.
//
// While the key window holds its cards (ModalHold), a card shown waits unseen until the hold ends,
// unless it was shown inside an exemption.
class AlertBase : public std::enable_shared_from_this<AlertBase> {
public:
    virtual ~AlertBase();
    AlertBase(const AlertBase&) = delete;
    AlertBase& operator=(const AlertBase&) = delete;

    int numberOfButtons() const { return static_cast<int>(m_buttons.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is none.
    int cancelButtonIndex() const { return m_cancelIndex; }
    const std::string& title() const { return m_title; }

    void setDelegate(std::weak_ptr<AlertDelegate> delegate) { m_delegate = std::move(delegate); }
    std::function<void(int)> onClicked;
    std::function<void(int)> onWillDismiss;
    std::function<void(int)> onDidDismiss;

    // Queues the card in the key window; it shows when the cards before it have gone (and the
    // window holds no cards back).
    void show();
    // On screen now (not merely queued).
    bool isVisible() const { return m_visible; }
    // Dismisses (or drops from the queue) without a click.
    void dismissWithClickedButtonIndex(int index, bool animated);
    // A tap on the button: what the card's button views call; tests press buttons through it too.
    void pressButton(int index);
    // The button whose title is the text, or -1.
    int indexOfButtonWithTitle(const std::string& title) const;

    // The card on screen (its backdrop), or null.
    const std::shared_ptr<View>& shownView() const { return m_view; }
    // The card shown in the key window now, if any.
    static std::shared_ptr<AlertBase> visibleAlert();

    static constexpr double kFadeDuration = 0.2;

protected:
    explicit AlertBase(std::string title) : m_title(std::move(title)) {}
    // Builds the view that covers the interface (backdrop and card) for these buttons; it lays
    // its card out again when the window turns it.
    virtual std::shared_ptr<View> makeView(Window& window) = 0;
    std::vector<std::string> m_buttons;
    int m_cancelIndex{-1};

private:
    friend class ModalHold;
    // Every card of the window, shown or waiting, goes through its cancel without a click.
    static void cancelCardsIn(const Window& window);
    // The cards of the window waiting for a hold to end go through their cancel, unseen.
    static void cancelHeldCardsIn(const Window& window);
    // Shows the first waiting card that may show now, when none is shown.
    static void presentWaiting();

    void present(Window& window);
    void finish(int index, bool animated);
    void cancel();

    std::string m_title;
    std::weak_ptr<AlertDelegate> m_delegate;
    std::shared_ptr<View> m_view;
    bool m_visible{false};
    bool m_queued{false};
    bool m_dismissing{false};
    // Shown inside a ModalHold exemption: it does not wait for a hold to end.
    bool m_showsOverHold{false};
};

} // namespace ui
