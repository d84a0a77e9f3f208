#include "platform/ui/ModalHold.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertCardView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ui/HeardAlert.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// While the window holds its cards (the program hides its screens behind the password), nothing
// they show over themselves stands there or can be answered, whoever showed it: what is up goes
// through its cancel, what comes later waits unseen until the hold ends, and keys go to the
// window's own responder meanwhile.
namespace {
namespace modal_hold {

using gfx::Rect;

using dvtest::listen;

std::shared_ptr<ui::AlertView> question(const std::string& title) {
    return ui::AlertView::create(title, "", "Отмена", {"Повторить"});
}

class ModalHoldTest : public ::testing::Test {
protected:
    ModalHoldTest() {
        screen->view()->setBackgroundColor(gfx::Color::white());
        platform.showRoot(screen);
        field->setText("1234");
        screen->view()->addSubview(field);
        EXPECT_TRUE(field->becomeFirstResponder());
        settle();
    }
    ~ModalHoldTest() override { ui::PopupPresenter::shared().hide(false); }

    static void settle() { dvtest::HostHarness::settle(1); }
    ui::Window& window() const { return *platform.window(); }
    ui::ModalHold& hold() const { return window().modalHold(); }
    // Typed as the desktop types it.
    void type(const std::string& text) const {
        platform.host().typeText(text);
        settle();
    }
    void press(ui::Key key) const {
        platform.host().key({key, 0, false, false, false});
        settle();
    }
    std::shared_ptr<ui::View> popupContent() const {
        auto content = ui::View::create(Rect(0, 0, 200, 120));
        content->setBackgroundColor(gfx::Color::white());
        return content;
    }

    dvtest::HostHarness platform;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::TextField> field = ui::TextField::create(Rect(20, 200, 280, 44));
};

TEST_F(ModalHoldTest, TheFirstHoldSendsEveryCardThroughItsCancelAndTakesThePopupAndEditMenuAway) {
    const auto shown = question("Не удалось сохранить документ");
    const auto waiting = ui::ActionSheet::create("Отправить", "Отменить", std::nullopt, {"E-mail"});
    // What the shown card's cancel brings up in answer waits as well.
    const auto answer = ui::AlertView::create("", "Ответ на отмену", "OK");
    shown->onDidDismiss = [answer](int) { answer->show(); };
    const auto heardShown = listen(*shown);
    const auto heardWaiting = listen(*waiting);
    shown->show();
    waiting->show();
    auto& popup = ui::PopupPresenter::shared();
    const auto content = popupContent();
    popup.show(content);
    window().editMenu().setTargetRect(field->bounds(), *field);
    ASSERT_TRUE(window().editMenu().show());
    settle();
    ASSERT_TRUE(shown->isVisible());
    ASSERT_FALSE(waiting->isVisible());

    const auto token = hold().hold();
    settle();
    EXPECT_TRUE(heardShown->clicked.empty()) << "nothing chosen";
    EXPECT_EQ(heardShown->dismissed, std::vector<int>{shown->cancelButtonIndex()});
    EXPECT_TRUE(heardWaiting->clicked.empty());
    EXPECT_EQ(heardWaiting->dismissed, std::vector<int>{waiting->cancelButtonIndex()}) << "never shown";
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_FALSE(ui::AlertBase::visibleAlert());
    EXPECT_FALSE(answer->isVisible()) << "the answer to a cancel waits for the hold to end";
    EXPECT_FALSE(popup.isShowing());
    EXPECT_EQ(content->superview(), nullptr) << "the popup went at once";
    EXPECT_FALSE(window().editMenu().isVisible());
    EXPECT_FALSE(window().modalView()) << "nothing holds the keyboard";

    // A second hold (a cover over the cover) cancels nothing that waits.
    {
        const auto second = hold().hold();
        settle();
        EXPECT_FALSE(answer->isVisible());
    }
    settle();
    EXPECT_FALSE(answer->isVisible()) << "the first hold still lasts";

    type("5");
    EXPECT_EQ(field->text(), "12345") << "keys reach the window's own responder";
}

TEST_F(ModalHoldTest, WhatIsShownDuringTheHoldWaitsAndShowsInOrderWhenTheLastHoldEnds) {
    auto first = hold().hold();
    auto second = hold().hold();
    const auto a = question("Первое");
    const auto b = question("Второе");
    const auto heardA = listen(*a);
    a->show();
    b->show();
    auto& popup = ui::PopupPresenter::shared();
    const auto content = popupContent();
    popup.show(content);
    settle();
    EXPECT_FALSE(ui::AlertBase::visibleAlert());
    EXPECT_FALSE(popup.isShowing());
    EXPECT_EQ(popup.heldContent(), content);
    EXPECT_FALSE(window().modalView());
    // Return and Escape are the held card's buttons only once it shows: now they are the field's.
    press(ui::Key::Return);
    press(ui::Key::Escape);
    EXPECT_TRUE(heardA->clicked.empty() && heardA->dismissed.empty()) << "no key reached a held card";
    type("0");
    EXPECT_EQ(field->text(), "12340");

    second.release();
    settle();
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "one hold still lasts";
    first = ui::ModalHold::Token(); // the last hold ends as it goes
    settle();
    EXPECT_EQ(ui::AlertBase::visibleAlert(), a);
    EXPECT_EQ(popup.shownContent(), content);
    EXPECT_EQ(popup.heldContent(), nullptr);
    press(ui::Key::Escape);
    EXPECT_EQ(heardA->dismissed, std::vector<int>{a->cancelButtonIndex()}) << "its keys work now";
    EXPECT_EQ(ui::AlertBase::visibleAlert(), b) << "then the next, in order";
}

TEST_F(ModalHoldTest, ACardShownOverTheHoldShowsAtOnceWhileTheHeldOnesWait) {
    const auto token = hold().hold();
    const auto held = question("Не удалось сохранить сканы");
    held->show();
    std::shared_ptr<ui::AlertView> over;
    {
        const ui::ModalHold::Exemption passwordScreen;
        over = ui::AlertView::create("Подсказка", "кот", "OK");
        over->show();
    }
    settle();
    EXPECT_EQ(ui::AlertBase::visibleAlert(), over);
    EXPECT_TRUE(window().modalView()) << "it holds the keyboard as any card";
    press(ui::Key::Return);
    EXPECT_FALSE(over->isVisible()) << "Return pressed its button";
    EXPECT_FALSE(held->isVisible()) << "the held card still waits";
    EXPECT_FALSE(ui::AlertBase::visibleAlert());
}

TEST_F(ModalHoldTest, DroppedCardsGoThroughTheirCancelUnseenAndTheHeldPopupNeverShows) {
    auto token = hold().hold();
    const auto held = question("Не удалось создать резервную копию");
    const auto heard = listen(*held);
    held->show();
    auto& popup = ui::PopupPresenter::shared();
    popup.show(popupContent());
    settle();
    token.dropHeld();
    settle();
    EXPECT_FALSE(token.holds());
    EXPECT_FALSE(hold().isOn());
    EXPECT_TRUE(heard->clicked.empty());
    EXPECT_EQ(heard->dismissed, std::vector<int>{held->cancelButtonIndex()});
    EXPECT_FALSE(held->isVisible());
    EXPECT_FALSE(popup.isShowing());
    EXPECT_EQ(popup.heldContent(), nullptr);

    const auto later = question("После");
    later->show();
    settle();
    EXPECT_EQ(ui::AlertBase::visibleAlert(), later) << "with the hold gone, a card shows at once";
}

TEST_F(ModalHoldTest, AHeldPopupItsOwnerHidesNeverShows) {
    auto& popup = ui::PopupPresenter::shared();
    {
        const auto token = hold().hold();
        popup.show(popupContent());
        int hidden = 0;
        popup.hide(true, [&] { ++hidden; });
        settle();
        EXPECT_EQ(popup.heldContent(), nullptr);
        EXPECT_EQ(hidden, 1) << "its hide completes as for a popup shown";
    }
    settle();
    EXPECT_FALSE(popup.isShowing());
}

// An edit menu asked for while the hold lasts (a copy's menu comes a moment after the copy, and
// the window may have gone away meanwhile) shows only for a field of a screen over the hold.
TEST_F(ModalHoldTest, AnEditMenuAskedForDuringTheHoldShowsOnlyForAFieldOverIt) {
    auto& menu = window().editMenu();
    const auto token = hold().hold();
    menu.setTargetRect(field->bounds(), *field);
    EXPECT_FALSE(menu.show()) << "the covered screen's field";
    settle();
    EXPECT_FALSE(menu.isVisible());

    const auto cover = ui::ViewController::create();
    screen->presentViewController(cover, false);
    settle();
    const auto over = ui::TextField::create(Rect(20, 100, 280, 44));
    over->setText("5678");
    cover->view()->addSubview(over);
    ASSERT_TRUE(over->becomeFirstResponder());
    menu.setTargetRect(over->bounds(), *over);
    EXPECT_TRUE(menu.show()) << "the password screen's own field";
    settle();
    EXPECT_TRUE(menu.isVisible());
    cover->dismissViewController(false);
    settle();
}

// The hidden screens' own changes: a sheet's work ends behind the cover (presented over the hold)
// and its screen dismisses it and presents another. Neither may take the cover away or show over
// it; both happen once the cover went by itself and the hold ended, or never when what was held is
// dropped (the account erased itself).
TEST_F(ModalHoldTest, AHiddenScreensDismissalAndPresentationWaitForTheHoldAndNeverTakeTheCoverAway) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "released");
        const auto sheet = ui::ViewController::create();
        screen->presentViewController(sheet, false);
        settle();
        ASSERT_EQ(screen->presentedViewController(), sheet);
        auto token = hold().hold();
        const auto cover = ui::ViewController::create();
        sheet->presentViewController(cover, false);
        settle();
        ASSERT_EQ(sheet->presentedViewController(), cover);

        int dismissed = 0;
        screen->dismissViewController(false, [&] { ++dismissed; });
        const auto composer = ui::ViewController::create();
        screen->presentViewController(composer, false);
        settle();
        EXPECT_EQ(sheet->presentedViewController(), cover) << "the cover stays";
        EXPECT_EQ(screen->presentedViewController(), sheet);
        EXPECT_EQ(cover->view()->window(), &window()) << "and is on screen";
        EXPECT_EQ(composer->view()->window(), nullptr) << "nothing shows over the cover";
        EXPECT_EQ(dismissed, 0);

        cover->dismissViewController(false, [&] {
            if (drop)
                token.dropHeld();
            else
                token.release();
        });
        settle();
        EXPECT_EQ(sheet->presentedViewController(), nullptr) << "the cover went by its own dismissal";
        EXPECT_FALSE(hold().isOn());
        if (drop) {
            EXPECT_EQ(screen->presentedViewController(), sheet) << "what was held never happens";
            EXPECT_EQ(dismissed, 0);
            screen->dismissViewController(false);
            settle();
            EXPECT_EQ(screen->presentedViewController(), nullptr);
            continue;
        }
        EXPECT_EQ(dismissed, 1) << "the dismissal happened once the hold ended";
        EXPECT_EQ(sheet->presentingViewController(), nullptr);
        EXPECT_EQ(screen->presentedViewController(), composer) << "then the presentation, over its screen";
        EXPECT_EQ(composer->view()->window(), &window());
        screen->dismissViewController(false);
        settle();
    }
}

// A block asked to wait runs at once without a hold or under an exemption, else in order when the
// last hold ends.
TEST_F(ModalHoldTest, AfterHoldRunsAtOnceOrInOrderWhenTheLastHoldEnds) {
    std::vector<int> ran;
    hold().afterHold([&] { ran.push_back(0); });
    EXPECT_EQ(ran, std::vector<int>{0}) << "no hold: at once";
    auto first = hold().hold();
    auto second = hold().hold();
    {
        const ui::ModalHold::Exemption overTheCover;
        hold().afterHold([&] { ran.push_back(1); });
    }
    hold().afterHold([&] { ran.push_back(2); });
    hold().afterHold([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{0, 1})) << "an exemption runs it at once";
    first.release();
    EXPECT_EQ(ran, (std::vector<int>{0, 1})) << "one hold still lasts";
    second.release();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace modal_hold
} // namespace
