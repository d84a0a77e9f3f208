#include "support/ui/ViewFinder.h"

#include "platform/core/RunLoop.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <sstream>

namespace dvtest {

namespace {

bool isShown(const ui::View& view) {
    return !view.isHidden() && view.alpha() > 0.01;
}

// Views whose text is their own: their parts (a button's title label, a field's placeholder)
// are not looked into.
bool showsOwnText(const ui::View& view) {
    return dynamic_cast<const ui::Label*>(&view) || dynamic_cast<const ui::Button*>(&view) ||
           dynamic_cast<const ui::TextField*>(&view) || dynamic_cast<const ui::TextView*>(&view);
}

std::string ownText(const ui::View& view) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view))
        return label->text();
    if (const auto* button = dynamic_cast<const ui::Button*>(&view))
        return button->currentTitle();
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view))
        return field->text();
    if (const auto* textView = dynamic_cast<const ui::TextView*>(&view))
        return textView->text();
    return {};
}

// Depth first over the shown views of the subtree, the root included.
void visit(const std::shared_ptr<ui::View>& view,
           const std::function<bool(const std::shared_ptr<ui::View>&)>& enter) {
    if (!view || !isShown(*view))
        return;
    if (!enter(view))
        return;
    for (const auto& child : view->subviews())
        visit(child, enter);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string listed(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) {
        if (text.empty())
            continue;
        out += out.empty() ? "" : ", ";
        out += quoted(text);
    }
    return out.empty() ? "(none)" : out;
}

std::string describe(const ui::View& view) {
    const std::string text = showsOwnText(view) ? ownText(view) : std::string();
    return className(view) + (text.empty() ? "" : " " + quoted(text));
}

} // namespace

std::string demangledName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string className(const ui::View& view) {
    // The factory's wrapper class is no part of what a test names.
    std::string name = demangledName(typeid(view).name());
    constexpr std::string_view wrapper = "ui::detail::Made<";
    if (name.starts_with(wrapper) && name.ends_with('>'))
        name = name.substr(wrapper.size(), name.size() - wrapper.size() - 1);
    return name;
}

std::string shownText(const ui::View& view) {
    if (showsOwnText(view))
        return ownText(view);
    std::string out;
    for (const auto& child : view.subviews())
        visit(child, [&out](const std::shared_ptr<ui::View>& v) {
            if (!showsOwnText(*v))
                return true;
            const std::string text = ownText(*v);
            if (!text.empty())
                out += (out.empty() ? "" : "\n") + text;
            return false;
        });
    return out;
}

// -- ViewFinder

ViewFinder::ViewFinder(std::shared_ptr<ui::View> root) : m_root(std::move(root)) {
    if (!m_root)
        throw ViewNotFound("a view finder was given no view to look in");
}

ViewFinder::ViewFinder(ui::ViewController& screen) : ViewFinder(screen.view()) {}

ViewFinder ViewFinder::within(std::shared_ptr<ui::View> subtree) const {
    return ViewFinder(std::move(subtree));
}

std::vector<std::shared_ptr<ui::View>> ViewFinder::all(const Predicate& predicate) const {
    std::vector<std::shared_ptr<ui::View>> out;
    visit(m_root, [&](const std::shared_ptr<ui::View>& view) {
        if (predicate(*view))
            out.push_back(view);
        return true;
    });
    return out;
}

std::vector<std::string> ViewFinder::texts() const {
    std::vector<std::string> out;
    visit(m_root, [&out](const std::shared_ptr<ui::View>& view) {
        if (!showsOwnText(*view))
            return true;
        out.push_back(ownText(*view));
        return false;
    });
    return out;
}

std::shared_ptr<ui::View> ViewFinder::text(const std::string& text) const {
    std::vector<std::shared_ptr<ui::View>> found;
    visit(m_root, [&](const std::shared_ptr<ui::View>& view) {
        if (!showsOwnText(*view))
            return true;
        if (ownText(*view) == text)
            found.push_back(view);
        return false;
    });
    if (found.size() == 1)
        return found.front();
    if (found.empty())
        throw ViewNotFound("no shown view has the text " + quoted(text) + " " + where() +
                           "; the texts shown are " + listed(texts()));
    std::string kinds;
    for (const auto& view : found)
        kinds += (kinds.empty() ? "" : ", ") + className(*view);
    throw ViewNotFound(std::to_string(found.size()) + " shown views have the text " + quoted(text) + " " +
                       where() + " (" + kinds + "); look within one part");
}

bool ViewFinder::showsText(const std::string& text) const {
    const auto shown = texts();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
}

std::shared_ptr<ui::TextField> ViewFinder::placeholder(const std::string& placeholder) const {
    const auto found = all([&placeholder](const ui::View& view) {
        const auto* field = dynamic_cast<const ui::TextField*>(&view);
        return field && field->placeholder() == placeholder;
    });
    if (found.size() == 1)
        return std::static_pointer_cast<ui::TextField>(found.front());
    std::vector<std::string> placeholders;
    for (const auto& field : allOfClass<ui::TextField>())
        placeholders.push_back(field->placeholder());
    throw ViewNotFound(std::to_string(found.size()) + " shown text fields have the placeholder " +
                       quoted(placeholder) + " " + where() + "; the placeholders are " +
                       listed(placeholders));
}

std::shared_ptr<ui::View> ViewFinder::one(const Predicate& predicate, const std::string& description) const {
    const auto found = all(predicate);
    if (found.size() == 1)
        return found.front();
    throw ViewNotFound(std::string(found.empty() ? "no" : std::to_string(found.size())) +
                       " shown views are " + description + " " + where() + " (one wanted)");
}

std::string ViewFinder::where() const {
    return "in " + className(*m_root);
}

// -- Driver

void Driver::settle(double seconds) {
    core::RunLoop::main().runFor(seconds);
}

gfx::Point Driver::centreInWindow(const ui::View& view) {
    const gfx::Rect bounds = view.bounds();
    return view.convertPointToView({bounds.x() + bounds.width() / 2, bounds.y() + bounds.height() / 2},
                                   nullptr);
}

gfx::Point Driver::touchPoint(const std::shared_ptr<ui::View>& view) {
    if (!view)
        throw ViewNotFound("asked to touch no view");
    if (view->window() != m_host.window().get())
        throw ViewNotFound(describe(*view) + " is not in the window");
    scrollToVisible(view);
    const gfx::Point point = centreInWindow(*view);
    const gfx::Rect windowBounds = m_host.window()->bounds();
    if (!windowBounds.contains(point))
        throw ViewNotFound(describe(*view) + " has its centre outside the window");
    // A touch there must reach the view, a part of it, or the control that contains it (a
    // label in a cell); anything else means the view is covered.
    const auto hit = m_host.window()->hitTest(point);
    if (!hit)
        throw ViewNotFound(describe(*view) + " takes no touches at its centre");
    if (hit != view && !hit->isDescendantOf(*view) && !view->isDescendantOf(*hit))
        throw ViewNotFound(describe(*view) + " is covered at its centre by " + describe(*hit));
    return point;
}

void Driver::tap(const std::shared_ptr<ui::View>& view) {
    const gfx::Point point = touchPoint(view);
    m_host.tap(point);
    settle();
}

void Driver::tap(ui::BarButtonItem& item) {
    const auto view = item.view();
    if (!view)
        throw ViewNotFound("the bar item " + quoted(item.title()) + " shows no view");
    tap(view);
}

void Driver::tapText(const std::string& text) {
    tap(ViewFinder(m_host.window()).text(text));
}

void Driver::longPress(const std::shared_ptr<ui::View>& view, double seconds) {
    m_host.longPress(touchPoint(view), seconds);
    settle();
}

void Driver::drag(const std::shared_ptr<ui::View>& view, gfx::Size by, double seconds,
                  double holdBeforeLift) {
    const gfx::Point from = touchPoint(view);
    m_host.drag(from, {from.x + by.width, from.y + by.height}, seconds, 10, holdBeforeLift);
    settle();
}

void Driver::type(const std::shared_ptr<ui::View>& field, const std::string& text) {
    if (!field || !field->isFirstResponder())
        tap(field);
    if (!field->isFirstResponder())
        throw ViewNotFound(describe(*field) + " did not take the focus when tapped");
    m_host.typeText(text);
    settle();
}

void Driver::paste(const std::shared_ptr<ui::View>& field, const std::string& text) {
    if (!field || !field->isFirstResponder())
        tap(field);
    if (!field->isFirstResponder())
        throw ViewNotFound(describe(*field) + " did not take the focus when tapped");
    services::Pasteboard::general().setString(text);
    m_host.pressControl('v');
    settle();
}

void Driver::press(host::Key key) {
    m_host.pressKey(key);
    settle();
}

// A finger that moves less is taken for a tap.
constexpr double kShortestDrag = 20;

// The part of the scroll view a user sees: its bounds, less its top inset (under the bar) and
// what the keyboard band covers.
gfx::Rect Driver::sightOf(const ui::ScrollView& scroll, const ui::View& view) const {
    gfx::Rect sight = scroll.bounds();
    // The top inset is what the bar above covers.
    const double top = std::min(scroll.contentInset().top, sight.height());
    sight.origin.y += top;
    sight.size.height -= top;
    auto& band = m_host.window()->keyboardBand();
    if (!band.isVisible() || (band.view() && view.isDescendantOf(*band.view())))
        return sight;
    const double bandTop = scroll.convertPointFromView({0, band.frame().y()}, nullptr).y;
    if (bandTop < sight.maxY())
        sight.size.height = std::max(0.0, bandTop - sight.y());
    return sight;
}

namespace {

// Whether a touch on the view is the view's own (a field, a button, a wheel, a nested scroll view)
// rather than a drag of the scroll view that holds it.
bool takesTouchesItself(const ui::View& view) {
    return dynamic_cast<const ui::Control*>(&view) || dynamic_cast<const ui::TextView*>(&view) ||
           dynamic_cast<const ui::PickerView*>(&view) || dynamic_cast<const ui::ScrollView*>(&view);
}

// Whether a turn of the mouse wheel over the view reaches the scroll view outside it rather than
// a scroll view of its own.
bool passesTheWheelOn(const ui::View& view) {
    return !dynamic_cast<const ui::TextView*>(&view) && !dynamic_cast<const ui::ScrollView*>(&view);
}

} // namespace

std::optional<gfx::Point> Driver::pointInSight(const ui::ScrollView& scroll, const gfx::Rect& sight,
                                               gfx::Size move,
                                               const std::function<bool(const ui::View&)>& allowed) const {
    auto& window = *m_host.window();
    const auto fits = [&](gfx::Point inScroll) {
        const gfx::Point end{inScroll.x + move.width, inScroll.y + move.height};
        if (!sight.contains(inScroll) || !sight.contains(end))
            return false;
        const gfx::Point point = scroll.convertPointToView(inScroll, nullptr);
        if (!window.bounds().contains(point))
            return false;
        const auto hit = window.hitTest(point);
        if (!hit || (hit.get() != &scroll && !hit->isDescendantOf(scroll)))
            return false;
        for (auto view = hit; view && view.get() != &scroll; view = view->superview())
            if (!allowed(*view))
                return false;
        return true;
    };
    // From the middle of the sight outwards, on a few lines across it.
    constexpr double kStep = 4;
    const double middleY = sight.y() + sight.height() / 2;
    for (const double x : {sight.x() + sight.width() / 2, sight.x() + 4, sight.maxX() - 4,
                           sight.x() + sight.width() / 4, sight.x() + sight.width() * 3 / 4}) {
        for (double offset = 0; offset <= sight.height() / 2; offset += kStep) {
            for (const double y : {middleY + offset, middleY - offset})
                if (fits({x, y}))
                    return scroll.convertPointToView({x, y}, nullptr);
        }
    }
    return std::nullopt;
}

void Driver::scrollBy(ui::ScrollView& scroll, const gfx::Rect& sight, gfx::Size move, double& wheelScale) {
    // A finger goes down on a gap between the controls (a block's header, the margin beside a
    // row), so that nothing is tapped, and the whole drag stays in sight, above the keyboard.
    if (const auto from = pointInSight(scroll, sight, move,
                                       [](const ui::View& view) { return !takesTouchesItself(view); })) {
        m_host.drag(*from, {from->x + move.width, from->y + move.height}, 0.3, 10, 0.2);
        settle(0.5);
        return;
    }
    // Rows back to back leave no gap: the mouse wheel over the form, which touches nothing.
    if (const auto at = pointInSight(scroll, sight, {}, passesTheWheelOn)) {
        // The wheel glides on after it rests, in proportion to its turn: each turn is scaled by
        // what the turns before it travelled, so that the form comes to rest where it should.
        const gfx::Point before = scroll.contentOffset();
        m_host.wheel(*at, -move.width * wheelScale, -move.height * wheelScale);
        settle(1);
        const double wanted = std::hypot(move.width, move.height);
        const double travelled =
            std::hypot(scroll.contentOffset().x - before.x, scroll.contentOffset().y - before.y);
        if (travelled > 1 && wanted > 1)
            wheelScale = std::clamp(wheelScale * wanted / travelled, 0.02, 1.0);
        return;
    }
    throw ViewNotFound(className(scroll) + " shows no place to scroll it from that touches no control");
}

void Driver::scrollToVisible(const std::shared_ptr<ui::View>& view) {
    // Innermost scroll view first: each drag moves the view towards the middle of its sight.
    for (auto ancestor = view->superview(); ancestor; ancestor = ancestor->superview()) {
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(ancestor);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        int stuck = 0;
        double wheelScale = 1;
        for (int step = 0; step < 40; ++step) {
            const gfx::Rect sight = sightOf(*scroll, *view);
            const gfx::Rect target = view->convertRectToView(view->bounds(), scroll.get());
            if (sight.contains(target))
                break;
            // Towards the view's centre in the middle of the sight; a view larger than the sight
            // is done once its centre is there. Shorter drags would be taps.
            const double dx = target.x() + target.width() / 2 - (sight.x() + sight.width() / 2);
            const double dy = target.y() + target.height() / 2 - (sight.y() + sight.height() / 2);
            if (std::abs(dx) < kShortestDrag && std::abs(dy) < kShortestDrag)
                break;
            // Up to a third of the sight per drag, resting before the lift so nothing glides on.
            const double limitY = sight.height() / 3, limitX = sight.width() / 3;
            const gfx::Size move{-std::clamp(dx, -limitX, limitX), -std::clamp(dy, -limitY, limitY)};
            const gfx::Point before = scroll->contentOffset();
            scrollBy(*scroll, sight, move, wheelScale);
            // A first touch may only end the editing of a field; a second that moves nothing
            // means the scroll view cannot bring the view nearer.
            stuck = scroll->contentOffset() == before ? stuck + 1 : 0;
            if (stuck == 2)
                throw ViewNotFound(describe(*view) + " cannot be scrolled into sight in " +
                                   className(*scroll) + " (its offset stays at " + std::to_string(before.x) +
                                   ", " + std::to_string(before.y) + ")");
        }
    }
}

void Driver::pick(const std::shared_ptr<ui::PickerView>& picker, int row, int component) {
    if (!picker)
        throw ViewNotFound("asked to pick on no picker");
    if (component < 0 || component >= picker->numberOfComponents() || row < 0 ||
        row >= picker->numberOfRows(component))
        throw ViewNotFound("the picker has no row " + std::to_string(row) + " in wheel " +
                           std::to_string(component) + " (it has " +
                           std::to_string(component < picker->numberOfComponents() && component >= 0
                                              ? picker->numberOfRows(component)
                                              : 0) +
                           " rows in " + std::to_string(picker->numberOfComponents()) + " wheels)");
    touchPoint(picker);
    const gfx::Rect wheel = picker->componentRect(component);
    const double rowHeight = picker->rowHeight(component);
    const double middleY = wheel.y() + wheel.height() / 2;
    for (int step = 0; step < 100 && picker->selectedRow(component) != row; ++step) {
        const int distance = row - picker->selectedRow(component);
        const double x = wheel.x() + wheel.width() / 2;
        if (std::abs(distance) <= 2) {
            // A row in sight: a tap on it turns the wheel there.
            m_host.tap(picker->convertPointToView({x, middleY + distance * rowHeight}, nullptr));
        } else {
            // Further: drag the wheel (up brings later rows), a few rows at a time, no glide.
            const int rows = std::clamp(distance, -3, 3);
            const gfx::Point from = picker->convertPointToView({x, middleY}, nullptr);
            m_host.drag(from, {from.x, from.y - rows * rowHeight}, 0.3, 10, 0.2);
        }
        settle(0.5);
    }
    if (picker->selectedRow(component) != row)
        throw ViewNotFound("the picker's wheel " + std::to_string(component) + " did not turn to row " +
                           std::to_string(row) + " (it stands at " +
                           std::to_string(picker->selectedRow(component)) + ")");
}

void Driver::pickTitle(const std::shared_ptr<ui::PickerView>& picker, const std::string& title,
                       int component) {
    if (!picker)
        throw ViewNotFound("asked to pick on no picker");
    std::vector<std::string> titles;
    for (int row = 0; row < picker->numberOfRows(component); ++row) {
        if (picker->titleForRow(row, component) == title) {
            pick(picker, row, component);
            return;
        }
        titles.push_back(picker->titleForRow(row, component));
    }
    throw ViewNotFound("the picker's wheel " + std::to_string(component) + " has no row " + quoted(title) +
                       "; its rows are " + listed(titles));
}

void Driver::toggle(const std::shared_ptr<ui::Switch>& control) {
    if (!control)
        throw ViewNotFound("asked to toggle no switch");
    const bool before = control->isOn();
    tap(control);
    if (control->isOn() == before)
        throw ViewNotFound("the switch did not turn when tapped (it stays " +
                           std::string(before ? "on" : "off") + ")");
}

} // namespace dvtest
