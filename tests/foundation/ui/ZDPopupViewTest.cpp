/*
 * Checks the popup's layout, its buttons and keys, and the helpers that show, hide and fill it.
 * Layout tests set the content first, then call sizeToFit for the popup's own size and
 * layoutIfNeeded for the parts, and compare the frames with sums of bands, gaps and heights.
 * Behaviour tests put a popup on the shared presenter and run the main loop after each step, so
 * that showing or hiding has ended before the next check. The last two tests compare rendered
 * popups with stored pictures for phone and pad.
 */
#include "foundation/ui/ZDPopupView.h"

#include "foundation/core/Environment.h"
#include "foundation/ui/ModalPopup.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/Window.h"
#include "support/ui/HostHarness.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

class Popup : public ::testing::Test {
protected:
    // Runs after the members below are built, so the harness is already up when the shared
    // environment is cleared for the test.
    void SetUp() override { Environment::setSharedEnvironment(nullptr); }
    dvtest::HostHarness platform;
    // Must stay after the harness, since members are initialised in the order of their declaration
    // and this one reads it.
    std::shared_ptr<ui::Window> window = platform.window();
};

TEST_F(Popup, LayoutFollowsTheContent) {
    auto popup = ZDPopupView::create();
    popup->setMessage("Нет соединения с интернетом");
    popup->setCancelButtonWithTitle("Закрыть", nullptr);
    // The message is measured at the popup's width less 15 points on each side, 263 - 30 = 233,
    // with a height large enough not to limit it.
    const double message = popup->messageLabel()->sizeThatFits({263 - 30, 9999}).height;
    popup->sizeToFit();
    EXPECT_EQ(popup->bounds().width(), 263);
    // From the top: gap, message, gap, button of 44, gap. Without a title there is no band, and
    // the total is the message's height plus 104.
    EXPECT_NEAR(popup->bounds().height(), 20 + message + 20 + 44 + 20, 1e-9);
    popup->layoutIfNeeded();
    const gfx::Rect button = popup->cancelButton()->frame();
    // A lone button takes 0.7 of the popup's width: 263 * 0.7 = 184.1.
    EXPECT_NEAR(button.width(), 184.1, 1e-9);
    EXPECT_NEAR(button.midX(), 263 / 2.0, 1e-9) << "a single button is centred";
    EXPECT_EQ(popup->backgroundColor(), gfx::Color::white());

    // A title adds the band; two buttons share three equal gaps.
    popup->setTitle("Шаблоны");
    popup->addButtonWithTitle("Установить", 1, nullptr);
    popup->sizeToFit();
    popup->layoutIfNeeded();
    // The title band of 37 plus the usual gap of 20 puts the message at 57.
    EXPECT_EQ(popup->messageLabel()->frame().y(), 57);
    const gfx::Rect left = popup->cancelButton()->frame();
    const gfx::Rect right = popup->otherButton()->frame();
    // Each of two buttons takes 0.42 of the width: 263 * 0.42 = 110.46. That leaves 263 - 220.92 =
    // 42.08, or about 14.03 for each of the three gaps.
    EXPECT_NEAR(left.width(), 110.46, 1e-9);
    EXPECT_NEAR(left.x(), 263 - right.maxX(), 1e-9);
    EXPECT_NEAR(right.x() - left.maxX(), left.x(), 1e-9);
    // The popup's own background was white without a title; with the band present it turns clear.
    EXPECT_EQ(popup->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(popup->bounds().height(), 37 + 20 + popup->messageLabel()->frame().height() + 20 + 44 + 20);
}

TEST_F(Popup, ASpinnerSitsUnderTheTitleAndCountsInTheHeight) {
    auto popup = ZDPopupView::create();
    popup->setTitle("Установка");
    popup->setActivityIndicator(true);
    popup->setActivityIndicator(true); // the earlier spinner goes
    popup->setMessage("Загрузка шаблонов...");
    popup->setCancelButtonWithTitle("Отмена", nullptr);
    // Counting the subviews shows that the first spinner left the view tree; the accessor alone
    // could not reveal a leftover one.
    int spinners = 0;
    for (const auto& view : popup->subviews())
        spinners += std::dynamic_pointer_cast<ui::ActivityIndicatorView>(view) != nullptr;
    EXPECT_EQ(spinners, 1);
    ASSERT_TRUE(popup->activityIndicator());
    EXPECT_TRUE(popup->activityIndicator()->isAnimating());
    EXPECT_EQ(popup->activityIndicator()->color(), Theme::blueTintColor());

    popup->sizeToFit();
    popup->layoutIfNeeded();
    const gfx::Rect spinner = popup->activityIndicator()->frame();
    EXPECT_EQ(spinner.y(), 37 + 20);
    EXPECT_NEAR(spinner.midX(), 263 / 2.0, 1e-9);
    // The spinner pushes the message down by its own height and one more gap, and the total height
    // below grows by the same amount.
    EXPECT_EQ(popup->messageLabel()->frame().y(), spinner.maxY() + 20);
    const double message = popup->messageLabel()->frame().height();
    EXPECT_NEAR(popup->bounds().height(), 37 + 20 + spinner.height() + 20 + message + 20 + 44 + 20, 1e-9);

    // Switching the spinner off must also give back its height and its gap, not just hide it.
    popup->setActivityIndicator(false);
    EXPECT_EQ(popup->activityIndicator(), nullptr);
    popup->sizeToFit();
    EXPECT_NEAR(popup->bounds().height(), 37 + 20 + message + 20 + 44 + 20, 1e-9);
}

TEST_F(Popup, CloseHidesOnlyItsOwnPopup) {
    UIUtility::showNetworkNotAvailablePopupWithTitle(std::nullopt);
    auto first = std::static_pointer_cast<ZDPopupView>(ui::PopupPresenter::shared().shownContent());
    ASSERT_TRUE(first);
    // Lets the first popup finish appearing before another takes its place.
    core::RunLoop::main().runFor(1);
    // A newer popup replaces it; the old close action must leave the new one up.
    auto newer = ZDPopupView::create();
    newer->setMessage("Установка");
    ShowModalPopup(newer);
    // The action is sent straight to the button, because the first popup is no longer on screen to
    // be tapped. The reference held here keeps the button and its handler alive.
    first->cancelButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    core::RunLoop::main().runFor(1);
    EXPECT_EQ(ui::PopupPresenter::shared().shownContent(), newer);

    // Its own close button hides it.
    newer->setCancelButtonWithTitle(
        "Закрыть", [](const std::shared_ptr<ZDPopupView>& p) { HideModalPopupIfShown(p, true); });
    newer->cancelButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    core::RunLoop::main().runFor(1);
    EXPECT_FALSE(ui::PopupPresenter::shared().isShowing());

    // Hide-then with a popup that is not shown runs the completion at once.
    int ran = 0;
    // The count is read without running the loop in between, so the completion has to be called
    // before the function returns.
    HideModalPopupThen(first, true, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

TEST_F(Popup, EscapeAndReturnAnswerAsAnAlertsButtons) {
    // Escape is the cancel button; Return the other one, unless it is red (it removes) or missing.
    const struct {
        // No value means a popup with the cancel button alone. Type 0 is the red button, so Return
        // falls back to cancel there, while with type 1 it presses the other button.
        std::optional<int> otherType;
        ui::Key key;
        const char* pressed;
    } cases[] = {
        {std::nullopt, ui::Key::Escape, "cancel"},
        {std::nullopt, ui::Key::Return, "cancel"},
        {1, ui::Key::Escape, "cancel"},
        {1, ui::Key::Return, "other"},
        {0, ui::Key::Escape, "cancel"},
        {0, ui::Key::Return, "cancel"},
        {1, ui::Key::Tab, ""},
    };
    for (const auto& c : cases) {
        // Handlers append to this string, so a key answered twice would show as "cancelcancel" and
        // fail the comparison.
        std::string pressed;
        auto popup = ZDPopupView::create();
        popup->setMessage("Удалить шаблоны пакета «Украина»?");
        popup->setCancelButtonWithTitle("Отменить", [&](const std::shared_ptr<ZDPopupView>& shown) {
            pressed += "cancel";
            HideModalPopupIfShown(shown, true);
        });
        if (c.otherType)
            popup->addButtonWithTitle("Удалить", *c.otherType,
                                      [&](const std::shared_ptr<ZDPopupView>& shown) {
                                          pressed += "other";
                                          HideModalPopupIfShown(shown, true);
                                      });
        ShowModalPopup(popup);
        core::RunLoop::main().runFor(1);
        // The key enters through the host, as real input would, so the route from there to the
        // popup's buttons is part of the test.
        platform.host().key({c.key, 0, false, false, false});
        core::RunLoop::main().runFor(1);
        // In the failure message -1 stands for a popup without the other button.
        const int otherType = c.otherType.value_or(-1);
        EXPECT_EQ(pressed, c.pressed)
            << "other button type " << otherType << ", key " << static_cast<int>(c.key);
        // Each handler hides the popup, so it is still showing exactly when no handler ran, as
        // with Tab.
        EXPECT_EQ(ui::PopupPresenter::shared().isShowing(), pressed.empty()) << otherType;
        // The Tab case leaves its popup up; hiding it here keeps it from receiving the next case's
        // key.
        HideModalPopup(false);
        core::RunLoop::main().runFor(1);
    }

    // A disabled cancel button answers no key.
    std::string pressed;
    auto popup = ZDPopupView::create();
    popup->setCancelButtonWithTitle("Отменить",
                                    [&](const std::shared_ptr<ZDPopupView>&) { pressed += "cancel"; });
    popup->cancelButton()->setEnabled(false);
    ShowModalPopup(popup);
    core::RunLoop::main().runFor(1);
    platform.host().key({ui::Key::Escape, 0, false, false, false});
    core::RunLoop::main().runFor(1);
    EXPECT_EQ(pressed, "");
    HideModalPopup(false);
    core::RunLoop::main().runFor(1);
}

TEST_F(Popup, InstallMessageAndInsets) {
    const struct {
        // The share is cut down to a whole percent: 9.99 of 10 is 99.9 and reads 99, so 100 does
        // not appear before the end. A total of zero has no share to divide and reads 0.
        double total, installed;
        const char* text;
    } cases[] = {
        {10, 2.5, "25"},
        {10, 9.99, "99"},
        {10, 12, "100"}, // packages larger than announced never pass 100
        {0, 3, "0"},
    };
    for (const auto& c : cases) {
        const auto message = UIUtility::installPopupMessage(c.total, c.installed);
        EXPECT_NE(message.string().find(c.text), std::string::npos) << message.string();
    }

    // The marker is taken out and the text after it is highlighted. In "abc$12 MB" the "1" moves
    // to index 3 and gets the colour and title font, while "c" at index 2 keeps no colour.
    gfx::AttributedString text("abc$12 MB");
    UIUtility::highlightPopupMessage(text, "$");
    EXPECT_EQ(text.string(), "abc12 MB");
    EXPECT_EQ(text.attributesAt(3).color, Theme::blueTintColor());
    EXPECT_EQ(text.attributesAt(3).font, ZDPopupView::titleFont());
    EXPECT_FALSE(text.attributesAt(2).color);
    gfx::AttributedString plain("без маркера");
    // Without the marker neither the text nor its attributes may change.
    UIUtility::highlightPopupMessage(plain, "$");
    EXPECT_EQ(plain, gfx::AttributedString("без маркера"));

    // The arguments are width, cell width and gap. Two cells and one gap take 2 * 137 + 10 = 284,
    // and the remaining 36 is split into 18 on each side.
    EXPECT_EQ(UIUtility::horizontalInsets(320, 137, 10), 18);
    EXPECT_EQ(UIUtility::horizontalInsets(2 * 137 + 3 * 10, 137, 10), 10);
    // At 284 two cells would fit only with no margin at all, so one cell is used: (284 - 137) / 2
    // = 73.5. At 304, where the margins equal the gap, two still fit.
    EXPECT_EQ(UIUtility::horizontalInsets(2 * 137 + 10, 137, 10), (137 + 10) / 2.0);
    // The single cell is wider than the space, so centring it gives a negative inset: (100 - 137)
    // / 2 = -18.5.
    EXPECT_EQ(UIUtility::horizontalInsets(100, 137, 10), -18.5) << "one cell at least, centred";
}

TEST_F(Popup, ATitleTooWideForTheBandIsSetSmallerAndShowsWhole) {
    const struct {
        // The same long title has to shrink on the phone and keep the full size on the pad, so the
        // choice depends on the room in the band and not on the text alone.
        gfx::Idiom idiom;
        const char* title;
        bool smaller;
    } cases[] = {
        {gfx::Idiom::Phone, "ВСТАНОВЛЕННЯ ШАБЛОНІВ", true},
        {gfx::Idiom::Phone, "УСТАНОВКА ШАБЛОНОВ", false},
        {gfx::Idiom::Phone, "Шаблоны", false},
        {gfx::Idiom::Pad, "ВСТАНОВЛЕННЯ ШАБЛОНІВ", false},
    };
    for (const auto& c : cases) {
        // The idiom is set before the popup is created, so the popup is built and measured for
        // that screen.
        gfx::Screen::main().configure(c.idiom, 2);
        auto popup = ZDPopupView::create();
        popup->setTitle(c.title);
        popup->setMessage("Шаблоны займут 40 МБ");
        popup->sizeToFit();
        popup->layoutIfNeeded();
        const auto& label = *popup->titleLabel();
        ASSERT_TRUE(label.font());
        // Measured in the font the label ended up with, so the check below holds for both shrunk
        // and full-size titles.
        const double width = gfx::TextMeasurer::shared().singleLineWidth(c.title, *label.font());
        EXPECT_LE(width, label.frame().width()) << c.title << ": shown whole";
        EXPECT_EQ(label.font()->pointSize() < ZDPopupView::titleFont().pointSize(), c.smaller) << c.title;
        // Shrinking has a floor: a title may not go below 12 points.
        EXPECT_GE(label.font()->pointSize(), 12) << c.title;
        // Another, shorter title takes the full size again.
        popup->setTitle("Шаблоны");
        // The size is read right after the title is set, with no new layout, so setTitle itself
        // must start again from the full font.
        EXPECT_EQ(popup->titleLabel()->font()->pointSize(), ZDPopupView::titleFont().pointSize()) << c.title;
    }
}

TEST_F(Popup, LooksInBothIdioms) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        gfx::Screen::main().configure(idiom, 2);
        auto popup = ZDPopupView::create();
        popup->setTitle("Шаблоны документов");
        // 10 of 40 installed gives 25 percent in the message, a fixed text for the picture.
        popup->setAttributedMessage(UIUtility::installPopupMessage(40, 10));
        popup->setCancelButtonWithTitle("Отмена", nullptr);
        popup->addButtonWithTitle("Установить", 1, nullptr);
        popup->sizeToFit();
        // With a title the popup's own background is clear, so a mid-grey ground makes its drawn
        // shape stand out. Each idiom has its own stored picture, since sizes and fonts may
        // differ.
        EXPECT_TRUE(
            dvtest::matchesPicture(*dvtest::renderView(*popup, 2, gfx::Color::rgb(0.5, 0.5, 0.5)),
                                   std::string("popup-") + (idiom == gfx::Idiom::Phone ? "iphone" : "ipad")));
    }
}

TEST_F(Popup, TheInstallProgressPopupWithItsSpinner) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        gfx::Screen::main().configure(idiom, 2);
        auto popup = ZDPopupView::create();
        popup->setTitle("Шаблоны документов");
        // Here the spinner and a lone centred button are drawn together, a layout the previous
        // picture does not cover.
        popup->setActivityIndicator(true);
        popup->setAttributedMessage(UIUtility::installPopupMessage(40, 10));
        popup->setCancelButtonWithTitle("Отмена", nullptr);
        popup->sizeToFit();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*popup, 2, gfx::Color::rgb(0.5, 0.5, 0.5)),
                                           std::string("popup-progress-") +
                                               (idiom == gfx::Idiom::Phone ? "iphone" : "ipad")));
    }
}

} // namespace
