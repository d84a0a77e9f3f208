/*
 * Renders a navigation bar in its default and white styles, for phone and pad, and compares each
 * result with a stored picture. Each of the four combinations builds its own window and two-screen
 * stack on the shared main screen, lets the loop settle on a manual clock, and draws the whole
 * window.
 */
#include "foundation/core/Environment.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/Theme.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>

namespace {

class Bars : public ::testing::Test {
protected:
    // No host harness is used here, so the main loop is reset, tied to this thread and given a
    // manual clock by hand.
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        Environment::setSharedEnvironment(nullptr);
    }
    void TearDown() override {
        // The tests reconfigure the one main screen, so it goes back to a phone at scale 2 for
        // whatever runs next.
        gfx::Screen::main().configure(gfx::Idiom::Phone, 2);
        core::RunLoop::main().resetForTesting();
    }
};

// A two-screen stack in the program's style over a plain background, drawn whole.
TEST_F(Bars, DefaultAndWhiteStylesInBothIdioms) {
    for (const gfx::Idiom idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const bool white : {false, true}) {
            // Must come before the window is made, because the window takes its size from the
            // screen's bounds.
            gfx::Screen::main().configure(idiom, 2);
            auto window = ui::Window::create(gfx::Screen::main().bounds());
            window->makeKeyAndVisible();
            auto first = DorvellaViewController::create();
            first->setTitle("Документы");
            first->navigationItem()->setBackBarButtonItem(first->backButton());
            auto navigation = DorvellaNavigationController::create(first);
            if (white)
                Theme::setNavigationControllerStyleWhite(*navigation);
            else
                Theme::setNavigationControllerStyleDefault(*navigation);
            window->setRootViewController(navigation);
            auto second = DorvellaViewController::create();
            second->view()->setBackgroundColor(gfx::Color::rgb(0.93, 0.92, 0.9));
            navigation->pushViewController(second, false);
            // Title and button are set after the push, so the picture also shows whether the bar
            // follows later changes.
            second->setTitle("Паспорт РФ");
            second->setRightBarButtonItems(Theme::barButtonWithTitle("Сохранить", [] {}), false);
            core::RunLoop::main().runFor(1);
            // Gives names such as "bars-white-ipad", one stored picture for each combination.
            const std::string name = std::string("bars-") + (white ? "white-" : "default-") +
                                     (idiom == gfx::Idiom::Phone ? "iphone" : "ipad");
            EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*window, 2), name)) << name;
        }
    }
}

} // namespace
