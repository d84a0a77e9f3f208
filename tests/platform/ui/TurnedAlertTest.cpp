#include "platform/gfx/Screen.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertCardView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/EditMenuView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ui/HostHarness.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// An alert, an action sheet, the progress overlay and the edit menu stand upright in the interface's
// orientation, whether they come up in landscape or the window turns under them (F3, as the
// desktop sends it), and a tap lands on the button where it is drawn.
namespace {

using gfx::Rect;

class TurnedAlerts : public ::testing::Test {
protected:
    void open(gfx::Idiom idiom) {
        platform = std::make_unique<dvtest::HostHarness>(dvtest::DeviceOptions{idiom, "ru", false, 2});
        screen = ui::ViewController::create();
        screen->view()->setBackgroundColor(gfx::Color::rgb(0.93, 0.92, 0.9));
        platform->showRoot(screen);
    }
    void TearDown() override { platform.reset(); }

    // F3 turns the device a quarter, and back.
    void pressF3() {
        platform->host().key({ui::Key::F3, 0, false, false, false});
        dvtest::HostHarness::settle();
    }
    ui::Window& window() const { return *platform->window(); }
    // The card's rectangle as the screen below sees it.
    Rect cardOnScreen(const ui::AlertBase& alert) const {
        auto& card = static_cast<ui::AlertCardView&>(*alert.shownView());
        window().runLayoutPass();
        return card.convertRectToView(card.cardFrame(), screen->view().get());
    }
    Rect buttonOnScreen(const ui::AlertBase& alert, int index) const {
        auto& card = static_cast<ui::AlertCardView&>(*alert.shownView());
        window().runLayoutPass();
        return card.convertRectToView(card.buttonFrame(index), screen->view().get());
    }
    // A tap through the host where the button is drawn.
    void tapButton(const ui::AlertBase& alert, int index) {
        auto& card = static_cast<ui::AlertCardView&>(*alert.shownView());
        window().runLayoutPass();
        platform->host().tap(card.convertPointToView(card.buttonFrame(index).center(), nullptr));
        dvtest::HostHarness::settle();
    }
    // A double click on the characters of the focused field: the edit menu's bubble over them, or
    // null when none shows.
    std::shared_ptr<ui::EditMenuView> menuOver(const ui::TextField& field, ui::TextRange characters) const {
        dvtest::HostHarness::settle(1);
        const Rect word = field.convertRectToView(field.selectionRectsForRange(characters).at(0), nullptr);
        platform->host().tap(word.center());
        platform->host().tap(word.center());
        return std::dynamic_pointer_cast<ui::EditMenuView>(window().editMenu().view());
    }
    // A tap where the bubble draws its Copy item.
    void tapCopy(const ui::EditMenuView& bubble) const {
        std::size_t copy = 0;
        while (copy < bubble.items().size() && bubble.items()[copy].action != ui::EditAction::Copy)
            ++copy;
        ASSERT_LT(copy, bubble.items().size());
        dvtest::HostHarness::settle(1);
        platform->host().tap(bubble.convertPointToView(bubble.itemRect(copy).center(), nullptr));
    }
    // The window as the desktop shows it (turned upright in landscape).
    std::shared_ptr<gfx::Image> shown() const { return platform->host().render(); }

    std::unique_ptr<dvtest::HostHarness> platform;
    std::shared_ptr<ui::ViewController> screen;
};

std::shared_ptr<ui::AlertBase> makeAlert(bool sheet) {
    if (sheet)
        return ui::ActionSheet::create("Отправить", "Отменить", std::nullopt,
                                       {"Только текст", "Текст и сканы"});
    return ui::AlertView::create("Удалить этот документ?",
                                 "Документ и все его сканы будут удалены без возможности восстановления.",
                                 "Отмена", {"Удалить"});
}

TEST_F(TurnedAlerts, CardsStandUprightInTheInterfaceAndTakeTapsWhereDrawn) {
    const struct {
        const char* name;
        gfx::Idiom idiom;
        bool sheet;
        bool turnUnderIt; // shown in portrait, then the window turns; else shown in landscape
    } cases[] = {
        {"phone alert shown in landscape", gfx::Idiom::Phone, false, false},
        {"phone alert turned under", gfx::Idiom::Phone, false, true},
        {"phone sheet shown in landscape", gfx::Idiom::Phone, true, false},
        {"phone sheet turned under", gfx::Idiom::Phone, true, true},
        {"tablet alert turned under", gfx::Idiom::Pad, false, true},
        {"tablet sheet shown in landscape", gfx::Idiom::Pad, true, false},
        {"tablet sheet turned under", gfx::Idiom::Pad, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.idiom);
        auto alert = makeAlert(c.sheet);
        std::vector<int> clicked;
        alert->onClicked = [&clicked](int index) { clicked.push_back(index); };
        if (!c.turnUnderIt)
            pressF3();
        alert->show();
        dvtest::HostHarness::settle();
        if (c.turnUnderIt)
            pressF3();
        ASSERT_TRUE(ui::isLandscape(window().interfaceOrientation()));
        const Rect interface = window().interfaceBounds();
        ASSERT_GT(interface.width(), interface.height());

        // The backdrop covers the whole screen; the card reads along the screen's width.
        EXPECT_EQ(alert->shownView()->bounds().size, interface.size);
        const Rect card = cardOnScreen(*alert);
        EXPECT_TRUE(interface.insetBy(-1, -1).contains(card))
            << card.x() << ", " << card.y() << ", " << card.width() << " x " << card.height();
        EXPECT_NEAR(card.midX(), interface.midX(), 1);
        const bool phoneSheet = c.sheet && c.idiom == gfx::Idiom::Phone;
        if (phoneSheet) {
            // Across the bottom of the landscape screen, its cancel apart at the very bottom.
            EXPECT_NEAR(card.width(), interface.width() - 16, 1);
            const Rect cancel = buttonOnScreen(*alert, alert->cancelButtonIndex());
            EXPECT_NEAR(cancel.maxY(), interface.height() - 8, 1);
            EXPECT_NEAR(cancel.width(), interface.width() - 16, 1);
        } else {
            EXPECT_NEAR(card.width(), c.sheet ? 320 : 270, 1);
            EXPECT_NEAR(card.midY(), interface.midY(), 1);
        }

        // A tap on the last button where it is drawn presses it.
        const int last = c.sheet && c.idiom == gfx::Idiom::Pad ? 1 : alert->numberOfButtons() - 1;
        tapButton(*alert, last);
        EXPECT_EQ(clicked, std::vector<int>{last});
        EXPECT_FALSE(alert->isVisible());
        platform.reset();
    }
}

TEST_F(TurnedAlerts, ASheetShownInLandscapeTurnsBackWithTheWindow) {
    open(gfx::Idiom::Phone);
    pressF3();
    auto sheet = makeAlert(true);
    sheet->show();
    dvtest::HostHarness::settle();
    pressF3();
    ASSERT_EQ(window().interfaceOrientation(), ui::InterfaceOrientation::Portrait);
    const Rect cancel = buttonOnScreen(*sheet, sheet->cancelButtonIndex());
    EXPECT_NEAR(cancel.x(), 8, 0.5);
    EXPECT_NEAR(cancel.maxY(), 568 - 8, 0.5);
    EXPECT_NEAR(cancel.width(), 320 - 16, 0.5);
}

TEST_F(TurnedAlerts, TheProgressOverlayStaysCentredOnTheTurnedScreen) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        open(idiom);
        auto overlay = ui::ProgressOverlay::createInView(screen->view());
        overlay->setMinSize({120, 120});
        overlay->setDetailsLabelText("Подготовка сканов");
        overlay->show(false);
        dvtest::HostHarness::settle();
        pressF3();
        const Rect interface = window().interfaceBounds();
        ASSERT_GT(interface.width(), interface.height());
        EXPECT_EQ(overlay->frame(), screen->view()->bounds());
        const Rect panel = overlay->convertRectToView(overlay->panelFrame(), screen->view().get());
        EXPECT_NEAR(panel.midX(), interface.midX(), 1);
        EXPECT_NEAR(panel.midY(), interface.midY(), 1);
        platform.reset();
    }
}

TEST_F(TurnedAlerts, TheEditMenuReadsAcrossOverItsWordInLandscape) {
    open(gfx::Idiom::Pad);
    pressF3();
    auto field = ui::TextField::create(Rect(100, 300, 400, 44));
    screen->view()->addSubview(field);
    field->setText("Иван Петров");
    ASSERT_TRUE(field->becomeFirstResponder());
    const Rect word = field->convertRectToView(field->selectionRectsForRange({5, 6}).at(0), nullptr);
    auto& menu = window().editMenu();
    const auto bubble = menuOver(*field, {5, 6});
    ASSERT_TRUE(bubble);

    // Seen from the screen: across, just above the word.
    const Rect onScreen = bubble->convertRectToView(bubble->bounds(), screen->view().get());
    const Rect wordOnScreen =
        field->convertRectToView(field->selectionRectsForRange({5, 6}).at(0), screen->view().get());
    EXPECT_GT(onScreen.width(), onScreen.height());
    EXPECT_LE(onScreen.maxY(), wordOnScreen.minY() + 0.5);
    EXPECT_NEAR(onScreen.midX(), wordOnScreen.midX(), onScreen.width() / 2);

    tapCopy(*bubble);
    EXPECT_EQ(services::Pasteboard::general().string(), "Петров");

    // A turn takes the menu away: what it pointed at moved.
    platform->host().tap(word.center());
    platform->host().tap(word.center());
    ASSERT_TRUE(menu.isVisible());
    pressF3();
    EXPECT_FALSE(menu.isVisible());
}

// On the tablet a sheet's field near the sheet's edge keeps its menu on the sheet: the band
// moves along to stay inside the card, upright, and its word stays under it, in both orientations.
TEST_F(TurnedAlerts, TheEditMenuOfASheetsFieldStaysOnTheSheet) {
    const struct {
        const char* name;
        bool landscape;
        gfx::TextAlignment alignment;
    } cases[] = {
        {"portrait, a word at the sheet's left edge", false, gfx::TextAlignment::Left},
        {"portrait, a word at the sheet's right edge", false, gfx::TextAlignment::Right},
        {"landscape, a word at the sheet's left edge", true, gfx::TextAlignment::Left},
        {"landscape, a word at the sheet's right edge", true, gfx::TextAlignment::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(gfx::Idiom::Pad);
        if (c.landscape)
            pressF3();
        auto sheet = ui::ViewController::create();
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
        screen->presentViewController(sheet, false);
        dvtest::HostHarness::settle(1);
        const Rect card = sheet->view()->bounds();
        ASSERT_LT(card.width(), window().interfaceBounds().width() - 100) << "a card, not the screen";
        auto field = ui::TextField::create(Rect(18, 100, card.width() - 36, 44));
        field->setTextAlignment(c.alignment);
        sheet->view()->addSubview(field);
        field->setText("Иванов");
        ASSERT_TRUE(field->becomeFirstResponder());
        const auto bubble = menuOver(*field, {0, 6});
        ASSERT_TRUE(bubble);
        ASSERT_GE(bubble->items().size(), 3u) << "wider than the word";

        // Seen from the sheet: inside its card, across, over the word.
        const Rect onSheet = bubble->convertRectToView(bubble->bounds(), sheet->view().get());
        const Rect wordOnSheet =
            field->convertRectToView(field->selectionRectsForRange({0, 6}).at(0), sheet->view().get());
        EXPECT_TRUE(card.contains(onSheet))
            << onSheet.x() << ", " << onSheet.y() << ", " << onSheet.width() << " x " << onSheet.height();
        EXPECT_GT(onSheet.width(), onSheet.height());
        EXPECT_LE(onSheet.maxY(), wordOnSheet.minY() + 0.5);
        EXPECT_GT(wordOnSheet.midX(), onSheet.minX());
        EXPECT_LT(wordOnSheet.midX(), onSheet.maxX());

        // Its items still do what they say.
        services::Pasteboard::general().resetForTesting();
        tapCopy(*bubble);
        EXPECT_EQ(services::Pasteboard::general().string(), "Иванов");
        platform.reset();
    }
}

TEST_F(TurnedAlerts, LandscapePictures) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        const std::string suffix = idiom == gfx::Idiom::Phone ? "iphone" : "ipad";
        for (const bool sheet : {false, true}) {
            open(idiom);
            pressF3();
            auto alert = makeAlert(sheet);
            alert->show();
            dvtest::HostHarness::settle(1);
            EXPECT_TRUE(dvtest::matchesPicture(*shown(), std::string("modal-") + (sheet ? "sheet" : "alert") +
                                                             "-landscape-" + suffix));
            platform.reset();
        }
    }
}

} // namespace
