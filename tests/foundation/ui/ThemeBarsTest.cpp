/*
 * Checks the bar items, toolbars, segmented controls, title views and text input tints that Theme
 * builds. The fixture points the main bundle at the source tree's resources, so the factories can
 * load their pictures, and sets up a window on a manually clocked run loop for the tests that tap.
 * Controls are added to the window, given a frame, and touched at points converted from their own
 * segment frames. Theme also changes process-wide appearance settings, and the text input tints
 * among them are cleared after each test.
 */
#include "foundation/ui/PageControlTitleView.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZTSegmentedImageControl.h"
#include "platform/core/Bundle.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using gfx::Rect;

class ThemeBars : public ::testing::Test {
protected:
    // The resources directory is set before a test body runs, because the factories look up
    // pictures by name.
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        core::Bundle::setMainResourcesDirectory(DV_SOURCE_DIR "/resources");
        window = ui::Window::create(Rect(0, 0, 320, 568));
    }
    // The appearance tints and the bundle directory are static settings. Left in place, they would
    // colour text input and redirect lookups in tests that run later in the same process.
    void TearDown() override {
        ui::TextField::setAppearanceTintColor(std::nullopt);
        ui::TextView::setAppearanceTintColor(std::nullopt);
        core::Bundle::setMainResourcesDirectory(std::nullopt);
        loop.resetForTesting();
        loop.useSteadyClock();
    }
    // Takes window coordinates and then runs the loop, so handlers and delayed changes, such as a
    // momentary segment letting go, are finished on return.
    void tap(gfx::Point p) {
        window->sendTouch(ui::TouchPhase::Began, p, loop.now());
        window->sendTouch(ui::TouchPhase::Ended, p, loop.now());
        loop.runFor(0.5);
    }
    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
};

TEST_F(ThemeBars, SpinnersRunInTheirColoursWithFlexibleMargins) {
    // With all four margins flexible, a spinner keeps its size when its parent is resized and the
    // margins take up the difference.
    const unsigned margins =
        ui::FlexibleLeftMargin | ui::FlexibleRightMargin | ui::FlexibleTopMargin | ui::FlexibleBottomMargin;
    // Style 0 is the white one. The others tried, including the negative -1, give black, so an
    // unexpected number still yields a visible spinner.
    const struct {
        int style;
        gfx::Color colour;
    } cases[] = {{0, gfx::Color::white()},
                 {1, gfx::Color::black()},
                 {2, gfx::Color::black()},
                 {-1, gfx::Color::black()}};
    for (const auto& c : cases) {
        const auto item = Theme::barActivityButtonWithStyle(c.style);
        // The spinner travels inside the bar item as its custom view; the cast gives null if the
        // item holds another kind of view.
        const auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(item->customView());
        ASSERT_TRUE(spinner) << c.style;
        EXPECT_EQ(spinner->color(), c.colour) << c.style;
        EXPECT_TRUE(spinner->isAnimating());
        EXPECT_FALSE(spinner->isHidden());
        EXPECT_EQ(spinner->autoresizingMask(), margins);
        // The spinner already has its natural size when it leaves the factory, so the caller need
        // not size it.
        EXPECT_EQ(spinner->bounds().size, spinner->sizeThatFits({}));
    }
    const auto blue = Theme::blueActivityIndicatorView();
    EXPECT_EQ(blue->color(), Theme::blueTintColor());
    EXPECT_TRUE(blue->isAnimating());
    EXPECT_EQ(blue->autoresizingMask(), margins);
}

TEST_F(ThemeBars, KeyboardBarAndItsArrows) {
    const auto bar = Theme::keyboardToolbar();
    EXPECT_EQ(bar->barStyle(), ui::BarStyle::Default);
    EXPECT_EQ(bar->bounds().height(), ui::Toolbar::kHeight);

    std::vector<int> changes;
    // The index is read inside the handler because the control is momentary: once the tap is over,
    // the selection is back to none.
    const auto arrows = Theme::keyboardSegmentedControl([&](ui::Control& control) {
        changes.push_back(static_cast<ui::SegmentedControl&>(control).selectedSegmentIndex());
    });
    ASSERT_EQ(arrows->numberOfSegments(), 2);
    const auto left = arrows->imageForSegment(0);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->renderingMode(), gfx::ImageRenderingMode::AlwaysOriginal);
    // The picture is matched to the named resource by pixel width, not by pointer, since the
    // segment's picture carries its own rendering mode.
    EXPECT_EQ(left->pixelWidth(), gfx::imageNamed("disclosureIndicatorLeft")->pixelWidth());
    ASSERT_TRUE(arrows->imageForSegment(1));
    EXPECT_TRUE(arrows->isMomentary());
    // The clear tint hides what the control would draw in its tint colour, while the arrows stay
    // visible because they are rendered in their original colours.
    EXPECT_EQ(arrows->tintColor(), gfx::Color::clear());
    EXPECT_GT(arrows->bounds().width(), 0);

    window->addSubview(arrows);
    // Only the origin changes; the width and height are the ones the factory chose.
    arrows->setFrame(Rect(10, 100, arrows->bounds().width(), arrows->bounds().height()));
    // Segment frames are in the control's own coordinates. Converting to a null view gives window
    // coordinates, which tap() expects.
    tap(arrows->convertPointToView(arrows->frameOfSegment(1).center(), nullptr));
    tap(arrows->convertPointToView(arrows->frameOfSegment(0).center(), nullptr));
    // The second arrow was tapped first, hence 1 before 0.
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_EQ(arrows->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment) << "momentary";
}

TEST_F(ThemeBars, ThePageContainersSwitchShowsTheSelectedPicture) {
    int changes = 0;
    const auto control = Theme::documentPageContainerSegmentedControl([&](ui::Control&) { ++changes; });
    ASSERT_EQ(control->images().size(), 2u);
    ASSERT_EQ(control->selectedImages().size(), 2u);
    for (const auto& image : control->images()) {
        ASSERT_TRUE(image);
        EXPECT_EQ(image->renderingMode(), gfx::ImageRenderingMode::AlwaysOriginal);
    }
    EXPECT_GT(control->bounds().width(), 0);
    control->setSelectedSegmentIndex(1); // from code: the picture changes, nobody hears
    EXPECT_EQ(control->segmentedControl()->imageForSegment(1), control->selectedImages()[1]);
    EXPECT_EQ(changes, 0);
    window->addSubview(control);
    control->setFrame(Rect(10, 100, control->bounds().width(), control->bounds().height()));
    // The inner segmented control gets its frame in this pass; without it the segment frame read
    // below could be out of date.
    window->runLayoutPass();
    const auto& segments = *control->segmentedControl();
    // Segment 1 is selected at this point, so tapping segment 0 is a real change and sends exactly
    // one event.
    tap(segments.convertPointToView(segments.frameOfSegment(0).center(), nullptr));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_EQ(segments.imageForSegment(0), control->selectedImages()[0]);
}

TEST_F(ThemeBars, TitleViewsAreTitleViewsWithPageDots) {
    const auto view = Theme::navigationBarTitleViewWithTitle("Паспорт", gfx::Color::white());
    EXPECT_EQ(view->bounds().height(), 44);
    EXPECT_EQ(view->title(), "Паспорт");
    EXPECT_EQ(view->label()->font(), Theme::fontWithSize(18));
    // The plain title view is the same type as the one with dots, just with no pages set.
    EXPECT_EQ(view->numberOfPages(), 0);
    const auto dots = Theme::navigationBarPageControlTitleViewWithTitle("Паспорт", 16, gfx::Color::black());
    dots->setNumberOfPages(3);
    ASSERT_TRUE(dots->pageControl());
    EXPECT_FALSE(dots->pageControl()->isUserInteractionEnabled());
    EXPECT_EQ(dots->label()->font(), Theme::fontWithSize(16));
}

TEST_F(ThemeBars, TheAppearanceTintsTextInputMadeAfterIt) {
    auto holder = ui::View::create(Rect(0, 0, 320, 100));
    // A view without a tint of its own takes its parent's, so black here shows which fields got a
    // tint from the appearance and which merely inherit.
    holder->setTintColor(gfx::Color::black());
    // Made before setUpAppearance(), so it must keep the inherited black: the appearance reaches
    // only text input created afterwards.
    const auto before = ui::TextField::create(Rect(0, 0, 100, 30));
    holder->addSubview(before);
    Theme::setUpAppearance();
    const auto field = ui::TextField::create(Rect(0, 40, 100, 30));
    const auto text = ui::TextView::create(Rect(0, 70, 100, 30));
    holder->addSubview(field);
    holder->addSubview(text);
    // Blue wins over the holder's black although both views sit in the same parent as the earlier
    // field.
    EXPECT_EQ(field->tintColor(), Theme::blueTintColor());
    EXPECT_EQ(text->tintColor(), Theme::blueTintColor());
    EXPECT_EQ(before->tintColor(), gfx::Color::black());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
}

} // namespace
