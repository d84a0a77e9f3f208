/*
 * Checks the view tree from geometry up to hit testing: frames, bounds and transforms, point
 * conversion, autoresizing, subview order, move hooks, layout, redraw requests and fitting. The
 * geometry, hit-test and fitting tests need no run loop, since their results are read straight
 * after the call. The tree tests share a fixture that binds the main run loop to the test's
 * thread, because layout and redraw requests are only carried out when the loop turns. Those tests
 * therefore follow one pattern: change the tree, check that nothing has happened yet where that
 * matters, run the loop until idle, then compare a log or a counter.
 */
#include "platform/ui/View.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;
using ui::View;

// The tolerance is for results that pass through a transform, where rounding would make an exact
// comparison fail.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(ViewGeometry, FrameBoundsAndCentreStayConsistent) {
    auto view = View::create(Rect(10, 20, 100, 50));
    EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));
    EXPECT_EQ(view->center(), (Point{60, 45}));
    // The frame follows from centre and size: 100 - 100/2 = 50 across and 100 - 50/2 = 75 down.
    view->setCenter({100, 100});
    EXPECT_EQ(view->frame(), Rect(50, 75, 100, 50));
    view->setBounds(Rect(0, 0, 40, 10)); // the centre stays
    EXPECT_EQ(view->frame(), Rect(80, 95, 40, 10));
    // Moving the anchor leaves the centre value at (100, 100) but changes which point of the view
    // sits there. With the anchor at the top left corner the frame jumps from (80, 95) to (100,
    // 100).
    view->setAnchorPoint({0, 0});
    EXPECT_EQ(view->frame(), Rect(100, 100, 40, 10));
    // Setting the frame works back to the centre through the anchor, so here the centre is the
    // frame's origin (1, 2) and not its middle (2.5, 4).
    view->setFrame(Rect(1, 2, 3, 4));
    EXPECT_EQ(view->center(), (Point{1, 2}));

    // With a transform the frame is the bounding box of the turned bounds.
    auto turned = View::create(Rect(0, 0, 100, 20));
    // The view turns about its centre (50, 10). Its 100x20 bounds then cover 20x100, so the frame
    // starts at 50 - 10 = 40 and 10 - 50 = -40, while the bounds stay as they were.
    turned->setTransform(AffineTransform::rotation(M_PI / 2));
    const Rect f = turned->frame();
    EXPECT_NEAR(f.x(), 40, 1e-9);
    EXPECT_NEAR(f.y(), -40, 1e-9);
    EXPECT_NEAR(f.width(), 20, 1e-9);
    EXPECT_NEAR(f.height(), 100, 1e-9);
    EXPECT_EQ(turned->bounds(), Rect(0, 0, 100, 20));
}

TEST(ViewGeometry, ConvertsPointsThroughBoundsOriginsAndTransforms) {
    auto root = View::create(Rect(0, 0, 320, 568));
    auto panel = View::create(Rect(20, 100, 200, 200));
    auto content = View::create(Rect(10, 10, 50, 50));
    root->addSubview(panel);
    panel->addSubview(content);
    panel->setBounds(Rect(0, 30, 200, 200)); // scrolled down by 30

    // A null view stands for the top of the tree. Across, 20 + 10 = 30; down, 100 + 10 - 30 = 80,
    // as the panel's bounds origin is subtracted on the way up.
    expectNear(content->convertPointToView({0, 0}, nullptr), {30, 80});
    // In the panel's own coordinates the scroll offset plays no part, so this is just the
    // content's origin.
    expectNear(content->convertPointToView({0, 0}, panel.get()), {10, 10});
    expectNear(root->convertPointToView({30, 80}, content.get()), {0, 0});
    expectNear(content->convertPointFromView({30, 80}, nullptr), {0, 0});
    EXPECT_EQ(content->convertRectToView(Rect(0, 0, 5, 5), nullptr), Rect(30, 80, 5, 5));

    // Doubling the panel about its centre doubles distances from that centre.
    panel->setTransform(AffineTransform::scale(2, 2));
    const Point centre = panel->center();
    const Point corner = content->convertPointToView({0, 0}, nullptr);
    // The panel's centre is (120, 200) and half its size is 100. The corner lies 90 left of and
    // 120 above that centre once the scroll of 30 is counted, and doubled that gives (-60, -40).
    expectNear(corner, {centre.x + 2 * (10 - 100), centre.y + 2 * (10 - 30 - 100)});
    expectNear(content->convertPointFromView(corner, nullptr), {0, 0});
    const Rect rect = content->convertRectToView(Rect(0, 0, 10, 10), nullptr);
    EXPECT_NEAR(rect.width(), 20, 1e-9);
}

TEST(ViewGeometry, AutoresizingFollowsTheSuperviewsSize) {
    // The parent gains 100 across and 30 down, and the flexible parts on each axis share the gain
    // in proportion to their old sizes. With flexible width and right margin, 60 and 20 share 100,
    // so the width gains 75 and becomes 135. With flexible height and top margin, 30 and 10 share
    // 30, giving 52.5 and 17.5. With nothing flexible, the left and top distances and the size
    // hold.
    const struct {
        unsigned mask;
        Rect expected; // the child (20, 10, 60, 30) after the parent grows from 100x50 to 200x80
    } cases[] = {
        {ui::AutoresizingNone, Rect(20, 10, 60, 30)},
        {ui::FlexibleWidth, Rect(20, 10, 160, 30)},
        {ui::FlexibleLeftMargin, Rect(120, 10, 60, 30)},
        {ui::FlexibleLeftMargin | ui::FlexibleRightMargin, Rect(70, 10, 60, 30)},
        {ui::FlexibleWidth | ui::FlexibleRightMargin, Rect(20, 10, 135, 30)},
        {ui::FlexibleHeight | ui::FlexibleTopMargin, Rect(20, 17.5, 60, 52.5)},
        {ui::FlexibleBottomMargin, Rect(20, 10, 60, 30)},
    };
    for (const auto& c : cases) {
        auto parent = View::create(Rect(0, 0, 100, 50));
        auto child = View::create(Rect(20, 10, 60, 30));
        child->setAutoresizingMask(c.mask);
        // The child has to be in the parent before the parent is resized, since it is the change
        // from the old size to the new one that moves it. Fresh views for each case keep one
        // resize from building on another.
        parent->addSubview(child);
        parent->setFrame(Rect(0, 0, 200, 80));
        const Rect f = child->frame();
        EXPECT_NEAR(f.x(), c.expected.x(), 1e-9) << c.mask;
        EXPECT_NEAR(f.y(), c.expected.y(), 1e-9) << c.mask;
        EXPECT_NEAR(f.width(), c.expected.width(), 1e-9) << c.mask;
        EXPECT_NEAR(f.height(), c.expected.height(), 1e-9) << c.mask;
    }
}

// Writes each hook call to a log shared by several views, so that one list shows the order across
// the tree. The log is held by reference and must outlive the view.
class RecordingView : public View {
public:
    RecordingView(std::string name, std::vector<std::string>& log)
        : View(Rect(0, 0, 10, 10)), m_name(std::move(name)), m_log(log) {}

protected:
    void willMoveToSuperview(View* newSuperview) override {
        // A null superview means the view is being taken out; the window hook below tells entering
        // from leaving in the same way.
        m_log.push_back(m_name + (newSuperview ? " will move" : " will leave"));
    }
    void didMoveToSuperview() override { m_log.push_back(m_name + " did move"); }
    void willMoveToWindow(ui::Window* window) override {
        m_log.push_back(m_name + (window ? " will enter window" : " will leave window"));
    }
    void didMoveToWindow() override { m_log.push_back(m_name + " did change window"); }
    void layoutSubviews() override { m_log.push_back(m_name + " layout"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class ViewTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The main loop outlives a single test, so it is reset on both sides of each one to keep
        // leftover work from reaching the next test.
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
    }
    void TearDown() override { loop.resetForTesting(); }
    core::RunLoop& loop = core::RunLoop::main();
    std::vector<std::string> log;
};

TEST_F(ViewTree, SubviewOrderOperations) {
    auto root = View::create();
    auto a = View::create(), b = View::create(), c = View::create();
    root->addSubview(a);
    root->addSubview(b);
    // Subviews are listed from back to front, so placing c below a puts it first: "cab".
    root->insertSubviewBelow(c, *a);
    auto order = [&] {
        std::string s;
        for (const auto& v : root->subviews())
            s += v == a ? "a" : v == b ? "b" : v == c ? "c" : "?";
        return s;
    };
    EXPECT_EQ(order(), "cab");
    root->bringSubviewToFront(*c);
    EXPECT_EQ(order(), "abc");
    root->sendSubviewToBack(*b);
    EXPECT_EQ(order(), "bac");
    // b is taken out of its old place before it is put in after c, so "bac" becomes "acb" and b is
    // not listed twice.
    root->insertSubviewAbove(b, *c); // moving within the same superview
    EXPECT_EQ(order(), "acb");
    a->addSubview(c); // a view has one superview
    EXPECT_EQ(order(), "ab");
    EXPECT_EQ(c->superview(), a);
    // The chain is root, a, c, so this would close a loop. The call leaves the tree as it is.
    c->addSubview(root); // an ancestor cannot become a subview
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_TRUE(c->isDescendantOf(*root));
    c->setTag(7);
    // The search goes below the direct subviews: c sits under a, two levels down from root.
    EXPECT_EQ(root->viewWithTag(7), c);
    c->removeFromSuperview();
    EXPECT_EQ(c->superview(), nullptr);
    EXPECT_TRUE(a->subviews().empty());
}

TEST_F(ViewTree, MoveHooksAndWindowLinks) {
    auto window = ui::Window::create(Rect(0, 0, 320, 568));
    auto parent = std::make_shared<RecordingView>("parent", log);
    auto child = std::make_shared<RecordingView>("child", log);
    parent->addSubview(child);
    log.clear();
    window->addSubview(parent);
    EXPECT_EQ(child->window(), window.get());
    // All the "will" hooks run before the first "did" hook, and parents come before children. The
    // child gets only window hooks, because its own superview does not change.
    EXPECT_EQ(log, (std::vector<std::string>{"parent will move", "parent will enter window",
                                             "child will enter window", "parent did move",
                                             "parent did change window", "child did change window"}));
    log.clear();
    parent->removeFromSuperview();
    EXPECT_EQ(child->window(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"parent will leave", "parent will leave window",
                                             "child will leave window", "parent did move",
                                             "parent did change window", "child did change window"}));
}

TEST_F(ViewTree, LayoutRunsOncePerTurnParentsFirst) {
    auto window = ui::Window::create(Rect(0, 0, 320, 568));
    auto parent = std::make_shared<RecordingView>("parent", log);
    auto child = std::make_shared<RecordingView>("child", log);
    parent->addSubview(child);
    window->addSubview(parent);
    log.clear();
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"parent layout", "child layout"}));

    log.clear();
    // Both requests merge into one layout on the next turn, and the parent is not laid out along
    // with the child.
    child->setNeedsLayout();
    child->setNeedsLayout();
    EXPECT_TRUE(log.empty()); // not inside the call
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"child layout"}));

    log.clear();
    // The child is missing from the expected log: laying out a parent does not by itself lay out
    // its subviews.
    parent->setFrame(Rect(0, 0, 50, 50)); // a new size lays the view out again
    parent->setCenter({100, 100});        // a move does not
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"parent layout"}));

    log.clear();
    loop.runUntilIdle();
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewTree, WindowAsksForARedrawOnlyAfterAChange) {
    auto window = ui::Window::create(Rect(0, 0, 320, 568));
    int redraws = 0;
    // The callback reports the frame as drawn at once, which completes the request before the next
    // change is made.
    window->onNeedsRedraw = [&] {
        ++redraws;
        window->didRedraw();
    };
    auto view = View::create(Rect(0, 0, 10, 10));
    window->addSubview(view);
    loop.runUntilIdle();
    EXPECT_EQ(redraws, 1);
    loop.runUntilIdle();
    EXPECT_EQ(redraws, 1);

    // The changes build on one another on a single view, so the alpha change is made while the
    // view is hidden and still counts. Removal has to come last, as the view no longer reaches the
    // window after it.
    const std::function<void()> changes[] = {
        [&] { view->setBackgroundColor(gfx::Color::rgb(1, 0, 0)); },
        [&] { view->setNeedsDisplay(); },
        [&] { view->setHidden(true); },
        [&] { view->setAlpha(0.5); },
        [&] {
            view->setCenter({50, 50});
        },
        [&] { view->removeFromSuperview(); },
    };
    for (const auto& change : changes) {
        change();
        change(); // the same change twice still redraws once
        loop.runUntilIdle();
    }
    EXPECT_EQ(redraws, 1 + 6);
    view->setAlpha(0.2); // no longer in the window
    loop.runUntilIdle();
    EXPECT_EQ(redraws, 7);
}

// Work the next frame does not show waits until it is drawn, and runs on a later turn: never inside
// the frame, never before it, once; asked for meanwhile, it waits for the frame after.
TEST_F(ViewTree, WorkAfterTheNextRedrawRunsOnceOnALaterTurn) {
    auto window = ui::Window::create(Rect(0, 0, 320, 568));
    std::vector<std::string> log;
    window->afterNextRedraw([&] {
        // This runs after the first frame, so the request made inside it has to wait for the
        // second one.
        log.push_back("first");
        window->afterNextRedraw([&] { log.push_back("after the second frame"); });
    });
    window->afterNextRedraw([&] { log.push_back("second"); });
    loop.runUntilIdle();
    EXPECT_TRUE(log.empty()) << "no frame drawn yet";

    window->didRedraw();
    EXPECT_TRUE(log.empty()) << "not within the frame";
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    // Turning the loop without a frame must not release the nested request. The second frame does,
    // and the third shows that it does not run again.
    loop.runUntilIdle();
    window->didRedraw();
    loop.runUntilIdle();
    window->didRedraw();
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "after the second frame"}));
}

TEST(ViewHitTest, SkipsHiddenTransparentAndNonInteractiveViews) {
    struct Case {
        const char* what;
        std::function<void(View&)> change;
        bool hitsChild;
    };
    // The two alpha cases bracket the cutoff: 0.005 is passed over, while 0.02 can still be hit.
    const Case cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"almost transparent", [](View& v) { v.setAlpha(0.005); }, false},
        {"faint but visible", [](View& v) { v.setAlpha(0.02); }, true},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        auto root = View::create(Rect(0, 0, 100, 100));
        auto child = View::create(Rect(10, 10, 30, 30));
        root->addSubview(child);
        c.change(*child);
        EXPECT_EQ(root->hitTest({20, 20}) == child, c.hitsChild) << c.what;
        // When the child is passed over, the point falls through to the view behind it instead of
        // giving null.
        EXPECT_EQ(root->hitTest({20, 20}), c.hitsChild ? child : root) << c.what;
    }
}

TEST(ViewHitTest, TopmostFirstAndNothingOutsideTheParent) {
    auto root = View::create(Rect(0, 0, 100, 100));
    auto parent = View::create(Rect(0, 0, 50, 50));
    auto below = View::create(Rect(0, 0, 40, 40));
    auto above = View::create(Rect(20, 20, 40, 40)); // reaches past the parent's bounds
    root->addSubview(parent);
    parent->addSubview(below);
    parent->addSubview(above);
    EXPECT_EQ(root->hitTest({10, 10}), below);
    // Both subviews contain (30, 30), and the one added last wins.
    EXPECT_EQ(root->hitTest({30, 30}), above);
    EXPECT_EQ(root->hitTest({55, 55}), root); // outside the parent: no touches for its subviews
    EXPECT_EQ(root->hitTest({150, 10}), nullptr);
    // A turned view is hit where it is drawn.
    auto bar = View::create(Rect(60, 45, 40, 10));
    root->addSubview(bar);
    bar->setTransform(AffineTransform::rotation(M_PI / 2));
    // The bar turns about (80, 50) and then covers 75 to 85 across and 30 to 70 down. So (80, 35)
    // hits it though it is outside the unturned bar, and (65, 50) misses it though it is inside.
    EXPECT_EQ(root->hitTest({80, 35}), bar);
    EXPECT_EQ(root->hitTest({65, 50}), root);
}

TEST(ViewFitting, SizeToFitKeepsTheOrigin) {
    class Fixed : public View {
    public:
        using View::View;
        // The offered size is ignored, so the result can only come from this override.
        gfx::Size sizeThatFits(gfx::Size) const override { return {42, 17}; }
    };
    auto view = ui::make<Fixed>(Rect(5, 6, 1, 1));
    // The origin is held and not the centre, which moves from (5.5, 6.5) to (27 - 1, 14.5) as the
    // view grows.
    view->sizeToFit();
    EXPECT_EQ(view->frame(), Rect(5, 6, 42, 17));
    auto plain = View::create(Rect(1, 2, 3, 4));
    // A plain view gives its current size as the fitting one, so nothing changes.
    plain->sizeToFit();
    EXPECT_EQ(plain->frame(), Rect(1, 2, 3, 4));
}

} // namespace
