/*
 * Tests four small controls: a button that stays pressed in, a title view with page dots, a
 * segmented control made of pictures, and an array-backed collection data source. The button and
 * segmented tests put the control in a window and drive it with touches, while the other two call
 * their objects directly. The fixture takes over the main run loop with a manual clock before it
 * makes the window, and gives the loop back afterwards. Pictures are compared as shared pointers,
 * so a match means the very same image object, not equal pixels.
 */
#include "foundation/ui/PageControlTitleView.h"
#include "foundation/ui/PressInButton.h"
#include "foundation/ui/ZTCollectionViewArrayDataSource.h"
#include "foundation/ui/ZTSegmentedImageControl.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::Rect;
using ui::TouchPhase;

std::shared_ptr<const gfx::Image> solid(double grey, double width) {
    return gfx::Image::solid(gfx::Color::white(grey), {width, 20}, 2);
}

class FoundationControls : public ::testing::Test {
protected:
    // The loop is reset, bound to this thread and switched to the manual clock before the window
    // exists, so nothing in the test runs on real time.
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        window = ui::Window::create(Rect(0, 0, 320, 568));
    }
    // The main run loop outlives the fixture, so pending work and the manual clock must not leak
    // into the next test.
    void TearDown() override {
        loop.resetForTesting();
        loop.useSteadyClock();
    }
    // Takes window coordinates. Began and Ended go to the same point, then the loop runs so that
    // work the touch has queued is done before the caller checks anything.
    void tap(gfx::Point p) {
        window->sendTouch(TouchPhase::Began, p, loop.now());
        window->sendTouch(TouchPhase::Ended, p, loop.now());
        loop.runFor(1);
    }
    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
};

TEST_F(FoundationControls, PressInButtonFlipsOnEveryTapAndShowsItsLooksOnlyAtAChange) {
    auto button = PressInButton::create(Rect(10, 10, 60, 40));
    window->addSubview(button);
    const auto offImage = solid(0.2, 30), onImage = solid(0.8, 30), onPressed = solid(0.9, 30);
    button->setOffNormalImage(offImage);
    button->setOnNormalImage(onImage);
    button->setOnHighlightedImage(onPressed);
    button->setOnTitleColor(gfx::Color::white());
    button->setOffTitleColor(gfx::Color::black());
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), nullptr) << "stored only";
    // Setting the state applies the stored looks even though no tap has come yet; before this call
    // the button had no background at all.
    button->setPressedIn(false);
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), offImage);

    // The point is in window coordinates and lies inside the button, which spans 10 to 70 across
    // and 10 to 50 down.
    tap({30, 30});
    EXPECT_TRUE(button->isPressedIn());
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), onImage);
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Highlighted), onPressed);
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), gfx::Color::white());

    const auto newer = solid(0.5, 30);
    button->setOnNormalImage(newer); // not shown until the next change of state
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), onImage);
    // Two taps go from on to off and back to on. The second change reads the stored picture again,
    // which is when the newer one appears.
    tap({30, 30});
    tap({30, 30});
    EXPECT_TRUE(button->isPressedIn());
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), newer);
}

TEST_F(FoundationControls, TitleViewDotsComeAndGoAndSizeToTheWiderOfTitleAndDots) {
    auto label = ui::Label::create(Rect(0, 0, 200, 30));
    label->setFont(gfx::Font::boldSystemFont(17));
    auto title = PageControlTitleView::initWithLabel(label);
    EXPECT_EQ(title->bounds(), Rect(0, 0, 200, 30));
    // Zero pages means there is no page control at all, not a hidden one, so callers must check
    // the pointer.
    title->setNumberOfPages(0);
    EXPECT_EQ(title->pageControl(), nullptr);
    EXPECT_EQ(title->numberOfPages(), 0);
    title->setNumberOfPages(3);
    ASSERT_TRUE(title->pageControl());
    EXPECT_FALSE(title->pageControl()->isUserInteractionEnabled());
    EXPECT_EQ(title->pageControl()->superview(), title);

    // The width that three dots need is the lower bound for the title view: the long title exceeds
    // it, the single letter does not.
    const double dots = ui::PageControl::sizeForNumberOfPages(3).width;
    const struct {
        std::string text;
        bool dotsWider;
    } cases[] = {{"Паспорт гражданина Российской Федерации", false}, {"А", true}};
    for (const auto& c : cases) {
        title->setTitle(c.text);
        // The offered width of 0 does not limit the result, while the offered height of 44 comes
        // back unchanged.
        const gfx::Size fit = title->sizeThatFits({0, 44});
        EXPECT_EQ(fit.height, 44);
        if (c.dotsWider)
            EXPECT_EQ(fit.width, dots);
        else
            EXPECT_EQ(fit.width, label->sizeThatFits({0, 44}).width);
    }

    // Laid out: dots at the bottom, the title just above them.
    title->setFrame(Rect(0, 0, 200, 44));
    title->layoutIfNeeded();
    const Rect dotsFrame = title->pageControl()->frame();
    EXPECT_EQ(dotsFrame.maxY(), 44);
    EXPECT_EQ(dotsFrame.height(), 22);
    // The dots fill y 22 to 44. The label's frame reaches below 22 by the depth of the font's
    // descender, so the baseline, not the frame, rests on the dots. One point of tolerance allows
    // for rounding.
    EXPECT_NEAR(label->frame().maxY(), dotsFrame.y() + std::abs(label->font()->descender()), 1.0);
    title->setNumberOfPages(0);
    title->layoutIfNeeded();
    // With the dots gone the label takes the full size of the view again, moved up by one point.
    EXPECT_EQ(label->frame(), Rect(0, -1, 200, 44));
}

TEST_F(FoundationControls, SegmentedImagesSwapForTheSelectionAndOnlyTheUserSendsAnEvent) {
    auto control = ZTSegmentedImageControl::create();
    window->addSubview(control);
    const auto a = solid(0.1, 40), b = solid(0.2, 50), c = solid(0.3, 60);
    const auto aOn = solid(0.6, 40), bOn = solid(0.7, 50);
    // Three pictures but only two selected ones: the lists may differ in length. The widths 40 +
    // 50 + 60 give the 150 checked next.
    control->setImages({a, b, c}, {aOn, bOn});
    EXPECT_EQ(control->bounds().width(), 150) << "segments as wide as their pictures";
    int changes = 0;
    control->addAction([&](ui::Control&) { ++changes; }, ui::ControlEvent::ValueChanged);
    const auto& segments = *control->segmentedControl();

    control->setSelectedSegmentIndex(1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(segments.imageForSegment(1), bOn);
    EXPECT_EQ(segments.imageForSegment(0), a);
    control->setSelectedSegmentIndex(2); // no selected picture for the third: it keeps its own
    EXPECT_EQ(segments.imageForSegment(2), c);
    EXPECT_EQ(segments.imageForSegment(1), b);

    // The segments need their frames before a touch can find them. After this pass x = 20 falls in
    // the first segment, which is 40 wide.
    window->runLayoutPass();
    tap({20, 10});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_EQ(segments.imageForSegment(0), aOn);
    EXPECT_EQ(segments.widthForSegment(0), 40);
}

// Gives the configure block a field to write, which the test then reads back.
class Cell : public ui::CollectionViewCell {
public:
    std::string text;

protected:
    using CollectionViewCell::CollectionViewCell;
};

TEST_F(FoundationControls, ArrayDataSourceReadsItsItemsOrAsksTheBlockEachTime) {
    auto grid = ui::CollectionView::create(Rect(0, 0, 320, 400));
    // The factory makes a Cell for this identifier, which is what makes the static_cast in the
    // configure block valid.
    grid->registerCell("cell", [] { return ui::make<Cell>(); });
    auto configure = [](ui::CollectionViewCell& cell, const std::any& item) {
        static_cast<Cell&>(cell).text = std::any_cast<std::string>(item);
    };
    auto none = ZTCollectionViewArrayDataSource::initWithCellReuseIdentifier("cell", configure);
    EXPECT_EQ(none->numberOfItems(*grid, 0), 0);

    std::vector<std::string> names{"паспорт"};
    // The block captures names by reference and runs at each request, so the entry pushed after
    // this call is still counted. The vector must outlive the data source's use of it.
    auto live = ZTCollectionViewArrayDataSource::initWithItemsBlock(
        [&] { return ZTCollectionViewArrayDataSource::Items(names.begin(), names.end()); }, "cell",
        configure);
    names.push_back("права");
    EXPECT_EQ(live->numberOfItems(*grid, 0), 2);
    EXPECT_EQ(live->numberOfItems(*grid, 5), 2) << "every section reads the same items";
    // Section 3, item 1: the section is ignored and the second name is used.
    auto cell = std::static_pointer_cast<Cell>(live->cellForItem(*grid, {3, 1}));
    EXPECT_EQ(cell->text, "права");
    // Item 7 is past the two names, and the answer is an empty value instead of an exception.
    EXPECT_FALSE(live->itemAtIndexPath({0, 7}).has_value());

    // The item is wrapped in std::string because any_cast needs the exact type; a bare literal
    // would be held as a char pointer and the cast would throw.
    auto fixed = ZTCollectionViewArrayDataSource::initWithItems({std::string("снилс")}, "cell", configure);
    EXPECT_EQ(std::any_cast<std::string>(fixed->itemAtIndexPath({0, 0})), "снилс");
}

} // namespace
