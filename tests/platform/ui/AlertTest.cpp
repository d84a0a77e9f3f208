/*
 * Drives alerts, action sheets, the popup and the progress overlay through a real window, with
 * time moved by hand. Touches go in through the window and pass its hit testing, while runFor
 * plays animations and delayed work. Delegate calls land in a shared log, which lets the tests
 * check their order as well as their number. The screen, the run loop and the popup presenter are
 * process-wide, so the fixture resets them around each test.
 */
#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertCardView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using gfx::Rect;
using Log = std::vector<std::string>;

// Turns delegate calls into words such as "clicked1", so a whole sequence can be compared at once.
// The log is shared with the fixture, whose callbacks may write to it too.
class Recording : public ui::AlertDelegate {
public:
    explicit Recording(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    void clickedButtonAtIndex(int i) override { m_log->push_back("clicked" + std::to_string(i)); }
    void willDismissWithButtonIndex(int i) override { m_log->push_back("willDismiss" + std::to_string(i)); }
    void didDismissWithButtonIndex(int i) override { m_log->push_back("didDismiss" + std::to_string(i)); }

private:
    std::shared_ptr<Log> m_log;
};

// The order in SetUp matters: the loop gets its thread and manual clock before any view uses it,
// and the screen is configured before the window takes its size from it.
class Modal : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        window = ui::Window::create(gfx::Screen::main().bounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The presenter outlives the test. It is emptied without a fade, and the loop then runs
        // for a second so that leftover work finishes while the window still exists.
        ui::PopupPresenter::shared().hide(false);
        core::RunLoop::main().runFor(1);
        window.reset();
        core::RunLoop::main().resetForTesting();
    }

    // A tap through the window, as the host delivers it.
    void tap(gfx::Point p) {
        // Only the time stamps are 0.05 seconds apart; the clock itself does not move, so no
        // animation advances during a tap.
        window->sendTouch(ui::TouchPhase::Began, p, core::RunLoop::main().now());
        window->sendTouch(ui::TouchPhase::Ended, p, core::RunLoop::main().now() + 0.05);
    }
    // The alert must be showing, because its view is dereferenced and cast to the card type
    // unchecked. Layout runs first so that the button frame is current; its centre is then used as
    // a point in the window.
    void tapButton(const ui::AlertBase& alert, int index) {
        auto& card = static_cast<ui::AlertCardView&>(*alert.shownView());
        window->runLayoutPass();
        tap(card.buttonFrame(index).center());
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Log> log{std::make_shared<Log>()};
};

// Numbering differs by kind. An alert has cancel at 0 and the others from 1, so a button added to
// three gets 3. A sheet has the destructive button at 0, the others at 1 and 2, and cancel last at
// 3.
TEST_F(Modal, AlertButtonsAreIndexedCancelFirst) {
    auto alert = ui::AlertView::create("Заголовок", "Текст", "Отмена", {"Да", "Нет"});
    EXPECT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "Нет");
    EXPECT_EQ(alert->addButtonWithTitle("Ещё"), 3);
    // An index past the end gives an empty title instead of failing.
    EXPECT_EQ(alert->buttonTitleAtIndex(7), "");

    // Without a cancel button its index is -1 and the other buttons move up to start at 0.
    auto noCancel = ui::AlertView::create("", "Текст", std::nullopt, {"OK"});
    EXPECT_EQ(noCancel->cancelButtonIndex(), -1);
    EXPECT_EQ(noCancel->firstOtherButtonIndex(), 0);

    auto sheet = ui::ActionSheet::create("Фото", "Отмена", "Удалить", {"Снять", "Выбрать"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
}

// The same sequence must hold for alerts and sheets, so one body runs for both. Index 1 is the
// first other button on the alert but the second on the sheet.
TEST_F(Modal, ATapSendsClickedThenWillDismissThenDidDismissAfterItLeft) {
    auto recorder = std::make_shared<Recording>(log);
    for (const bool sheet : {false, true}) {
        log->clear();
        std::shared_ptr<ui::AlertBase> alert =
            sheet ? std::static_pointer_cast<ui::AlertBase>(
                        ui::ActionSheet::create("", "Отмена", std::nullopt, {"Один", "Два"}))
                  : ui::AlertView::create("Вопрос", "", "Отмена", {"Один", "Два"});
        alert->setDelegate(recorder);
        alert->onDidDismiss = [this](int i) { log->push_back("callable" + std::to_string(i)); };
        alert->show();
        // Lets the opening animation finish before the tap.
        core::RunLoop::main().runFor(0.5);
        ASSERT_TRUE(alert->isVisible());
        EXPECT_EQ(window->levelOf(*alert->shownView()), ui::WindowLevel::Alert);
        tapButton(*alert, 1);
        // No time has passed since the tap: the click and the will-dismiss are sent within it,
        // while the did-dismiss waits until the card has gone. The callable comes after the
        // delegate.
        EXPECT_EQ(*log, (Log{"clicked1", "willDismiss1"})) << sheet;
        core::RunLoop::main().runFor(0.5);
        EXPECT_EQ(*log, (Log{"clicked1", "willDismiss1", "didDismiss1", "callable1"})) << sheet;
        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(window->subviews().size(), 0u);
    }
}

// The card stays in the middle unless it would cover the given rectangle; then it goes below if
// there is room, else above, else back to the middle.
TEST_F(Modal, ACentredCardStandsBesideWhatItKeepsInSight) {
    enum class Where { Middle, Below, Above };
    struct Case {
        const char* what;
        Rect clear;
        Where where;
    };
    // The phone's window is 568 points high; the card of a title, a line and a button some 110.
    const Case cases[] = {
        {"nothing to keep clear", Rect::null(), Where::Middle},
        {"clear of the middle", {20, 70, 280, 40}, Where::Middle},
        {"across the middle, room below", {20, 250, 280, 44}, Where::Below},
        {"down to the bottom, room above only", {20, 250, 280, 280}, Where::Above},
        {"nearly the whole window: no room either side", {0, 60, 320, 450}, Where::Middle},
    };
    // In numbers: a card of 110 in the middle spans about 229 to 339. A rectangle from 250 to 294
    // leaves over 250 points below, so the card goes there although it would fit above too. One
    // ending at 530 leaves 38 below, so above is used. One from 60 to 510 leaves 60 and 58, too
    // little on either side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto alert = ui::AlertView::create("Подсказка", "Кличка первой собаки", std::nullopt, {"OK"});
        alert->setKeepClearOf([rect = c.clear](const ui::View&) { return rect; });
        alert->show();
        window->runLayoutPass();
        const Rect card = static_cast<ui::AlertCardView&>(*alert->shownView()).cardFrame();
        const double height = window->bounds().height();
        switch (c.where) {
        case Where::Middle:
            EXPECT_DOUBLE_EQ(card.midY(), height / 2);
            break;
        case Where::Below: {
            const double roomTop = c.clear.maxY() + ui::AlertCardView::kKeepClearGap;
            EXPECT_GE(card.y(), roomTop);
            // The free space above the card, counted from the gap, equals the free space below it.
            EXPECT_NEAR(card.y() - roomTop, height - card.maxY(), 1e-9) << "centred in the room";
            break;
        }
        case Where::Above: {
            const double roomBottom = c.clear.y() - ui::AlertCardView::kKeepClearGap;
            EXPECT_LE(card.maxY(), roomBottom);
            EXPECT_NEAR(card.y(), roomBottom - card.maxY(), 1e-9) << "centred in the room";
            break;
        }
        }
        // Alerts show one at a time, so this one must be gone before the next case shows its own.
        alert->dismissWithClickedButtonIndex(0, false);
        core::RunLoop::main().runFor(1);
    }
}

// The click callback is for a button the user pressed. Closing from code still sends the will and
// did pair, with the index it was given.
TEST_F(Modal, DismissingFromCodeSendsNoClick) {
    auto recorder = std::make_shared<Recording>(log);
    auto alert = ui::AlertView::create("Удалить?", "", "Отмена", {"Удалить"});
    alert->setDelegate(recorder);
    alert->show();
    core::RunLoop::main().runFor(0.5);
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(*log, (Log{"willDismiss0", "didDismiss0"}));
    // A second dismissal of a gone alert says nothing.
    alert->dismissWithClickedButtonIndex(1, false);
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log->size(), 2u);
}

TEST_F(Modal, AlertsShowOneAtATimeAboveLaterViews) {
    auto first = ui::AlertView::create("Первое", "", "OK");
    auto second = ui::AlertView::create("Второе", "", "OK");
    first->show();
    second->show();
    core::RunLoop::main().runFor(0.5);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // The second show only queues: the alert waits, unseen, until the first has left.
    EXPECT_EQ(ui::AlertBase::visibleAlert(), first);

    // A view added to the window later still lies under the alert.
    auto later = ui::View::create(Rect(0, 0, 320, 568));
    window->addSubview(later);
    // The last subview is drawn on top, so the window must have put the new view below the alert's
    // level, not at the end.
    EXPECT_EQ(window->subviews().back(), first->shownView());

    first->pressButton(0);
    core::RunLoop::main().runFor(0.5);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(ui::AlertBase::visibleAlert(), second);
}

// A tap beside the sheet counts as cancel but not as a click. With one other button at 0, cancel
// has index 1, which is the number reported.
TEST_F(Modal, TabletSheetCancelsOnATapOutside) {
    gfx::Screen::main().configure(gfx::Idiom::Pad, 2);
    // The fixture's window has the phone's size, so a new one is made after the switch to the
    // tablet.
    window = ui::Window::create(gfx::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto recorder = std::make_shared<Recording>(log);
    auto sheet = ui::ActionSheet::create("", "Отмена", std::nullopt, {"Печать"});
    sheet->setDelegate(recorder);
    sheet->show();
    core::RunLoop::main().runFor(0.5);
    tap({20, 20});
    core::RunLoop::main().runFor(0.5);
    EXPECT_EQ(*log, (Log{"willDismiss1", "didDismiss1"}));
    // The screen is process-wide; later tests expect the phone.
    gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
}

TEST_F(Modal, PopupSitsBetweenScreensAndAlertsAndHidesAfterItsFade) {
    auto& popup = ui::PopupPresenter::shared();
    auto content = ui::View::create(Rect(0, 0, 200, 100));
    popup.show(content);
    EXPECT_EQ(popup.shownContent(), content);
    // The content does not sit in the window directly: its parent is the presenter's own layer,
    // and that is what has the Popup level.
    ASSERT_TRUE(content->superview());
    EXPECT_EQ(window->levelOf(*content->superview()), ui::WindowLevel::Popup);
    EXPECT_EQ(content->center(), (gfx::Point{160, 284}));

    // It re-centres when the content grows.
    content->setBounds(Rect(0, 0, 300, 300));
    // Re-centring is checked after a turn of the loop. The centre, (160, 284), is half of 320 by
    // 568.
    core::RunLoop::main().runUntilIdle();
    EXPECT_EQ(content->center(), (gfx::Point{160, 284}));

    // A touch on the backdrop reaches nothing below.
    auto below = ui::View::create(window->bounds());
    window->addSubview(below);
    EXPECT_NE(window->hitTest({5, 5}), below);

    int hidden = 0;
    popup.hide(true, [&] { ++hidden; });
    // After 0.1 seconds the fade is still under way; by 0.3 it must be over, with the content
    // removed and the completion called once.
    core::RunLoop::main().runFor(0.1);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(content->superview()) << "still on screen while it fades";
    core::RunLoop::main().runFor(0.2);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(content->superview(), nullptr);
    EXPECT_FALSE(popup.isShowing());
}

// Showing a popup during another's fade drops the pending completion, so code waiting for that
// hide is not told of it. The full second is well past the fade and proves the call is dropped,
// not just late.
TEST_F(Modal, ANewPopupReplacesTheShownOneWithoutItsHideCompletion) {
    auto& popup = ui::PopupPresenter::shared();
    auto first = ui::View::create(Rect(0, 0, 100, 100));
    auto second = ui::View::create(Rect(0, 0, 100, 100));
    int firstHidden = 0;
    popup.show(first);
    popup.hide(true, [&] { ++firstHidden; });
    popup.show(second);
    core::RunLoop::main().runFor(1);
    EXPECT_EQ(firstHidden, 0);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(popup.shownContent(), second);
}

TEST_F(Modal, ProgressOverlayStaysUpItsMinimumTime) {
    auto host = ui::View::create(window->bounds());
    window->addSubview(host);
    auto overlay = ui::ProgressOverlay::createInView(host);
    overlay->setMinShowTime(1.0);
    overlay->setMinSize({120, 120});
    int hidden = 0;
    overlay->onHidden = [&] { ++hidden; };
    overlay->show(true);
    EXPECT_EQ(host->subviews().back(), overlay);
    EXPECT_GE(overlay->panelFrame().width(), 120);
    EXPECT_GE(overlay->panelFrame().height(), 120);
    // Touches under the overlay stop at it.
    EXPECT_EQ(window->hitTest({160, 284}), overlay);

    // Timeline from the show at 0: hide is asked for at 0.2 but held until 1.0, so the overlay is
    // still up at 0.9 and no longer shown at 1.1. Removal and onHidden are checked at 1.5, which
    // leaves time for the fade.
    core::RunLoop::main().runFor(0.2);
    overlay->hide(true);
    core::RunLoop::main().runFor(0.7);
    EXPECT_TRUE(overlay->isShown()) << "held until a second after the show";
    core::RunLoop::main().runFor(0.2);
    EXPECT_FALSE(overlay->isShown());
    core::RunLoop::main().runFor(0.4);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(overlay->superview(), nullptr);

    // Shown long enough, a hide starts at once; a show during the wait cancels a pending hide.
    auto again = ui::ProgressOverlay::createInView(host);
    again->setMinShowTime(1.0);
    again->show(false);
    again->hide(false);
    again->show(false);
    // Two seconds is past the one-second minimum, so a hide still pending would have run by now.
    core::RunLoop::main().runFor(2);
    EXPECT_TRUE(again->isShown());
}

} // namespace
