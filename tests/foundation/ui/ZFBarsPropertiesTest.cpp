/*
 * Checks an object that darkens the bars around a gallery screen, later gives back their first
 * look, and fades the bars out and in. The fixture puts the gallery on top of a list in a
 * navigation controller, with a toolbar in the gallery's view, and gives the bars a light look
 * that differs from the dark one in each checked property. Tests apply, restore, hide or show,
 * then read the bars and the application's status bar. Fades run on a manual clock, so a test can
 * stop in the middle of one.
 */
#include "foundation/ui/ZFBarsProperties.h"

#include "foundation/ui/DorvellaNavigationController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using gfx::Rect;

class BarsProperties : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        // Time moves only when a test runs the loop, so a fade can be checked at its start,
        // partway and after its end.
        loop.useManualClock();
        ui::Application::shared().resetForTesting();
        window = ui::Window::create(Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
        list = ui::ViewController::create();
        list->setTitle("Документы");
        gallery = ui::ViewController::create();
        navigation = DorvellaNavigationController::create(list);
        window->setRootViewController(navigation);
        // Pushed without animation, the gallery is on top at once and the list lies below it. The
        // back button's item belongs to that lower screen, which is why the tests read it from the
        // list.
        navigation->pushViewController(gallery, false);
        loop.runFor(1);
        bar = navigation->navigationBar();
        bar->setTranslucent(false);
        bar->setBarStyle(ui::BarStyle::Default);
        // Kept in the fixture so that restoring can be checked by identity: the very same image
        // must come back.
        background = gfx::Image::create(2, 2, 2);
        bar->setBackgroundImage(background);
        ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
        toolbar = ui::Toolbar::create(Rect(0, 524, 320, 44));
        gallery->view()->addSubview(toolbar);
    }
    void TearDown() override {
        // The window goes first, while the application and the loop it used are still in place.
        // The steady clock is put back last, because the loop is shared by the whole process.
        window.reset();
        ui::Application::shared().resetForTesting();
        loop.resetForTesting();
        loop.useSteadyClock();
    }
    // Must match the values given in SetUp; a new starting value there has to be repeated here.
    void expectSavedLook() {
        EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
        EXPECT_FALSE(bar->isTranslucent());
        EXPECT_EQ(bar->barStyle(), ui::BarStyle::Default);
        EXPECT_EQ(bar->backgroundImage(), background);
    }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> list, gallery;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::NavigationBar> bar;
    std::shared_ptr<gfx::Image> background;
    std::shared_ptr<ui::Toolbar> toolbar;
};

TEST_F(BarsProperties, ApplyingTwiceAndRestoringOnceGivesBackTheFirstLook) {
    ZFBarsProperties properties(gallery, toolbar);
    properties.applyTranslucentProperties();
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_EQ(bar->barStyle(), ui::BarStyle::Black);
    EXPECT_EQ(bar->backgroundImage(), nullptr);
    EXPECT_EQ(toolbar->barStyle(), ui::BarStyle::Black);
    // The back button shows the previous screen's title as plain text.
    const auto back = list->navigationItem()->backBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), "Документы");
    EXPECT_EQ(back->style(), ui::BarButtonItemStyle::Plain);

    // Had this second call saved the bars again, it would have stored Black and LightContent, and
    // the restore below would give back the dark look.
    properties.applyTranslucentProperties(); // the dark look must not be saved over the first
    properties.resporeProperties();
    expectSavedLook();
    EXPECT_EQ(list->navigationItem()->backBarButtonItem(), nullptr) << "it had none: it gets none back";
    EXPECT_EQ(toolbar->barStyle(), ui::BarStyle::Black) << "the toolbar keeps the dark style";
    EXPECT_FALSE(properties.isSaved());
}

TEST_F(BarsProperties, ThePreviousScreensOwnBackItemComesBack) {
    auto own = ui::BarButtonItem::withTitle("Назад");
    list->navigationItem()->setBackBarButtonItem(own);
    ZFBarsProperties properties(gallery, toolbar);
    properties.applyTranslucentProperties();
    ASSERT_TRUE(list->navigationItem()->backBarButtonItem());
    // A separate item with the same title stands in for the screen's own one, which is left
    // unchanged and can be put back. The title comes from that item, "Назад", and not from the
    // screen's title.
    EXPECT_NE(list->navigationItem()->backBarButtonItem(), own);
    EXPECT_EQ(list->navigationItem()->backBarButtonItem()->title(), "Назад");
    properties.resporeProperties();
    EXPECT_EQ(list->navigationItem()->backBarButtonItem(), own);
}

TEST_F(BarsProperties, AGalleryFirstInItsStackChangesNoBackItem) {
    auto alone = ui::ViewController::create();
    auto stack = DorvellaNavigationController::create(alone);
    window->setRootViewController(stack);
    loop.runFor(1);
    // The gallery is the root here, so there is no previous screen to take a back item, and there
    // is no toolbar either. The bar must still turn dark.
    ZFBarsProperties properties(alone, nullptr);
    properties.applyTranslucentProperties();
    EXPECT_EQ(stack->navigationBar()->barStyle(), ui::BarStyle::Black);
    EXPECT_EQ(list->navigationItem()->backBarButtonItem(), nullptr);
    properties.resporeProperties();
}

TEST_F(BarsProperties, BarsFadeOutAndInOnce) {
    ZFBarsProperties properties(gallery, toolbar);
    // The hidden flag and the status bar change at once. The navigation bar is hidden only when
    // its fade has ended; hiding it earlier would cut the fade short.
    properties.hideBarsAnimated();
    EXPECT_TRUE(properties.isBarsHidden()) << "hidden at once";
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the bar fades first";
    loop.runFor(ZFBarsProperties::kFadeDuration + 0.1);
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_EQ(toolbar->alpha(), 0);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    properties.hideBarsAnimated(); // already hidden: nothing
    EXPECT_TRUE(properties.isBarsHidden());

    // The toggle returns the new state: true when the bars are now shown, false when they are now
    // hidden.
    EXPECT_TRUE(properties.toggleBarsVisibilityAnimated());
    EXPECT_FALSE(properties.isBarsHidden());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    // On the way in the order is reversed: the bar is unhidden first, so that there is something
    // to fade in.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    loop.runFor(ZFBarsProperties::kFadeDuration + 0.1);
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_EQ(toolbar->alpha(), 1);
    // The bar must come back below the status bar, which is visible again, and not at the top
    // edge.
    EXPECT_EQ(bar->frame().y(), 20);
    properties.showBarsAnimated(); // already shown: nothing
    EXPECT_FALSE(properties.toggleBarsVisibilityAnimated());
    EXPECT_TRUE(properties.isBarsHidden());
}

TEST_F(BarsProperties, BarsShownBeforeTheFadeOutEndsStayShown) {
    ZFBarsProperties properties(gallery, toolbar);
    properties.hideBarsAnimated();
    // Stops a third of the way into the fade-out. The later run covers the remaining two thirds
    // and the whole fade-in, so a late completion of the first fade would show up in the checks.
    loop.runFor(ZFBarsProperties::kFadeDuration / 3);
    properties.showBarsAnimated();
    loop.runFor(ZFBarsProperties::kFadeDuration * 2 + 0.1);
    EXPECT_FALSE(properties.isBarsHidden());
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the fade-out's end does not hide the shown bar";
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_EQ(toolbar->alpha(), 1);
}

TEST_F(BarsProperties, GoneScreensAndBarsAreSkipped) {
    auto properties = std::make_unique<ZFBarsProperties>(gallery, toolbar);
    toolbar.reset();
    // The gallery's view holds the toolbar too, so dropping the fixture's reference is not enough.
    // It was added last, hence the back of the list, and it must be removed while the gallery can
    // still be reached.
    gallery->view()->subviews().back()->removeFromSuperview();
    window.reset();
    navigation.reset();
    list.reset();
    gallery.reset();
    bar.reset();
    // Each call now meets missing screens and bars and has to pass over them, while the hidden
    // flag still follows hide and show.
    properties->applyTranslucentProperties();
    properties->hideBarsAnimated();
    loop.runFor(1);
    properties->showBarsAnimated();
    properties->resporeProperties();
    EXPECT_FALSE(properties->isBarsHidden());
}

} // namespace
