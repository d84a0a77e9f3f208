#pragma once

#include "platform/host/Host.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui {
class BarButtonItem;
class PickerView;
class ScrollView;
class Switch;
class TextField;
class ViewController;
} // namespace ui

namespace dvtest {

// Thrown when a finder or a drive helper cannot do what a test asked: the test stops there with
// a message naming what was looked for and what there was.
class ViewNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a view shows as text: a label's or a field's text, a button's current title, a text
// view's text; for any other view, the texts of its shown descendants, one a line.
std::string shownText(const ui::View& view);
// A readable name of the view's class ("ui::Label").
std::string className(const ui::View& view);

// Finds views in a subtree by what a user sees of them: their visible text, a field's
// placeholder, their class. Only shown views count (hidden views, fully transparent views and
// their subtrees are skipped). The single-view finders want exactly one match and throw
// ViewNotFound otherwise, naming what was looked for and what the subtree shows.
class ViewFinder {
public:
    using Predicate = std::function<bool(const ui::View&)>;

    explicit ViewFinder(std::shared_ptr<ui::View> root);
    // The controller's view (loaded if it was not).
    explicit ViewFinder(ui::ViewController& screen);

    // A finder over a part of this subtree.
    ViewFinder within(std::shared_ptr<ui::View> subtree) const;
    ViewFinder within(ui::ViewController& screen) const { return ViewFinder(screen); }

    // The view that shows exactly this text: a label, a button (its title), a text field or a
    // text view. A label that is a button's title answers the button.
    std::shared_ptr<ui::View> text(const std::string& text) const;
    // The text field whose placeholder is this text.
    std::shared_ptr<ui::TextField> placeholder(const std::string& placeholder) const;
    // The only shown view of the class, or the index-th in depth-first order.
    template <typename T> std::shared_ptr<T> ofClass() const {
        return std::static_pointer_cast<T>(one(isA<T>(), "a view of class " + typeName<T>()));
    }
    template <typename T> std::shared_ptr<T> ofClass(std::size_t index) const {
        const auto found = allOfClass<T>();
        if (index >= found.size())
            throw ViewNotFound("no view of class " + typeName<T>() + " number " + std::to_string(index + 1) +
                               " (there are " + std::to_string(found.size()) + ") " + where());
        return found[index];
    }
    template <typename T> std::vector<std::shared_ptr<T>> allOfClass() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& view : all(isA<T>()))
            out.push_back(std::static_pointer_cast<T>(view));
        return out;
    }
    // The only shown view the predicate picks; `description` names it in the failure.
    std::shared_ptr<ui::View> where(const Predicate& predicate, const std::string& description) const {
        return one(predicate, description);
    }
    // Every shown view the predicate picks, depth first.
    std::vector<std::shared_ptr<ui::View>> all(const Predicate& predicate) const;
    // Whether some shown view shows this text (for expecting a text to be gone).
    bool showsText(const std::string& text) const;
    // Every text the subtree shows, depth first (what a failure message lists).
    std::vector<std::string> texts() const;

    const std::shared_ptr<ui::View>& root() const { return m_root; }

private:
    template <typename T> static Predicate isA() {
        return [](const ui::View& view) { return dynamic_cast<const T*>(&view) != nullptr; };
    }
    template <typename T> static std::string typeName();
    std::shared_ptr<ui::View> one(const Predicate& predicate, const std::string& description) const;
    std::string where() const;

    std::shared_ptr<ui::View> m_root;
};

std::string demangledName(const char* mangled);

template <typename T> std::string ViewFinder::typeName() {
    return demangledName(typeid(T).name());
}

// A user's hand on the window: every action goes through the host's input at the view's centre
// in window coordinates (the hit test, gesture recognisers and controls do the rest, as for a
// real finger), then runs the main loop briefly, so that what the action posted has run (with
// instant animations, a pushed screen stands); longer work is waited for by the test. A view inside a scroll
// view is first scrolled into sight. An action that cannot be done (the view is not in the window, is covered
// by another view, the wheel has no such row) throws ViewNotFound saying why.
class Driver {
public:
    explicit Driver(host::Host& host) : m_host(host) {}

    host::Host& host() const { return m_host; }
    // The view's centre in window points.
    static gfx::Point centreInWindow(const ui::View& view);

    void tap(const std::shared_ptr<ui::View>& view);
    // The button the bar shows for the item.
    void tap(ui::BarButtonItem& item);
    // Taps the only view of the window that shows the text.
    void tapText(const std::string& text);
    void longPress(const std::shared_ptr<ui::View>& view, double seconds = 1.0);
    // Drags from the view's centre by the distance in points, over `seconds`; with
    // `holdBeforeLift` the finger rests before lifting (no glide).
    void drag(const std::shared_ptr<ui::View>& view, gfx::Size by, double seconds = 0.3,
              double holdBeforeLift = 0);

    // Taps the field (it takes the focus) and types the text as a keyboard would, any script.
    void type(const std::shared_ptr<ui::View>& field, const std::string& text);
    // Taps the field, puts the text on the pasteboard and pastes it (Ctrl+V).
    void paste(const std::shared_ptr<ui::View>& field, const std::string& text);
    // Presses a key for the focused view.
    void press(host::Key key);

    // Drags the enclosing scroll views until the whole view (or as much as fits) is in sight: each
    // drag starts where it touches no control, above the keyboard band.
    void scrollToVisible(const std::shared_ptr<ui::View>& view);
    // Turns a wheel of the picker to the row by dragging it and tapping the row, as a user does.
    void pick(const std::shared_ptr<ui::PickerView>& picker, int row, int component = 0);
    // Turns the wheel to the row with this title.
    void pickTitle(const std::shared_ptr<ui::PickerView>& picker, const std::string& title,
                   int component = 0);
    // Taps the switch; throws when it did not turn.
    void toggle(const std::shared_ptr<ui::Switch>& control);

    static void settle(double seconds = kSettle);
    // What every action runs the main loop for afterwards.
    static constexpr double kSettle = 0.05;

private:
    // The centre in window points after making sure a touch there reaches the view.
    gfx::Point touchPoint(const std::shared_ptr<ui::View>& view);
    gfx::Rect sightOf(const ui::ScrollView& scroll, const ui::View& view) const;
    // A point in window points inside the sight (in the scroll view's coordinates) from which a
    // move by `move` stays in it, where every view the touch meets below the scroll view is allowed.
    std::optional<gfx::Point> pointInSight(const ui::ScrollView& scroll, const gfx::Rect& sight,
                                           gfx::Size move,
                                           const std::function<bool(const ui::View&)>& allowed) const;
    // Moves the content by `-move` as a user does without touching a control: a drag from a gap,
    // else the mouse wheel turned by `wheelScale` of the move (learnt from the turns before).
    void scrollBy(ui::ScrollView& scroll, const gfx::Rect& sight, gfx::Size move, double& wheelScale);

    host::Host& m_host;
};

} // namespace dvtest
