#include "app/FirstRunViewControllerOld.h"

#include "AppScreenTestSupport.h"
#include "app/AppWiring.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using apptest::StackHarness;

class EmptyScreen : public ::testing::TestWithParam<gfx::Idiom> {
protected:
    bool pad() const { return GetParam() == gfx::Idiom::Pad; }
    void show() {
        screen = FirstRunViewControllerOld::create();
        stack.push(screen);
        ASSERT_TRUE(screen->popup());
    }
    StackHarness stack{GetParam()};
    std::shared_ptr<FirstRunViewControllerOld> screen;
};

TEST_P(EmptyScreen, TheBubblePointsAtTheAddButtonAndTheStackIsCut) {
    show();
    const auto popup = screen->popup();
    EXPECT_EQ(popup->superview().get(), stack.host().window().get()) << "the bubble lives in the window";
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    const auto frame = popup->frame();
    // The phone places the top-left corner; the tablet the arrow's tip (37, 4 into the bubble).
    const gfx::Point expected = pad() ? gfx::Point{86 - 37, 59 - 4} : gfx::Point{126, 54};
    EXPECT_NEAR(frame.origin.x, expected.x, 0.01);
    EXPECT_NEAR(frame.origin.y, expected.y, 0.01);
    EXPECT_EQ(frame.size, pad() ? (gfx::Size{231, 132}) : (gfx::Size{182, 99}));
    EXPECT_EQ(stack.navigation()->viewControllers().size(), 1u) << "the screens below are gone";
    const auto label = popup->label()->frame();
    EXPECT_NEAR(label.origin.y + label.size.height / 2, (frame.size.height - 14) / 2 + 14, 1)
        << "centred below the arrow band";
}

TEST_P(EmptyScreen, ATapOnTheScreenDropsTheBubbleATapOnItHidesItUntilShownAgain) {
    show();
    const auto popup = screen->popup();
    // On the bubble: it fades out and comes back the next time the screen shows.
    stack.user().tap(popup);
    StackHarness::settle();
    EXPECT_FALSE(popup->superview());
    EXPECT_EQ(screen->popup(), popup);
    stack.push(DorvellaViewController::create());
    stack.navigation()->popViewController(false);
    StackHarness::settle();
    EXPECT_TRUE(popup->superview()) << "shown again when the screen is";
    // On the screen: gone for good.
    stack.user().tap(screen->view());
    StackHarness::settle();
    EXPECT_FALSE(screen->popup());
    EXPECT_FALSE(popup->superview());
    stack.push(DorvellaViewController::create());
    stack.navigation()->popViewController(false);
    StackHarness::settle();
    EXPECT_FALSE(popup->superview());
}

// The settings sheet, and the Dropbox link page over it, cover the bubble as they cover the screen:
// on the phone it goes with the screen, on the tablet it stays under the sheet's dimming, where a
// tap no longer reaches it. Back on the screen it shows as before.
TEST_P(EmptyScreen, SheetsPresentedOverTheScreenCoverTheBubble) {
    installAppWiring();
    show();
    const auto popup = screen->popup();
    const auto window = stack.host().window();
    // Whether a tap on the bubble's middle reaches the bubble.
    const auto takesTaps = [&] {
        const auto hit = window->hitTest(popup->convertPointToView(popup->bounds().center(), window.get()));
        return hit && (hit == popup || hit->isDescendantOf(*popup));
    };
    const auto expectCovered = [&](const std::shared_ptr<ui::ViewController>& sheet, const char* what) {
        ASSERT_TRUE(sheet) << what;
        if (!popup->superview())
            return;
        const auto& order = window->subviews();
        const auto at = [&](const ui::View& view) {
            return std::find_if(order.begin(), order.end(), [&](const auto& v) { return v.get() == &view; });
        };
        EXPECT_LT(at(*popup), at(*sheet->view())) << what << ": the bubble is drawn under the sheet";
        EXPECT_FALSE(takesTaps()) << what;
    };
    stack.user().tap(*screen->navigationItem()->leftBarButtonItems().front());
    StackHarness::settle(1);
    const auto settings = stack.navigation()->presentedViewController();
    expectCovered(settings, "the settings");
    auto link = DorvellaNavigationController::create(DorvellaViewController::create());
    link->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    settings->presentViewController(link, false);
    StackHarness::settle(1);
    expectCovered(link, "a sheet over the settings");
    stack.navigation()->dismissViewController(false);
    StackHarness::settle(1);
    EXPECT_EQ(popup->superview().get(), window.get()) << "shown again with the screen";
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
    EXPECT_TRUE(takesTaps()) << "on top of the screen again";
}

// The part of the view where its image leaves colour (alpha over a quarter), in window coordinates:
// the image is centred in the view, as its content mode says.
gfx::Rect drawnPartInWindow(const ui::ImageView& view) {
    const auto image = view.image();
    if (!image)
        return {};
    int left = image->pixelWidth(), top = image->pixelHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if ((image->pixel(x, y) >> 24) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    const double s = image->scale();
    const auto bounds = view.bounds();
    const gfx::Rect drawn{(bounds.size.width - image->width()) / 2 + left / s,
                          (bounds.size.height - image->height()) / 2 + top / s, (right + 1 - left) / s,
                          (bottom + 1 - top) / s};
    return view.convertRectToView(drawn, nullptr);
}

// The bubble stands beside the screen's picture, never over it, and the explanation below the
// picture stays in sight, on the phone and on the tablet.
TEST_P(EmptyScreen, TheBubbleLeavesThePictureAndTheExplanationInSight) {
    show();
    const auto view = screen->firstRunView();
    view->layoutIfNeeded();
    const auto bubble = screen->popup()->frame();
    const auto picture = drawnPartInWindow(*view->photoImageView());
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_GT(picture.size.width, 150) << "the whole fan, not a stray pixel";
    EXPECT_FALSE(picture.intersects(bubble))
        << "picture " << picture.origin.x << ", " << picture.origin.y << ", " << picture.size.width << " x "
        << picture.size.height << "; bubble " << bubble.origin.x << ", " << bubble.origin.y << ", "
        << bubble.size.width << " x " << bubble.size.height;
    const auto annotation =
        view->annotationLabel()->convertRectToView(view->annotationLabel()->bounds(), nullptr);
    EXPECT_FALSE(annotation.intersects(bubble));
    const auto footer = view->footerView()->convertRectToView(view->footerView()->bounds(), nullptr);
    EXPECT_LE(annotation.origin.y + annotation.size.height, footer.origin.y) << "clear of the footer";
}

TEST_P(EmptyScreen, TheCoverTakesTheBubbleAwayAtOnce) {
    show();
    screen->prepareForAskPassword();
    EXPECT_FALSE(screen->popup()->superview()) << "no fade";
}

TEST_P(EmptyScreen, TheFooterIsSizedToItsText) {
    show();
    const auto footer = screen->firstRunView()->footerView();
    const double width = footer->bounds().size.width;
    const auto label = footer->label()->sizeThatFits({width, 0});
    const auto image = footer->imageView()->image()->size();
    EXPECT_DOUBLE_EQ(footer->sizeThatFits({width, 0}).height, label.height + image.height + 11);
    const auto view = screen->firstRunView();
    EXPECT_NEAR(footer->frame().origin.y + footer->frame().size.height, view->bounds().size.height - 24,
                0.01);
    EXPECT_NEAR(footer->leftDotsView()->frame().size.width, footer->imageView()->frame().origin.x, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Idioms, EmptyScreen, ::testing::Values(gfx::Idiom::Phone, gfx::Idiom::Pad));

TEST(EmptyScreenLandscape, OnTheTabletThePhotoStaysBelowTheBarsAndTheBubbleTurnsWithTheInterface) {
    StackHarness stack(gfx::Idiom::Pad);
    auto screen = FirstRunViewControllerOld::create();
    stack.push(screen);
    const auto view = screen->firstRunView();
    struct Case {
        bool left;
        ui::InterfaceOrientation orientation;
    };
    for (const auto& c : {Case{true, ui::InterfaceOrientation::LandscapeRight}}) {
        stack.host().turnDevice(c.left);
        StackHarness::settle(1);
        ASSERT_EQ(stack.host().window()->interfaceOrientation(), c.orientation);
        EXPECT_DOUBLE_EQ(view->topLayoutGuideOffset(), -120);
        view->layoutIfNeeded();
        // The landscape height leaves room for everything: the photo is not hidden under the bars.
        EXPECT_DOUBLE_EQ(view->photoImageView()->frame().origin.y, view->topLayoutGuideLength());
        const auto popup = screen->popup();
        EXPECT_EQ(popup->interfaceOrientation(), c.orientation);
        EXPECT_NEAR(std::abs(popup->transform().b), 1, 1e-9) << "turned a quarter";
        // The arrow's tip is on the add button as the turned interface shows it.
        const auto s = stack.host().window()->frame().size;
        const auto tip = popup->convertPointToView({37, 4}, stack.host().window().get());
        EXPECT_NEAR(tip.x, s.width - 59, 0.01);
        EXPECT_NEAR(tip.y, 86, 0.01);
        const auto frame = popup->frame();
        EXPECT_GE(frame.origin.x, 0);
        EXPECT_LE(frame.origin.x + frame.size.width, s.width) << "the whole bubble is on the screen";
        const auto annotation = view->annotationLabel()->convertRectToView(view->annotationLabel()->bounds(),
                                                                           stack.host().window().get());
        EXPECT_FALSE(annotation.intersects(frame)) << "the bubble leaves the explanation readable";
    }
}

TEST(EmptyScreenLandscape, ThePhotoRisesOnlyAsFarAsTheExplanationNeedsToClearTheFooter) {
    StackHarness stack(gfx::Idiom::Pad);
    auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<FirstRunViewOld>({}, 0);
    view->setTopLayoutGuideOffset(-120);
    // Narrower than every height tried, so the explanation keeps one measure throughout.
    const auto layOut = [&](double height) {
        view->setFrame({0, 0, 200, height});
        view->layoutIfNeeded();
        return view->photoImageView()->frame().origin.y;
    };
    const double tall = 1000;
    EXPECT_DOUBLE_EQ(layOut(tall), 0) << "room to spare";
    // The height at which the explanation just touches the footer.
    const double annotationBottom =
        view->annotationLabel()->frame().origin.y + view->annotationLabel()->frame().size.height;
    const double touching = tall - (view->footerView()->frame().origin.y - annotationBottom);
    ASSERT_GT(touching - 300, 200);
    EXPECT_NEAR(layOut(touching), 0, 1e-9);
    EXPECT_NEAR(layOut(touching - 50), -50, 1e-9);
    EXPECT_NEAR(layOut(touching - 300), -120, 1e-9) << "never more than the offset";
    view->setTopLayoutGuideOffset(0);
    EXPECT_NEAR(layOut(touching - 50), 0, 1e-9) << "portrait: never";
}

} // namespace
