/*
 * Checks a view that hands taps and drawing to blocks, and the scroll view helpers that keep a
 * field or caret visible above the keyboard. The tap test sends touches through a window. The
 * scroll tests mostly compute an offset from the view's frame, the insets and the keyboard height,
 * and compare it with hand-worked numbers. The last one goes the whole way, from finding the first
 * responder to moving the content.
 */
#include "foundation/ui/ScrollViewExtensions.h"
#include "foundation/ui/ZTView.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;
using ui::TouchPhase;

TEST(ZTViewTest, TapsReachTheBlockUnlessOnASubviewWhenIgnored) {
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    auto window = ui::Window::create(Rect(0, 0, 320, 568));
    auto view = ZTView::create(Rect(0, 0, 320, 300));
    auto child = ui::View::create(Rect(0, 0, 100, 100));
    view->addSubview(child);
    window->addSubview(view);
    std::vector<Point> taps;
    // Both touches land on one point 0.05 seconds apart. The caller moves the time on by a whole
    // second for each case, which keeps the taps apart.
    auto tap = [&](Point p, double at) {
        window->sendTouch(TouchPhase::Began, p, at);
        window->sendTouch(TouchPhase::Ended, p, at + 0.05);
    };
    // The child covers 0 to 100 both ways, so (50, 50) is on it and (200, 200) is on the view
    // alone. Only a tap on the child with ignore set goes unreported.
    const struct {
        bool ignore;
        Point at;
        std::size_t reported;
    } cases[] = {{false, {50, 50}, 1}, {true, {50, 50}, 0}, {true, {200, 200}, 1}};
    double t = 1;
    for (const auto& c : cases) {
        taps.clear();
        view->zt_setTap([&](ZTView&, Point p) { taps.push_back(p); }, c.ignore);
        tap(c.at, t += 1);
        EXPECT_EQ(taps.size(), c.reported) << c.ignore << " " << c.at.x;
        EXPECT_EQ(view->gestureRecognizers().size(), 1u) << "one recognizer, replaced";
    }
    // The view sits at the window's origin, so the reported point equals the one sent.
    EXPECT_EQ(taps.back(), (Point{200, 200}));
    // A null block takes the recognizer off the view instead of leaving one with nothing to call.
    view->zt_setTap(nullptr, false);
    EXPECT_TRUE(view->gestureRecognizers().empty());
    EXPECT_EQ(view->tapGestureRecognizer(), nullptr);

    int drawn = 0;
    view->setZt_drawRect([&](ZTView&, gfx::Context&, const Rect& rect) {
        EXPECT_EQ(rect, Rect(0, 0, 320, 300));
        ++drawn;
    });
    auto image = gfx::Image::create(320, 300, 1);
    gfx::Context context(*image);
    view->drawRect(context, view->bounds());
    EXPECT_EQ(drawn, 1);
    loop.resetForTesting();
}

TEST(ScrollViewExtensionsTest, InsetsBounceAndTheKeyboardRule) {
    auto scroll = ui::ScrollView::create(Rect(0, 0, 320, 504));
    scroll->setContentSize({640, 1000});
    // Four different values, so the check below shows that the indicator insets become a full copy
    // of the content insets, not just a new bottom.
    scroll->setScrollIndicatorInsets({1, 2, 3, 4});
    scroll->setContentInset({10, 0, 0, 0});
    scrolls::setBottomInset(*scroll, 216);
    EXPECT_EQ(scroll->contentInset(), (gfx::EdgeInsets{10, 0, 216, 0}));
    EXPECT_EQ(scroll->scrollIndicatorInsets(), scroll->contentInset());

    // The content is 640 wide in a view of 320, so offsets from 0 to 320 are in range. Both ends
    // count as resting; only going past them is a bounce.
    const struct {
        double x;
        bool left, right;
    } bounces[] = {{-5, true, false}, {0, false, false}, {320, false, false}, {330, false, true}};
    for (const auto& b : bounces) {
        scrolls::setContentOffsetX(*scroll, b.x);
        EXPECT_EQ(scrolls::isBouncingLeft(*scroll), b.left) << b.x;
        EXPECT_EQ(scrolls::isBouncingRight(*scroll), b.right) << b.x;
        EXPECT_EQ(scrolls::isBouncingX(*scroll), b.left || b.right) << b.x;
    }
    // Back to 0 because the offsets expected below all have x 0.
    scrolls::setContentOffsetX(*scroll, 0);
    scrolls::setContentHeight(*scroll, 1200);
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{640, 1200}));

    // Keyboard 216 high: 504 - 216 - 10 = 278 points of content stay visible.
    const struct {
        Rect field;
        double offsetBefore;
        bool onlyIfNotVisible;
        // Second case: the field ends at 500 + 44 = 544, giving 544 - 278 - 10 = 256. The first
        // would give 64 - 288 = -224 and is held at -10, the resting offset under a top inset of
        // 10. In the third, offset 50 shows content from 60 to 338, which already holds 100 to
        // 144; the fourth field ends at 644, so it moves to 356.
        double expected;
    } cases[] = {
        {Rect(0, 20, 320, 44), 0, false, -10},             // near the top: never above the start
        {Rect(0, 500, 320, 44), 0, false, 544 - 278 - 10}, // its bottom just above the keyboard
        {Rect(0, 100, 320, 44), 50, true, 50},             // already visible: unchanged
        {Rect(0, 600, 320, 44), 50, true, 644 - 278 - 10},
    };
    for (const auto& c : cases) {
        auto field = ui::View::create(c.field);
        scroll->addSubview(field);
        scrolls::setContentOffsetY(*scroll, c.offsetBefore);
        const Point offset =
            scrolls::scrollContentOffsetForViewAtBottomPosition(*scroll, *field, 216, c.onlyIfNotVisible);
        EXPECT_EQ(offset, (Point{0, c.expected})) << c.field.y();
        field->removeFromSuperview();
    }
    // The offset is still the 50 set for the last case, since the calls above only work out an
    // offset and do not scroll.
    const Rect visible = scrolls::getVisibleContentFrameWithKeyboardHeight(*scroll, 216);
    EXPECT_EQ(visible, Rect(0, 50 + 10, 320, 504 - 216 - 10)) << "the offset and the top inset move it down";
}

// A text view taller than what the keyboard leaves visible follows its caret.
TEST(ScrollViewExtensionsTest, ATallTextViewFollowsItsCaret) {
    auto scroll = ui::ScrollView::create(Rect(0, 0, 320, 504));
    scroll->setContentSize({320, 2000});
    scroll->setContentInset({10, 0, 0, 0});
    auto text = ui::TextView::create(Rect(0, 300, 320, 600));
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "line " + std::to_string(i) + "\n"; // ASCII: byte and UTF-16 offsets agree
    text->setText(lines);
    scroll->addSubview(text);
    const double visible = 504 - 216 - 10;

    // The view's top at 300 goes just under the inset of 10, so the offset is 290.
    text->setSelectedRange({0, 0}); // the caret in the first screenful: the top at the top
    EXPECT_EQ(scrolls::scrollContentOffsetForViewAtBottomPosition(*scroll, *text, 216, false),
              (Point{0, 300 - 10}));

    const std::size_t middle = lines.find("line 20");
    text->setSelectedRange({0, middle}); // the end of the selection counts
    const Rect caret = text->caretRectForPosition(middle);
    // Guards the case itself: a caret within the first 278 points would fall under the rule
    // checked above.
    ASSERT_GT(caret.maxY(), visible);
    // The caret is in the text view's coordinates, so the view's top of 300 is added to place it
    // in the content. Its bottom edge then meets the keyboard's top.
    EXPECT_EQ(scrolls::scrollContentOffsetForViewAtBottomPosition(*scroll, *text, 216, false),
              (Point{0, 300 + caret.maxY() - visible - 10}));

    // A caret below the view's bottom (scrolled inside it) stops at the view's bottom.
    text->setFrame(Rect(0, 300, 320, 300));
    EXPECT_EQ(scrolls::scrollContentOffsetForViewAtBottomPosition(*scroll, *text, 216, false),
              (Point{0, 600 - visible - 10}));
    // A plain view of the same size has no caret: its bottom just above the keyboard.
    auto plain = ui::View::create(Rect(0, 300, 320, 300));
    scroll->addSubview(plain);
    EXPECT_EQ(scrolls::scrollContentOffsetForViewAtBottomPosition(*scroll, *plain, 216, false),
              (Point{0, 600 - visible - 10}));
    EXPECT_FALSE(scrolls::caretRectAtSelectionEnd(*plain));
}

TEST(ScrollViewExtensionsTest, OnlyADirectSubviewCountsAsTheFirstResponder) {
    auto& loop = core::RunLoop::main();
    loop.resetForTesting();
    loop.bindToCurrentThread();
    auto window = ui::Window::create(Rect(0, 0, 320, 568));
    auto scroll = ui::ScrollView::create(Rect(0, 0, 320, 504));
    scroll->setContentSize({320, 1500});
    window->addSubview(scroll);
    auto first = ui::TextField::create(Rect(0, 100, 320, 44));
    auto second = ui::TextField::create(Rect(0, 900, 320, 44));
    auto box = ui::View::create(Rect(0, 1200, 320, 100));
    // Sits inside the box, one level below the scroll view's own subviews.
    auto deep = ui::TextField::create(Rect(0, 10, 320, 44));
    box->addSubview(deep);
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{first, second, box})
        scroll->addSubview(v);

    EXPECT_EQ(scrolls::firstResponder(*scroll), nullptr);
    scrolls::adjustScrollContentOffsetForFirstResponderWithKeyboardHeight(*scroll, 216);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "nobody is first: nothing moves";

    ASSERT_TRUE(deep->becomeFirstResponder());
    EXPECT_EQ(scrolls::firstResponder(*scroll), nullptr) << "deeper views are not searched";
    scrolls::adjustScrollContentOffsetForFirstResponderWithKeyboardHeight(*scroll, 216);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));

    // Takes over directly from the deeper field, which is not asked to resign first.
    ASSERT_TRUE(second->becomeFirstResponder());
    EXPECT_EQ(scrolls::firstResponder(*scroll), second);
    scrolls::adjustScrollContentOffsetForFirstResponderWithKeyboardHeight(*scroll, 216);
    // There is no top inset here, so 504 - 216 = 288 points stay visible. The field ends at 900 +
    // 44 = 944, and 944 - 288 = 656 puts that edge at the keyboard's top.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 944 - (504 - 216)}));
    loop.resetForTesting();
}

} // namespace
