/*
 * Checks the helpers that move, size and empty views, run change blocks, catch taps on a covering
 * view and place or fill labels. Frame tests build a view with known numbers, call one helper and
 * compare the resulting frame. Block tests write to a log, so the order of calls is checked along
 * with the fact of them. The tap tests share a fixture that stacks three siblings in a window and
 * sends touches with a growing time. Label tests take their expected values from the font's own
 * metrics, so they hold no fixed pixel heights.
 */
#include "foundation/ui/ViewExtensions.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using gfx::Rect;

TEST(ViewExtensions, FrameSettersReplaceOnlyWhatTheyName) {
    struct Case {
        const char* what;
        std::function<void(ui::View&)> set;
        // Setters keep the size and move the origin, apart from those that name a size. With width
        // 30, centre x 100 gives x = 100 - 30 / 2 = 85, and end x 100 gives x = 100 - 30 = 70.
        // With height 40, the same calls on y give 80 and 60.
        Rect expected; // from (10, 20, 30, 40)
    };
    const Case cases[] = {
        {"x", [](ui::View& v) { views::setX(v, 5); }, Rect(5, 20, 30, 40)},
        {"y", [](ui::View& v) { views::setY(v, 7); }, Rect(10, 7, 30, 40)},
        {"width", [](ui::View& v) { views::setWidth(v, 50); }, Rect(10, 20, 50, 40)},
        {"height", [](ui::View& v) { views::setHeight(v, 60); }, Rect(10, 20, 30, 60)},
        {"size",
         [](ui::View& v) {
             views::setSize(v, {1, 2});
         },
         Rect(10, 20, 1, 2)},
        {"centerX", [](ui::View& v) { views::setCenterX(v, 100); }, Rect(85, 20, 30, 40)},
        {"centerY", [](ui::View& v) { views::setCenterY(v, 100); }, Rect(10, 80, 30, 40)},
        {"endX", [](ui::View& v) { views::setEndX(v, 100); }, Rect(70, 20, 30, 40)},
        {"endY", [](ui::View& v) { views::setEndY(v, 100); }, Rect(10, 60, 30, 40)},
    };
    // Each case gets a fresh view, so one setter's result can't feed the next. Comparing the whole
    // frame also catches a setter that disturbs a coordinate it does not name.
    for (const auto& c : cases) {
        auto view = ui::View::create(Rect(10, 20, 30, 40));
        c.set(*view);
        EXPECT_EQ(view->frame(), c.expected) << c.what;
    }
    auto view = ui::View::create(Rect(10, 20, 30, 40));
    EXPECT_EQ(views::x(*view), 10);
    EXPECT_EQ(views::y(*view), 20);
    EXPECT_EQ(views::endX(*view), 40);
    EXPECT_EQ(views::endY(*view), 60);
    EXPECT_EQ(views::centerX(*view), 25);
    EXPECT_EQ(views::centerY(*view), 40);
    EXPECT_EQ(views::size(*view), (gfx::Size{30, 40}));
}

TEST(ViewExtensions, FittingInOneDirection) {
    const gfx::Font font("HelveticaNeue", 15);
    auto label = ui::Label::create(Rect(5, 5, 80, 10));
    label->setFont(font);
    // Zero lifts the limit on lines. With a limit of one, the text could not wrap at width 80 and
    // the height check below would fail.
    label->setNumberOfLines(0);
    label->setText("Отделом внутренних дел района Хамовники города Москвы");
    views::heightToFit(*label);
    EXPECT_EQ(views::width(*label), 80);
    EXPECT_EQ(views::x(*label), 5);
    EXPECT_GE(views::height(*label), 3 * font.lineHeight() - 1e-6); // wrapped into several lines
    // The height must be a whole number of lines, with no padding added by the fit.
    EXPECT_NEAR(std::fmod(views::height(*label), font.lineHeight()), 0, 1e-6);

    // Limited to one line, the same text needs more than the 80 points it was wrapped into, so the
    // width has to grow.
    label->setNumberOfLines(1);
    views::widthToFit(*label);
    EXPECT_GT(views::width(*label), 80);
    EXPECT_GE(views::height(*label), 3 * font.lineHeight() - 1e-6); // the height stays
}

TEST(ViewExtensions, RemoveAllSubviewsWhileTheListChanges) {
    auto parent = ui::View::create();
    // A parent without children is a valid input and stays empty.
    views::removeAllSubviews(*parent);
    EXPECT_TRUE(parent->subviews().empty());
    // These references keep the children alive after the parent lets go of them, so their
    // superview can still be read at the end.
    std::vector<std::shared_ptr<ui::View>> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(ui::View::create());
        parent->addSubview(children.back());
    }
    views::removeAllSubviews(*parent);
    EXPECT_TRUE(parent->subviews().empty());
    for (const auto& child : children)
        EXPECT_EQ(child->superview(), nullptr);
}

TEST(ViewExtensions, BlockRunsAnimatedOrAtOnce) {
    std::vector<std::string> log;
    const views::ChangeBlock change = [&] { log.push_back("change"); };
    const views::CompletionBlock completion = [&](bool finished) {
        log.push_back(finished ? "done" : "cut");
    };
    const views::AnimationBlock animation = [&](const views::ChangeBlock& c,
                                                const views::CompletionBlock& k) {
        log.push_back("animate");
        c();
        k(false);
    };
    views::block(change, completion, true, animation);
    EXPECT_EQ(log, (std::vector<std::string>{"animate", "change", "cut"}));
    log.clear();
    views::block(change, completion, false, animation);
    EXPECT_EQ(log, (std::vector<std::string>{"change", "done"}));
    log.clear();
    // A null change is skipped, yet the completion still runs and gets true.
    views::block(nullptr, completion, false, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
    log.clear();
    views::block(change, completion, true, nullptr); // no animation given: at once, not a crash
    EXPECT_EQ(log, (std::vector<std::string>{"change", "done"}));
}

class TapThrough : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().resetForTesting();
        core::RunLoop::main().bindToCurrentThread();
        window = ui::Window::create(Rect(0, 0, 320, 568));
        form = ui::View::create(Rect(0, 0, 320, 300));
        field = ui::View::create(Rect(0, 100, 320, 44));
        // The strip covers y 80 to 180, the field 100 to 144 and the form 0 to 300. A tap at y 120
        // lies in all three, while one at 170 misses the field.
        strip = ui::View::create(Rect(0, 80, 320, 100));
        window->addSubview(form);
        window->addSubview(field);
        window->addSubview(strip); // on top of both
    }
    void TearDown() override { core::RunLoop::main().resetForTesting(); }
    // Sends a press and a release 0.05 s apart at one point, then moves the clock on by a second
    // so that successive taps stay separate.
    void tap(gfx::Point p) {
        window->sendTouch(ui::TouchPhase::Began, p, time);
        window->sendTouch(ui::TouchPhase::Ended, p, time + 0.05);
        time += 1;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> form, field, strip;
    double time = 10;
};

TEST_F(TapThrough, ReportsTheFirstSiblingUnderTheTapOnce) {
    // Views are compared by identity. The fixture holds them, so the raw pointers stay valid even
    // after the form leaves the window.
    std::vector<std::pair<ui::View*, ui::View*>> calls;
    views::setTapThroughBlock(
        *strip, [&](ui::View& tapped, ui::View& found) { calls.emplace_back(&tapped, &found); });
    tap({50, 120}); // inside the form and the field: the form comes first in subview order
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, strip.get());
    EXPECT_EQ(calls[0].second, form.get());

    // With the form gone, the field is the next sibling under the same point. The tap at 170 finds
    // none and must not call the block, so two more taps add one call.
    form->removeFromSuperview();
    tap({50, 120});
    tap({50, 170}); // no sibling there
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].second, field.get());

    // Setting the block again replaces it: one call per tap, by the new block.
    int replaced = 0;
    views::setTapThroughBlock(*strip, [&](ui::View&, ui::View&) { ++replaced; });
    tap({50, 120});
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(calls.size(), 2u);
    // The second block must reuse or replace the first recognizer; two of them would answer one
    // tap twice.
    EXPECT_EQ(strip->gestureRecognizers().size(), 1u);
    EXPECT_TRUE(views::tapThroughBlock(*strip));
    EXPECT_FALSE(views::tapThroughBlock(*field));
}

TEST(LabelExtensions, BaselinesFollowTheFontMetrics) {
    const gfx::Font big("HelveticaNeue-Bold", 24), small("TimesNewRomanPSMT", 11);
    auto label = ui::Label::create(Rect(0, 0, 100, 20));
    label->setFont(small);
    labels::setTopBaseLineY(*label, 50);
    EXPECT_NEAR(labels::topBaseLineY(*label), 50, 1e-9);
    // The top baseline lies one ascender below the label's top, so asking for 50 puts y at 50
    // minus the ascender.
    EXPECT_NEAR(views::y(*label), 50 - small.ascender(), 1e-9);
    EXPECT_EQ(views::height(*label), 20);

    auto other = ui::Label::create(Rect(0, 100, 200, big.lineHeight()));
    other->setFont(big);
    // One line's height makes the label's bottom the bottom of its text, which the baseline sum
    // below relies on.
    label->setFrame(Rect(120, 0, 100, small.lineHeight()));
    labels::alignBaselineWith(*label, *other);
    // The bottom baseline is the end of the frame plus the descender, which counts as a negative
    // offset. Rounding down moves the label by less than a point, hence the tolerance of 1 below.
    const double expectedEnd = std::floor(views::endY(*other) + big.descender() - small.descender());
    EXPECT_EQ(views::endY(*label), expectedEnd);
    // Both bottom baselines within a point of each other.
    EXPECT_NEAR(views::endY(*label) + small.descender(), views::endY(*other) + big.descender(), 1);

    // A view without a font has no baseline to align to, so the label must not move.
    const Rect before = label->frame();
    labels::alignBaselineWith(*label, *ui::View::create(Rect(0, 300, 10, 10))); // no font
    EXPECT_EQ(label->frame(), before);
}

TEST(LabelExtensions, AttributedTextWithLineSpacing) {
    auto label = ui::Label::create();
    labels::setAttributedText(*label, std::string("Нет сканов\nдобавьте фото"), 4,
                              gfx::TextAlignment::Center);
    const auto runs = label->attributedText().runs();
    // A single run over the whole length means that the style also covers the text after the line
    // break.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].range.length, label->attributedText().length());
    EXPECT_EQ(runs[0].attributes.paragraphStyle,
              (gfx::ParagraphStyle{gfx::TextAlignment::Center, 4, gfx::LineBreakMode::TruncateTail}));
    label->setNumberOfLines(0);
    const auto font = *label->font();
    // Width 300 leaves each part on its own line, so two lines have one gap between them: the
    // spacing of 4 counts once and is not added after the last line.
    EXPECT_NEAR(label->sizeThatFits({300, 0}).height, 2 * font.lineHeight() + 4, 1e-6);

    // On the first pass the label still holds the two lines from above, so this also checks that
    // old text and its runs are dropped.
    for (const auto& empty : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        labels::setAttributedText(*label, empty, 4, gfx::TextAlignment::Center);
        EXPECT_EQ(label->text(), "");
        EXPECT_TRUE(label->attributedText().runs().empty());
    }
}

} // namespace
