/*
 * Drives small controls through a real window and checks what they report and how they lay out.
 * Touches are sent to the window in its own coordinates, and the main run loop runs on a manual
 * clock, so time passes when a test calls runFor. Checks on events compare counters or recorded
 * values after each touch. The spinner test instead renders the window and looks at whether it
 * asks for another frame.
 */
#include "platform/core/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using ui::TouchPhase;

// Shared ground for the tests: a 320 by 568 window, the process-wide main run loop and a counter
// of ValueChanged events. GoogleTest builds a new fixture per test, so the counter starts at 0
// each time, but the loop outlives the fixture and has to be reset around it.
class SmallControls : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier user of the shared loop left behind, before the loop is bound to
        // this thread and put on the manual clock.
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        window = ui::Window::create(Rect(0, 0, 320, 568));
    }
    void TearDown() override {
        loop.resetForTesting();
        // The loop is shared by the whole process, so a later test would otherwise inherit a clock
        // that stands still.
        loop.useSteadyClock();
    }
    // Sends a press and a release at one point in window coordinates, then runs the loop for one
    // second so that work the touch scheduled, such as timers, is done before the test checks the
    // result.
    void tap(Point p) {
        window->sendTouch(TouchPhase::Began, p, loop.now());
        window->sendTouch(TouchPhase::Ended, p, loop.now());
        loop.runFor(1);
    }
    // Registers an action that adds to the fixture's counter. The counts are read from `changes`,
    // not from the return value, and a second call on the same control would count each event
    // twice.
    int changesOf(ui::Control& control) {
        control.addAction([this](ui::Control&) { ++changes; }, ui::ControlEvent::ValueChanged);
        return 0;
    }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
    int changes{0};
};

TEST_F(SmallControls, SwitchTurnsForTheUserOnlyWithAnEvent) {
    auto toggle = ui::Switch::create(Rect(10, 10, 0, 0));
    window->addSubview(toggle);
    // A frame given with zero size still ends up 51 by 31, so the switch covers x from 10 to 61
    // and y from 10 to 41; the touch points below rely on that.
    EXPECT_EQ(toggle->frame(), Rect(10, 10, 51, 31));
    changesOf(*toggle);
    // Setting the value by code must leave the counter at 0, even when animated.
    toggle->setOn(true, true);
    EXPECT_EQ(changes, 0);
    tap({30, 25});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
    window->sendTouch(TouchPhase::Began, {15, 25}, loop.now()); // a drag to the right turns it on
    window->sendTouch(TouchPhase::Moved, {55, 25}, loop.now());
    window->sendTouch(TouchPhase::Ended, {55, 25}, loop.now());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 2);
    tap({300, 300}); // released far away: nothing
    EXPECT_EQ(changes, 2);
}

TEST_F(SmallControls, SegmentsSelectByTapAndNotByCode) {
    auto segments = ui::SegmentedControl::create({"Текст", "Фото", "Скан"});
    segments->setFrame(Rect(10, 100, 300, 29));
    window->addSubview(segments);
    changesOf(*segments);
    segments->setSelectedSegmentIndex(0);
    EXPECT_EQ(changes, 0);
    // Disabled before the taps, so that the one at 260 lands on a segment that must refuse it.
    segments->setEnabledForSegment(false, 2);
    // The control starts at x 10 and its three segments are 100 wide each, so 160 falls in segment
    // 1, 260 in segment 2 and 20 in segment 0. `changes` is a running total: the second tap at 160
    // picks the segment already selected and leaves it at 1.
    const struct {
        double x;
        int selected, changes;
    } cases[] = {{160, 1, 1}, {160, 1, 1}, {260, 1, 1} /* disabled */, {20, 0, 2}};
    for (const auto& c : cases) {
        tap({c.x, 110});
        EXPECT_EQ(segments->selectedSegmentIndex(), c.selected) << c.x;
        EXPECT_EQ(changes, c.changes) << c.x;
    }
    // Fixing segment 0 at 150 leaves 300 - 150 = 150 for the other two, 75 each. Segment 1 then
    // spans 150 to 225 in the control, which is 160 to 235 in the window, so the tap at 200 below
    // hits it.
    segments->setWidth(150, 0);
    EXPECT_EQ(segments->frameOfSegment(1), Rect(150, 0, 75, 29));
    segments->setMomentary(true);
    int pressed = ui::SegmentedControl::kNoSegment;
    // The index is read inside the action because a momentary control has dropped its selection by
    // the time the tap returns.
    segments->addAction([&](ui::Control&) { pressed = segments->selectedSegmentIndex(); },
                        ui::ControlEvent::ValueChanged);
    tap({200, 110});
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(pressed, 1); // told which segment was pressed
    EXPECT_EQ(segments->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment); // none stays
    segments->setMomentary(false);
    segments->setSelectedSegmentIndex(0);
    // Removing the selected segment clears the selection instead of passing it to the neighbour
    // that moves into index 0.
    segments->removeSegment(0);
    EXPECT_EQ(segments->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);
    EXPECT_EQ(segments->numberOfSegments(), 2);
}

TEST_F(SmallControls, PageControlSizesAndIndicatorSpins) {
    // Three dots of 7 with two gaps of 9 make 39; with no pages the width must be 0, not a
    // negative gap.
    EXPECT_EQ(ui::PageControl::sizeForNumberOfPages(3), (gfx::Size{3 * 7 + 2 * 9, 37}));
    EXPECT_EQ(ui::PageControl::sizeForNumberOfPages(0).width, 0);
    auto pages = ui::PageControl::create(Rect(0, 200, 320, 37));
    window->addSubview(pages);
    pages->setNumberOfPages(3);
    // Pages count from 0, so 7 is held to the last of three, page 2.
    pages->setCurrentPage(7);
    EXPECT_EQ(pages->currentPage(), 2);
    changesOf(*pages);
    // The tap falls in the left half of the 320 wide control and steps back one page, from 2 to 1.
    tap({50, 210});
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(changes, 1);

    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::WhiteLarge);
    EXPECT_EQ(spinner->bounds().size, (gfx::Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());
    window->addSubview(spinner);
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    const int before = spinner->step();
    loop.runFor(0.5);
    // Half a second moves the spinner 6 of its 12 steps, so a full turn takes one second; the
    // remainder covers a start late in the turn.
    EXPECT_EQ(spinner->step(), (before + 6) % 12);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    loop.runFor(0.5);
    EXPECT_EQ(spinner->step(), (before + 6) % 12);
    // Takes effect at once on a spinner that has already stopped and hidden itself.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

// A turning spinner that is not shown (out of its window, hidden, under a hidden or transparent
// view, scrolled out of a view that clips) neither steps nor asks the window for a frame; the
// first frame that draws it again sets it turning. The same holds for the progress panel's
// spinner, which a screen off to the side (a page scrolled away) may hold up while it loads.
TEST_F(SmallControls, ASpinnerNotShownAsksForNoFrame) {
    struct Spinner {
        const char* name;
        // Starts a turning spinner in the holder; answers the view that draws it.
        std::function<std::shared_ptr<ui::View>(const std::shared_ptr<ui::View>& holder)> start;
    };
    const Spinner spinners[] = {
        {"activity indicator",
         [](const std::shared_ptr<ui::View>& holder) {
             auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
             holder->addSubview(spinner);
             spinner->startAnimating();
             return std::shared_ptr<ui::View>(spinner);
         }},
        {"progress panel",
         [](const std::shared_ptr<ui::View>& holder) {
             auto overlay = ui::ProgressOverlay::createInView(holder);
             overlay->show(false);
             return std::shared_ptr<ui::View>(overlay);
         }},
    };
    struct Case {
        const char* name;
        // Each pair must undo itself: `show` brings back exactly what `hide` changed, on the
        // holder or on the spinner.
        std::function<void(ui::View&holder, ui::View&spinner)> hide, show;
    };
    const Case cases[] = {
        {"hidden", [](ui::View&, ui::View& s) { s.setHidden(true); },
         [](ui::View&, ui::View& s) { s.setHidden(false); }},
        {"under a hidden view", [](ui::View& h, ui::View&) { h.setHidden(true); },
         [](ui::View& h, ui::View&) { h.setHidden(false); }},
        {"under a transparent view", [](ui::View& h, ui::View&) { h.setAlpha(0); },
         [](ui::View& h, ui::View&) { h.setAlpha(1); }},
        {"scrolled out of a view that clips",
         [](ui::View& h, ui::View&) { h.setBounds(Rect(400, 0, 100, 100)); },
         [](ui::View& h, ui::View&) { h.setBounds(Rect(0, 0, 100, 100)); }},
        {"out of the window", [](ui::View&, ui::View& s) { s.removeFromSuperview(); },
         [](ui::View& h, ui::View& s) { h.addSubview(s.shared_from_this()); }},
    };
    for (const Spinner& kind : spinners)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            auto holder = ui::View::create(Rect(10, 10, 100, 100));
            // Without clipping, the case that moves the holder's bounds to x 400 would still leave
            // the spinner drawn outside the holder.
            holder->setClipsToBounds(true);
            window->addSubview(holder);
            // This reference keeps the view alive while the case that removes it from its
            // superview has it out of the tree.
            const auto spinner = kind.start(holder);
            // What the spinner looks like in a frame drawn now.
            const auto drawn = [&] {
                auto picture = ui::Renderer::render(*window, 1);
                // Marks the frame as shown, so a later needsRedraw tells of a request made after
                // this drawing.
                window->didRedraw();
                return *picture->encodePng();
            };
            drawn();
            loop.runFor(0.25);
            EXPECT_TRUE(window->needsRedraw()) << "a shown spinner turns";

            c.hide(*holder, *spinner);
            // Longer than one step of the activity indicator (a twelfth of a second), so a step
            // already scheduled runs here. The drawing after it clears any request that step made,
            // and the full second that follows must bring none.
            loop.runFor(0.1); // a step already on its way may find it gone
            drawn();
            loop.runFor(1);
            EXPECT_FALSE(window->needsRedraw()) << "a frame was asked for a spinner not shown";

            c.show(*holder, *spinner);
            EXPECT_TRUE(window->needsRedraw());
            const auto shownAgain = drawn();
            // Half a turn for the activity indicator. A whole second would bring its spokes back
            // to where they were, and the comparison of pictures below would see no change.
            loop.runFor(0.5);
            EXPECT_TRUE(window->needsRedraw()) << "turning again once drawn";
            EXPECT_NE(drawn(), shownAgain) << "the spokes moved on";
            // The window is shared by all the cases; a spinner left turning in it would ask for
            // frames during the next one.
            holder->removeFromSuperview();
        }
}

TEST_F(SmallControls, ToolbarSharesTheRoomAmongFlexibleSpaces) {
    auto bar = ui::Toolbar::create(Rect(0, 524, 320, 44));
    window->addSubview(bar);
    int done = 0;
    auto custom = ui::View::create(Rect(0, 0, 40, 30));
    auto doneItem =
        ui::BarButtonItem::withSystemItem(ui::SystemItem::Done, [&](ui::BarButtonItem&) { ++done; });
    bar->setItems({ui::BarButtonItem::fixedSpace(-8), ui::BarButtonItem::withCustomView(custom),
                   ui::BarButtonItem::flexibleSpace(), doneItem});
    // Item frames are read straight after this, so the layout is run by hand instead of waiting
    // for a frame.
    window->runLayoutPass();
    EXPECT_EQ(custom->frame().x(), 0) << "the negative space pulls it to the edge";
    const Rect doneFrame = doneItem->view()->frame();
    EXPECT_NEAR(doneFrame.maxX(), 320 - ui::Toolbar::kEdgeMargin, 1e-9);
    // The item's frame is in the bar's coordinates while touches are in the window's; a null
    // target view stands for the window.
    tap(bar->convertPointToView(doneFrame.center(), nullptr));
    EXPECT_EQ(done, 1);
    doneItem->setEnabled(false);
    tap(bar->convertPointToView(doneFrame.center(), nullptr));
    EXPECT_EQ(done, 1);
}

TEST_F(SmallControls, ABarItemsFaceOutlivesItsOtherChanges) {
    auto item = ui::BarButtonItem::withTitle("Готово");
    // The cast is unchecked and relies on a titled item showing itself as a Button. The same
    // button is read to the end of the test, so the item has to update it in place, not replace
    // it.
    auto button = std::static_pointer_cast<ui::Button>(item->view());
    EXPECT_EQ(button->titleLabel()->font(), gfx::Font::systemFont(17));
    const gfx::Font light("HelveticaNeue-Light", 18);
    item->setTitleFont(light);
    EXPECT_EQ(button->titleLabel()->font(), light);
    // A face given to the button itself stays through title, state and tint changes.
    const gfx::Font small("HelveticaNeue-Light", 15);
    button->setTitleFont(small);
    item->setEnabled(false);
    item->setTitle("Сохранить");
    item->setTintColor(gfx::Color::white());
    EXPECT_EQ(button->titleLabel()->font(), small);
    EXPECT_EQ(button->currentTitle(), "Сохранить");
    // Without a face of its own, a style change gives the style's face.
    item->setTitleFont(std::nullopt);
    item->setStyle(ui::BarButtonItemStyle::Done);
    EXPECT_EQ(button->titleLabel()->font(), gfx::Font::boldSystemFont(17));
}

TEST_F(SmallControls, ATapOnALinkCallsTheDelegateAndElsewhereNothing) {
    auto label = ui::LinkLabel::create(Rect(0, 300, 320, 40));
    label->setFont(gfx::Font::systemFont(17));
    gfx::AttributedString text("Прочтите условия и политику");
    text.addLink("terms", text.find("условия"));
    text.addLink("", text.find("политику"));
    label->setLinkedText(text);
    // With the text starting at x 0, the layout's width is also the right end of the last word,
    // which the scans and the last tap count on.
    label->setTextAlignment(gfx::TextAlignment::Left);
    window->addSubview(label);
    std::vector<std::string> tapped;
    label->onLinkTapped = [&](ui::LinkLabel&, const std::string& target) { tapped.push_back(target); };
    EXPECT_EQ(label->attributedText().attributesAt(text.find("условия").location).underline, true);
    const auto& layout = label->textLayout();
    // The label's top is at 300 and its middle 20 below. Taps use this window y, while linkAt
    // takes the label's own y of 20; x is the same in both, as the label starts at 0.
    const double y = 300 + 20;
    // Find the x of a character of each word by asking the label along the line.
    std::vector<std::optional<std::string>> seen;
    for (double x = 2; x < layout.size().width; x += 4) {
        const auto link = label->linkAt({x, 20});
        // Keeps one entry per run of equal answers, so the 4 point steps reduce to the order of
        // plain text and links along the line. A nullopt is plain text, distinct from a link
        // whatever its target.
        if (seen.empty() || seen.back() != link)
            seen.push_back(link);
    }
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{std::nullopt, "terms", std::nullopt, ""}));
    for (double x = 2; x < layout.size().width; x += 4) {
        if (label->linkAt({x, 20}) == std::optional<std::string>("terms")) {
            tap({x, y});
            break;
        }
    }
    // Lands in the first word, which is no link, so it must add nothing to `tapped`; the next tap
    // lands in the last word, which is one.
    tap({5, y});
    tap({layout.size().width - 5, y});
    EXPECT_EQ(tapped, (std::vector<std::string>{"terms", ""}));
}

} // namespace
