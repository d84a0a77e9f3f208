/*
 * Puts an alert, an action sheet and a progress overlay over a plain window, for the phone and
 * then the tablet idiom, and matches each drawn result against a named picture. The fixture gives
 * the main run loop a manual clock, so the test itself moves time on with runFor before it draws.
 * Each block builds its own window, and the alert and the sheet are dismissed and given another
 * second of loop time before their block ends.
 */
#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>

namespace {

using gfx::Rect;

// A window with a plain screen behind, so the dimming shows over something.
std::shared_ptr<ui::Window> windowWithScreen(gfx::Idiom idiom) {
    // The screen is configured before the window is created, because the window takes its size
    // from the screen's bounds.
    gfx::Screen::main().configure(idiom, 2);
    auto window = ui::Window::create(gfx::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto screen = ui::View::create(window->bounds());
    screen->setBackgroundColor(gfx::Color::rgb(0.93, 0.92, 0.9));
    auto label = ui::Label::create(Rect(20, 80, 280, 24));
    label->setText("Паспорт гражданина РФ");
    label->setFont(gfx::Font("HelveticaNeue-Medium", 18));
    screen->addSubview(label);
    window->addSubviewAtLevel(screen, ui::WindowLevel::Root);
    return window;
}

class ModalPictures : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
    }
    void TearDown() override {
        // The screen is shared and the test ends on the tablet idiom, so the phone setup is put
        // back for whatever runs next.
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        core::RunLoop::main().resetForTesting();
    }
};

TEST_F(ModalPictures, AlertsSheetsAndTheProgressOverlay) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        const std::string suffix = idiom == gfx::Idiom::Phone ? "iphone" : "ipad";
        {
            auto window = windowWithScreen(idiom);
            auto alert = ui::AlertView::create(
                "Удалить документ?", "Документ и все его сканы будут удалены без возможности восстановления.",
                "Отмена", {"Удалить"});
            alert->show();
            // Whatever show() schedules within this second has run by the time the picture is
            // drawn.
            core::RunLoop::main().runFor(1);
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2), "modal-alert-" + suffix));
            alert->dismissWithClickedButtonIndex(0, false);
            core::RunLoop::main().runFor(1);
        }
        {
            auto window = windowWithScreen(idiom);
            auto sheet =
                ui::ActionSheet::create("Отправить документ", "Отмена", "Удалить", {"Почта", "Печать"});
            sheet->show();
            core::RunLoop::main().runFor(1);
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2), "modal-sheet-" + suffix));
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
            core::RunLoop::main().runFor(1);
        }
        {
            auto window = windowWithScreen(idiom);
            auto overlay = ui::ProgressOverlay::createInView(window->subviews().front());
            overlay->setMinSize({120, 120});
            overlay->setDetailsLabelText("Установка шаблонов");
            overlay->setDetailsLabelFont(overlay->labelFont());
            overlay->show(false);
            core::RunLoop::main().runFor(1);
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2), "modal-progress-" + suffix));
            // The same overlay becomes a bar at 0.4 and is drawn without running the loop in
            // between, so the change must show at once.
            overlay->setMode(ui::ProgressOverlayMode::HorizontalBar);
            overlay->setProgress(0.4);
            EXPECT_TRUE(
                dvtest::matchesPicture(*dvtest::renderView(*window, 2), "modal-progress-bar-" + suffix));
        }
    }
}

} // namespace
