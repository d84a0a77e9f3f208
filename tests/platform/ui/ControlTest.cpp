/*
 * Checks that touches sent to a window reach a control as ordered events and highlight changes,
 * and that a button's look and fitted size follow its state. The fixture puts one recording
 * control into a fresh window, and its `path` helper feeds points through the window rather than
 * the control, so that hit testing and gesture recognizers take part. Events and highlights land
 * in two separate logs, which a test clears before it compares a new touch. The main run loop
 * outlives the fixture, hence its reset before and after each test.
 */
#include "platform/ui/Control.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "support/CountingTextMeasurer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using ui::TouchPhase;
using ui::ControlEvent::TouchCancel;
using ui::ControlEvent::TouchDown;
using ui::ControlEvent::TouchDragEnter;
using ui::ControlEvent::TouchDragExit;
using ui::ControlEvent::TouchDragInside;
using ui::ControlEvent::TouchDragOutside;
using ui::ControlEvent::TouchUpInside;
using ui::ControlEvent::TouchUpOutside;

// Records the highlight at each change, through the hook subclasses override.
class Recorded : public ui::Control {
public:
    // Gets one entry per call of the hook, holding the highlight at that moment, so repeated
    // values are kept rather than merged. A plain tap leaves true, false.
    std::vector<bool> highlights;
    bool lastSelected{false};

protected:
    using Control::Control;
    void stateDidChange() override { highlights.push_back(isHighlighted()); }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        window = ui::Window::create(Rect(0, 0, 320, 568));
        control = ui::make<Recorded>(Rect(100, 100, 80, 40));
        window->addSubview(control);
        control->addAction([this](ui::Control&) { events.push_back(TouchDown); }, TouchDown);
        // Captures `event` by value, so that each action appends its own bit. They share one log
        // with TouchDown, which therefore shows the order in which the control sent them.
        for (unsigned event : {TouchDragInside, TouchDragOutside, TouchDragEnter, TouchDragExit,
                               TouchUpInside, TouchUpOutside, TouchCancel})
            control->addAction([this, event](ui::Control&) { events.push_back(event); }, event);
    }
    void TearDown() override { loop.resetForTesting(); }

    // Plays the points as one finger's touch: the first begins it, the last ends or cancels it,
    // those between move it. Two points make a tap; {120, 110}, {120, 200}, {120, 200} gives
    // Began, Moved, Ended. The last point is not sent as a move, so the cases repeat the final
    // place to get its drag events. A single point would begin a touch and leave it unfinished,
    // even with `cancel`.
    void path(const std::vector<Point>& points, bool cancel = false) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto phase = i == 0                  ? TouchPhase::Began
                               : i + 1 < points.size() ? TouchPhase::Moved
                               : cancel                ? TouchPhase::Cancelled
                                                       : TouchPhase::Ended;
            // The time steps on before each send and is not set back between calls, so it keeps
            // rising through several paths in one test: about 10.05 and 10.10 for a first tap,
            // 10.15 and 10.20 for the next.
            window->sendTouch(phase, points[i], t += 0.05);
        }
    }

    core::RunLoop& loop = core::RunLoop::main();
    double t = 10;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Recorded> control;
    std::vector<unsigned> events;
};

// The control covers x 100 to 180 and y 100 to 140. A finger at y 200 is 60 below it and still
// counts as inside; at y 400 it is 260 below and outside. Leaving sends TouchDragOutside before
// TouchDragExit and drops the highlight; coming back sends TouchDragInside before TouchDragEnter
// and restores it. A touch that began outside sends the control nothing, even when it moves onto
// it.
TEST_F(Controls, TouchesBecomeEventsAndTheHighlightFollowsTheFinger) {
    const struct {
        const char* what;
        std::vector<Point> points;
        bool cancel;
        std::vector<unsigned> events;
        std::vector<bool> highlights;
    } cases[] = {
        {"tap", {{120, 110}, {120, 110}}, false, {TouchDown, TouchUpInside}, {true, false}},
        {"drag out and back, release inside",
         {{120, 110}, {400, 110}, {150, 120}, {150, 120}},
         false,
         {TouchDown, TouchDragOutside, TouchDragExit, TouchDragInside, TouchDragEnter, TouchUpInside},
         {true, false, true, false}},
        // Within the tracking margin still counts as inside.
        {"release near",
         {{120, 110}, {120, 200}, {120, 200}},
         false,
         {TouchDown, TouchDragInside, TouchUpInside},
         {true, false}},
        {"release far outside",
         {{120, 110}, {120, 400}, {120, 400}},
         false,
         {TouchDown, TouchDragOutside, TouchDragExit, TouchUpOutside},
         {true, false}},
        {"cancelled",
         {{120, 110}, {125, 112}, {125, 112}},
         true,
         {TouchDown, TouchDragInside, TouchCancel},
         {true, false}},
        {"outside the control", {{20, 20}, {120, 110}, {120, 110}}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One control serves the whole table, so both logs must start empty for each case.
        events.clear();
        control->highlights.clear();
        path(c.points, c.cancel);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(control->highlights, c.highlights);
        EXPECT_FALSE(control->isHighlighted());
    }
}

TEST_F(Controls, SettersSendNothingAndADisabledControlPassesItsTouchesOn) {
    control->setSelected(true);
    control->setHighlighted(true);
    control->setHighlighted(false);
    control->setEnabled(false);
    EXPECT_TRUE(events.empty());
    // The highlight that was set and taken back leaves no bit behind; the state is a mask, so the
    // two remaining bits are compared together.
    EXPECT_EQ(control->state(), unsigned(ui::ControlState::Selected) | unsigned(ui::ControlState::Disabled));

    int backgroundTaps = 0;
    // The callback refers to a local of this test while the window belongs to the fixture, so no
    // touch may be sent to the window once the test body has ended.
    window->addGestureRecognizer(
        ui::TapGestureRecognizer::create([&](ui::GestureRecognizer&) { ++backgroundTaps; }));
    path({{120, 110}, {120, 110}});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backgroundTaps, 1) << "a disabled control keeps nothing from its ancestors";

    control->setEnabled(true);
    path({{120, 110}, {120, 110}});
    EXPECT_EQ(events, (std::vector<unsigned>{TouchDown, TouchUpInside}));
    EXPECT_EQ(backgroundTaps, 1) << "the control's own tap wins over the background's";
}

class Target {
public:
    int pressed{0};
    void press(ui::Control&) { ++pressed; }
};

// The first tap presses `target` once, on release, and `other` twice, as its mask joins release
// and touch down. Taking TouchDown from `other` leaves its release, so the second tap brings it
// from 2 to 3.
TEST_F(Controls, TargetsAreHeldWeaklyAndRemovable) {
    auto target = std::make_shared<Target>();
    auto other = std::make_shared<Target>();
    control->addTarget(target, &Target::press, TouchUpInside);
    control->addTarget(other, &Target::press, TouchUpInside | TouchDown);
    path({{120, 110}, {120, 110}});
    EXPECT_EQ(target->pressed, 1);
    EXPECT_EQ(other->pressed, 2);

    control->removeTarget(other.get(), TouchDown);
    // Destroys the object without a removeTarget call, so the second tap meets a registration
    // whose target no longer exists.
    target.reset(); // a gone target is skipped
    path({{120, 110}, {120, 110}});
    EXPECT_EQ(other->pressed, 3);

    // A null target matches any, so together with AllEvents this also clears the fixture's
    // recording actions; that is why the log stays empty after the last tap.
    control->removeTarget(nullptr, ui::ControlEvent::AllEvents);
    EXPECT_EQ(control->allControlEvents(), 0u);
    events.clear();
    path({{120, 110}, {120, 110}});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(other->pressed, 3);
}

// Title and colour fall back separately: highlighted has a title but no colour and shows the
// normal red, selected has a colour but no title and keeps the normal text. Disabled has neither
// and looks normal.
TEST_F(Controls, ButtonLooksFollowTheStateAndItsSizeFitsTheContent) {
    auto button = ui::Button::create();
    const auto red = gfx::Color::rgb(1, 0, 0), blue = gfx::Color::rgb(0, 0, 1);
    button->setTitle("Сохранить");
    button->setTitle("Нажато", ui::ControlState::Highlighted);
    button->setTitleColor(red);
    button->setTitleColor(blue, ui::ControlState::Selected);
    const auto icon = gfx::Image::solid(gfx::Color::black(), {20, 16}, 2);
    button->setImage(icon);
    button->setContentEdgeInsets({5, 10, 5, 10});

    const struct {
        bool highlighted, selected, enabled;
        std::string title;
        gfx::Color colour;
    } cases[] = {
        {false, false, true, "Сохранить", red},
        {true, false, true, "Нажато", red},
        {false, true, true, "Сохранить", blue},
        {true, true, true, "Сохранить", blue}, // highlighted and selected has no look: the selected one
        {false, false, false, "Сохранить", red},
    };
    // The same button goes through the table, so all three flags are set per row and nothing
    // carries over from the row before.
    for (const auto& c : cases) {
        button->setHighlighted(c.highlighted);
        button->setSelected(c.selected);
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->currentTitle(), c.title);
        EXPECT_EQ(button->currentTitleColor(), c.colour);
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        EXPECT_EQ(button->currentImage(), icon);
    }
    // The last row leaves the button disabled; the sizes below are taken in the normal state.
    button->setHighlighted(false);
    button->setSelected(false);
    button->setEnabled(true);
    const gfx::Size title = button->titleLabel()->sizeThatFits({0, 0});
    const gfx::Size fit = button->sizeThatFits({0, 0});
    // The width is the title plus the 20-point icon, rounded up, plus insets of 10 on both sides:
    // a title 70.3 wide would give 91 + 20 = 111. The height takes the taller of the title and the
    // 16-point icon, rounded up, plus 5 above and 5 below.
    EXPECT_EQ(fit.width, std::ceil(title.width + 20) + 20);
    EXPECT_EQ(fit.height, std::ceil(std::max(title.height, 16.0)) + 10);

    // A stretchable background larger than the content sets the least size.
    button->setBackgroundImage(gfx::Image::solid(gfx::Color::white(), {300, 60}, 2)->stretchable(10, 10));
    // The content insets are not added to the background: it counts as the size of the whole
    // button.
    EXPECT_EQ(button->sizeThatFits({0, 0}), (gfx::Size{300, 60}));

    // An attributed title keeps its own font when the title font changes.
    gfx::AttributedString rich("Жирный");
    rich.addFont(gfx::Font::boldSystemFont(20), rich.wholeRange());
    button->setAttributedTitle(rich);
    button->setTitleFont(gfx::Font::systemFont(11));
    EXPECT_EQ(button->titleLabel()->attributedText().attributesAt(0).font, gfx::Font::boldSystemFont(20));
    EXPECT_EQ(button->currentTitle(), "Жирный");
}

// The title is measured once: a press, a state with the same look, or the button put back in a
// window keep the measured size; a new title or colour is laid out again.
TEST_F(Controls, AButtonMeasuresItsTitleOnceUntilItChanges) {
    const auto measurer = std::make_shared<dvtest::CountingTextMeasurer>();
    const dvtest::SharedTextMeasurer inPlace(measurer);
    auto button = ui::Button::create();
    button->setTitle("Петрова");
    button->setTitleColor(gfx::Color::white());
    window->addSubview(button);
    const gfx::Size first = button->sizeThatFits({0, 0});
    // The count so far is kept instead of assuming 1, so the test does not depend on how many
    // measurements one layout takes.
    const int once = measurer->measured;
    // Without this check a measurer that is never asked would pass the equality below as 0 == 0.
    EXPECT_GT(once, 0);
    button->setHighlighted(true);
    button->setHighlighted(false);
    button->removeFromSuperview();
    window->addSubview(button);
    EXPECT_EQ(button->sizeThatFits({0, 0}), first);
    EXPECT_EQ(measurer->measured, once);

    button->setTitle("Петрова-Водкина");
    EXPECT_GT(button->sizeThatFits({0, 0}).width, first.width);
    EXPECT_GT(measurer->measured, once);
    // Only the highlighted state gets black, so ending the highlight must bring the normal white
    // back while the new text stays.
    button->setTitleColor(gfx::Color::black(), ui::ControlState::Highlighted);
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->textColor(), gfx::Color::black());
    button->setHighlighted(false);
    EXPECT_EQ(button->titleLabel()->textColor(), gfx::Color::white());
    EXPECT_EQ(button->titleLabel()->text(), "Петрова-Водкина");
}

} // namespace
