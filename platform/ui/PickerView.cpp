/*
 * Turns drags, clicks, wheel notches and arrow keys into one selected row per column and animates
 * the way there. Input that turns a wheel ends in userPicked, which sets the row and the position
 * at once, while a view outside any window carries the visible turn. Placing and drawing rows read
 * shownPosition, so they follow that animation. Rows are either delegate views, placed by
 * placeRowViews, or titles painted in drawRect. The delegate hears of a pick from a posted run
 * loop task, which compares the selection with the row last told. Row counts are cached, so
 * changed data needs a reload.
 */
#include "platform/ui/PickerView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

const gfx::Color kLine = gfx::Color::hex(0xC8C7CC);
const gfx::Font kRowFont("HelveticaNeue", 21);
constexpr double kSizeStepsPerRow = 8;
// A row that cannot be had now: light grey, so it reads as there but out of reach.
const gfx::Color kUnavailableRow = gfx::Color::hex(0xB4B4B9);
// A touch that moves less than this many points up or down stays a click.
constexpr double kDragSlop = 4;
// Points of wheel movement per row turned (one notch of the mouse wheel).
constexpr double kWheelStepPerRow = 40;

} // namespace

PickerView::PickerView(const gfx::Rect& frame) : View(frame) {
    // The range of placed rows runs past the top and bottom edges, and this cuts off what sticks
    // out.
    setClipsToBounds(true);
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> source) {
    m_source = std::move(source);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    m_delegate = std::move(delegate);
    reloadAllComponents();
}

int PickerView::numberOfRows(int component) const {
    return component >= 0 && component < numberOfComponents() ? m_wheels[component].rows : 0;
}

int PickerView::selectedRow(int component) const {
    if (component < 0 || component >= numberOfComponents() || m_wheels[component].rows == 0)
        return -1;
    return m_wheels[component].selected;
}

double PickerView::rowHeight(int component) const {
    return component >= 0 && component < numberOfComponents() ? m_wheels[component].rowHeight : 0;
}

std::string PickerView::titleForRow(int row, int component) const {
    auto delegate = m_delegate.lock();
    if (!delegate || component < 0 || component >= numberOfComponents() || row < 0 ||
        row >= m_wheels[component].rows)
        return {};
    return delegate->titleForRow(const_cast<PickerView&>(*this), row, component);
}

bool PickerView::isRowEnabled(int row, int component) const {
    auto delegate = m_delegate.lock();
    if (!delegate || component < 0 || component >= numberOfComponents() || row < 0 ||
        row >= m_wheels[component].rows)
        return false;
    return delegate->isRowEnabled(const_cast<PickerView&>(*this), row, component);
}

void PickerView::reloadAllComponents() {
    auto source = m_source.lock();
    const int count = source ? std::max(0, source->numberOfComponents(*this)) : 0;
    // Wheels about to be dropped take their row views off first, or the views would stay behind as
    // subviews.
    for (std::size_t c = static_cast<std::size_t>(count); c < m_wheels.size(); ++c)
        for (auto& [row, view] : m_wheels[c].shown)
            view->removeFromSuperview();
    m_wheels.resize(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c)
        loadWheel(c);
    // With no wheels this gives 0, which indexes nothing, so keyDown checks for an empty picker
    // before using it.
    m_focused = std::clamp(m_focused, 0, std::max(0, count - 1));
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents())
        return;
    loadWheel(component);
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::loadWheel(int component) {
    Wheel& wheel = m_wheels[component];
    auto source = m_source.lock();
    auto delegate = m_delegate.lock();
    wheel.rows = source ? std::max(0, source->numberOfRows(*this, component)) : 0;
    // At least one point, because positions and reaches are worked out by dividing by it.
    wheel.rowHeight = delegate ? std::max(1.0, delegate->rowHeight(*this, component)) : 32;
    // A selection past the new end moves to the last row: row 30 of a wheel cut to 28 rows becomes
    // 27. An empty wheel keeps 0 here, and selectedRow answers -1 for it.
    wheel.selected = std::clamp(wheel.selected, 0, std::max(0, wheel.rows - 1));
    wheel.position = wheel.selected;
    // A telling still queued finds this equal to the selection and stays silent.
    wheel.told = wheel.selected;
    stopTurn(wheel);
    // Every row view is asked for again: the rows may have changed.
    for (auto& [row, view] : wheel.shown) {
        view->removeFromSuperview();
        wheel.spare.push_back(view);
    }
    wheel.shown.clear();
}

void PickerView::selectRow(int row, int component, bool animated) {
    if (component < 0 || component >= numberOfComponents())
        return;
    Wheel& wheel = m_wheels[component];
    // Read before the position changes, so that a turn begun in the middle of another starts from
    // what is on show.
    const double from = shownPosition(wheel);
    wheel.selected = std::clamp(row, 0, std::max(0, wheel.rows - 1));
    wheel.position = wheel.selected;
    wheel.told = wheel.selected;
    if (animated)
        animateTurn(component, from);
    else
        stopTurn(wheel);
    placeRowViews(component);
    setNeedsDisplay();
}

// Columns that answer 0 share what is left after the fixed widths and the margins, and the whole
// group is centred. With a width of 320 and answers of 100, 0 and 0, the room is 320 - 16 - 100 =
// 204, so the shared columns get 102 each and the columns start at 8, 108 and 210.
gfx::Rect PickerView::componentRect(int component) const {
    const double width = bounds().width();
    auto delegate = m_delegate.lock();
    std::vector<double> widths;
    double fixed = 0;
    int shared = 0;
    for (int c = 0; c < numberOfComponents(); ++c) {
        const double w =
            delegate ? std::max(0.0, delegate->componentWidth(const_cast<PickerView&>(*this), c)) : 0;
        widths.push_back(w);
        fixed += w;
        shared += w == 0;
    }
    constexpr double kMargin = 8;
    const double room = std::max(0.0, width - 2 * kMargin - fixed);
    for (auto& w : widths)
        if (w == 0)
            w = shared ? room / shared : 0;
    double total = 0;
    for (double w : widths)
        total += w;
    double x = (width - total) / 2;
    for (int c = 0; c < component; ++c)
        x += widths[c];
    return {x, 0, component < numberOfComponents() ? widths[component] : 0, bounds().height()};
}

int PickerView::componentAt(gfx::Point point) const {
    for (int c = 0; c < numberOfComponents(); ++c) {
        const gfx::Rect r = componentRect(c);
        // The right edge is left out, so a point on the border of two columns belongs to the right
        // one alone; the margins belong to none.
        if (point.x >= r.x() && point.x < r.x() + r.width())
            return c;
    }
    return -1;
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) const {
    if (component < 0 || component >= numberOfComponents())
        return nullptr;
    for (const auto& [r, view] : m_wheels[component].shown)
        if (r == row)
            return view;
    return nullptr;
}

void PickerView::placeRowViews(int component) {
    Wheel& wheel = m_wheels[component];
    auto delegate = m_delegate.lock();
    const gfx::Rect column = componentRect(component);
    // Enough rows to fill half the height, and one more for fractional positions. A middle of 108
    // with 32-point rows gives 4 + 1 = 5, so at position 10 the rows 5 to 15 are placed.
    const double reach = std::ceil(middleY() / wheel.rowHeight) + 1;
    const double position = shownPosition(wheel);
    const int first = std::max(0, static_cast<int>(std::floor(position - reach)));
    const int last = std::min(wheel.rows - 1, static_cast<int>(std::ceil(position + reach)));
    // Views of rows that left the wheel are kept for reuse.
    std::erase_if(wheel.shown, [&](auto& entry) {
        if (entry.first >= first && entry.first <= last)
            return false;
        entry.second->removeFromSuperview();
        wheel.spare.push_back(entry.second);
        return true;
    });
    if (!delegate)
        return;
    for (int row = first; row <= last; ++row) {
        auto view = viewForRow(row, component);
        if (!view) {
            std::shared_ptr<View> reusing;
            if (!wheel.spare.empty()) {
                reusing = wheel.spare.back();
                wheel.spare.pop_back();
            }
            view = delegate->viewForRow(*this, row, component, reusing);
            if (!view)
                return; // this wheel shows titles
            view->setUserInteractionEnabled(false);
            wheel.shown.emplace_back(row, view);
        }
        const double distance = std::abs(row - position);
        // The frame's top edge is half a row above the row's centre: row 11 at position 10, with a
        // middle of 108 and 32-point rows, runs from 124 to 156.
        view->setFrame({column.x(), middleY() + (row - position - 0.5) * wheel.rowHeight, column.width(),
                        wheel.rowHeight});
        view->setAlpha(std::max(0.2, 1 - 0.25 * distance));
        if (view->superview().get() != this)
            addSubview(view);
    }
}

void PickerView::layoutSubviews() {
    View::layoutSubviews();
    for (int c = 0; c < numberOfComponents(); ++c)
        placeRowViews(c);
}

void PickerView::boundsSizeDidChange() {
    View::boundsSizeDidChange();
    setNeedsLayout();
    setNeedsDisplay();
}

void PickerView::drawRect(gfx::Context& context, const gfx::Rect& /*rect*/) {
    auto delegate = m_delegate.lock();
    double bandHeight = 32;
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Wheel& wheel = m_wheels[c];
        // The one band crosses all the columns, so the tallest row sets its height.
        bandHeight = std::max(bandHeight, wheel.rowHeight);
        if (!delegate || !wheel.shown.empty())
            continue; // custom row views draw themselves
        const gfx::Rect column = componentRect(c);
        const double reach = std::ceil(middleY() / wheel.rowHeight) + 1;
        const double position = shownPosition(wheel);
        const int first = std::max(0, static_cast<int>(std::floor(position - reach)));
        const int last = std::min(wheel.rows - 1, static_cast<int>(std::ceil(position + reach)));
        for (int row = first; row <= last; ++row) {
            const double distance = std::abs(row - position);
            const double y = middleY() + (row - position) * wheel.rowHeight;
            const std::string title = delegate->titleForRow(*this, row, c);
            // Rows away from the middle fade and shrink, as on a turning drum. The size goes by
            // eighths of a row: a turning wheel then asks for a few sizes of the face, each looked
            // up and its glyphs made once, not a new one for every row of every frame; a wheel at
            // rest draws the sizes it always did.
            const double steppedDistance = std::round(distance * kSizeStepsPerRow) / kSizeStepsPerRow;
            // At distance 0.3 the step is 0.25 and the size 21 * 0.98 = 20.58; from 3.75 rows on
            // it stays at 0.7 of the full size.
            const double size = kRowFont.pointSize() * std::max(0.7, 1 - 0.08 * steppedDistance);
            const gfx::Font font = kRowFont.withSize(size);
            const double height = std::ceil(font.lineHeight());
            const double fade = std::max(0.25, 1 - 0.28 * distance);
            // The unavailable colour is pale already, so it keeps at least half its strength: two
            // rows away it has 0.5 where an enabled row has 0.44.
            const gfx::Color colour = delegate->isRowEnabled(*this, row, c)
                                          ? gfx::Color::black(fade)
                                          : kUnavailableRow.withAlpha(std::max(0.5, fade));
            context.drawString(title, {column.x() + 4, y - height / 2, column.width() - 8, height}, font,
                               colour, gfx::TextAlignment::Center);
        }
    }
    const double w = bounds().width();
    context.fillRect({0, middleY() - bandHeight / 2, w, 0.5}, kLine);
    context.fillRect({0, middleY() + bandHeight / 2, w, 0.5}, kLine);
}

std::shared_ptr<View> PickerView::hitTest(gfx::Point point) {
    if (isHidden() || !isUserInteractionEnabled() || !pointInside(point))
        return nullptr;
    return shared_from_this(); // the wheels take every touch, never the row views
}

void PickerView::touchesBegan(const Touch& touch) {
    const gfx::Point point = touch.locationIn(this);
    m_drag = {};
    m_drag.component = componentAt(point);
    // Beside the columns the component stays -1, and the rest of this touch is ignored.
    if (m_drag.component < 0)
        return;
    m_focused = m_drag.component;
    m_drag.start = point;
    Wheel& wheel = m_wheels[m_drag.component];
    // A wheel still turning onto its row has already picked it: it stands there at once.
    stopTurn(wheel);
    m_drag.startPosition = wheel.position;
}

void PickerView::touchesMoved(const Touch& touch) {
    if (m_drag.component < 0)
        return;
    const gfx::Point point = touch.locationIn(this);
    const double dy = point.y - m_drag.start.y;
    // Once the touch has counted as a drag it remains one, even when it comes back to where it
    // began.
    if (!m_drag.moved && std::abs(dy) < kDragSlop)
        return;
    m_drag.moved = true;
    // Measured from the start of the drag, not from the last event: 48 points down from row 10
    // with 32-point rows gives 8.5. The ends yield by 0.4 of a row, little enough for settle to
    // round back to the end row.
    Wheel& wheel = m_wheels[m_drag.component];
    // Dragging down brings the rows above into the middle.
    wheel.position = std::clamp(m_drag.startPosition - dy / wheel.rowHeight, -0.4, wheel.rows - 1 + 0.4);
    placeRowViews(m_drag.component);
    setNeedsDisplay();
}

void PickerView::touchesEnded(const Touch& touch) {
    const int component = m_drag.component;
    if (component < 0)
        return;
    // The point of lifting counts too, and may be what turns the touch into a drag.
    touchesMoved(touch);
    Wheel& wheel = m_wheels[component];
    if (!m_drag.moved) {
        // A click turns the wheel to the row under it.
        const double offset = (touch.locationIn(this).y - middleY()) / wheel.rowHeight;
        m_drag = {};
        // With a middle of 108 and 32-point rows, a click at 150 is 1.31 rows down and picks the
        // next row; userPicked clamps a click beyond the ends.
        userPicked(wheel.selected + static_cast<int>(std::round(offset)), component);
        return;
    }
    m_drag = {};
    settle(component);
}

void PickerView::touchesCancelled(const Touch& /*touch*/) {
    if (m_drag.component >= 0) {
        const int component = m_drag.component;
        m_drag = {};
        // A cancelled drag picks the nearest row just as a lift does.
        settle(component);
    }
}

void PickerView::scrollWheel(const ScrollEvent& event) {
    const int component = componentAt(convertPointFromView(event.windowLocation, nullptr));
    if (component < 0 || m_wheels[component].rows == 0)
        return;
    m_focused = component;
    m_wheelRemainder += event.dy / kWheelStepPerRow;
    // Truncating keeps the part of a row not yet turned, with its sign: three events of 15 make
    // 1.125, which turns one row and leaves 0.125.
    const int steps = static_cast<int>(std::trunc(m_wheelRemainder));
    if (steps == 0)
        return;
    m_wheelRemainder -= steps;
    userPicked(m_wheels[component].selected + steps, component);
}

bool PickerView::keyDown(const KeyPress& press) {
    if (numberOfComponents() == 0)
        return View::keyDown(press);
    switch (press.key) {
    case Key::Up:
        userPicked(m_wheels[m_focused].selected - 1, m_focused);
        return true;
    case Key::Down:
        userPicked(m_wheels[m_focused].selected + 1, m_focused);
        return true;
    case Key::Left:
        m_focused = std::max(0, m_focused - 1);
        return true;
    case Key::Right:
        m_focused = std::min(numberOfComponents() - 1, m_focused + 1);
        return true;
    default:
        return View::keyDown(press);
    }
}

void PickerView::settle(int component) {
    Wheel& wheel = m_wheels[component];
    userPicked(static_cast<int>(std::lround(wheel.position)), component);
}

void PickerView::userPicked(int row, int component) {
    Wheel& wheel = m_wheels[component];
    if (wheel.rows == 0)
        return;
    row = std::clamp(row, 0, wheel.rows - 1);
    const bool changed = row != wheel.selected;
    // A drag's fractional position is still here at this point, so the turn onto row 9 can start
    // from 8.5.
    const double from = shownPosition(wheel);
    wheel.selected = row;
    wheel.position = row;
    animateTurn(component, from);
    placeRowViews(component);
    setNeedsDisplay();
    if (!changed || wheel.tellingDue)
        return;
    // The pick is told on a later turn, once the wheel stands still; picks in between (several
    // keys in one turn) come to one telling of where the wheel ended.
    wheel.tellingDue = true;
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().post([weak, component] {
        auto self = std::static_pointer_cast<PickerView>(weak.lock());
        // By now the picker may be gone or reloaded with fewer wheels.
        if (!self || component >= self->numberOfComponents())
            return;
        Wheel& wheel = self->m_wheels[component];
        wheel.tellingDue = false;
        // Going from row 5 to 6 and back to 5 before this runs tells nothing.
        if (wheel.selected == wheel.told)
            return;
        // Set before the call, so that whatever the delegate does to the picker in didSelectRow is
        // not overwritten.
        wheel.told = wheel.selected;
        if (auto delegate = self->m_delegate.lock())
            delegate->didSelectRow(*self, wheel.selected, component);
    });
}

double PickerView::shownPosition(const Wheel& wheel) const {
    if (wheel.turn && Animator::main().isAnimating(*wheel.turn, AnimatedProperty::Center))
        return wheel.turn->presentationCenter().y;
    // The turn ends on this same value, so the change from one source to the other does not show.
    return wheel.position;
}

// The centre is set from position, so callers change position first.
void PickerView::stopTurn(Wheel& wheel) {
    if (wheel.turn)
        View::performWithoutAnimation([&] { wheel.turn->setCenter({0, wheel.position}); });
}

bool PickerView::isTurning() const {
    return std::any_of(m_wheels.begin(), m_wheels.end(), [](const Wheel& wheel) {
        return wheel.turn && Animator::main().isAnimating(*wheel.turn, AnimatedProperty::Center);
    });
}

void PickerView::animateTurn(int component, double from) {
    Wheel& wheel = m_wheels[component];
    if (from == wheel.position)
        return;
    if (!wheel.turn)
        wheel.turn = View::create();
    // The start is set outside the animation, which then runs from there to the new position.
    View::performWithoutAnimation([&] { wheel.turn->setCenter({0, from}); });
    const double to = wheel.position;
    View::animate(kSettleDuration, 0, AnimationOption::CurveEaseOut, [&] { wheel.turn->setCenter({0, to}); });
    followTurns();
}

void PickerView::followTurns() {
    // The turn's view is in no window, so nothing redraws the wheel for it: follow it frame by
    // frame until every wheel stands still.
    // (A frame dropped with the loop's queue, between tests, must not stop the following.)
    const double now = core::RunLoop::main().now();
    if (m_followingTurns && now <= m_followDue + 1.0)
        return;
    m_followingTurns = true;
    m_followDue = now + Animator::kFrameInterval;
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().postAfter(Animator::kFrameInterval, [weak] {
        auto self = std::static_pointer_cast<PickerView>(weak.lock());
        if (!self)
            return;
        // Cleared first, or the call below would return at its guard. The rows are placed once
        // more after the last turn ends, which leaves them exactly on their position.
        self->m_followingTurns = false;
        for (int c = 0; c < self->numberOfComponents(); ++c)
            self->placeRowViews(c);
        self->setNeedsDisplay();
        if (self->isTurning())
            self->followTurns();
    });
}

} // namespace ui
