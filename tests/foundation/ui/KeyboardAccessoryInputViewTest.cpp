/*
 * Checks the bar above the keyboard: which parts each way of creating it gives, how its arrows and
 * Done steer a form, and how wide it lies on a tablet. In the small form, a tap on an arrow calls
 * back into the form, which moves the focus; the field that gains it reports the start of editing,
 * and that sets the arrows for the new position. Taps are aimed at positions converted to window
 * coordinates, so layout and the run loop must settle before results are read.
 */
#include "foundation/ui/KeyboardAccessoryInputView.h"

#include "FieldTestSupport.h"
#include "foundation/ui/InputMaskTextField.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>

namespace {
namespace keyboard_accessory_input_view {

// A small editor: three fields that share one navigation bar, as the document editors do.
class Form : public std::enable_shared_from_this<Form> {
public:
    std::vector<std::shared_ptr<InputMaskTextField>> fields;
    // One bar serves all the fields, so its arrows have to be set again whenever the focus moves.
    std::shared_ptr<KeyboardAccessoryInputView> bar;
    int done{0};

    void build(ui::View& parent) {
        // The form owns the bar and the fields, and their callbacks lead back to the form. Weak
        // pointers keep that from becoming a cycle that never frees. The form must already be held
        // by a shared_ptr when build() runs: otherwise this pointer is empty and the callbacks do
        // nothing.
        std::weak_ptr<Form> weak = weak_from_this();
        bar = KeyboardAccessoryInputView::createWithNavigation(
            [weak](ui::SegmentedControl& sender) {
                // One callback serves both arrows; the segment chosen tells the direction, +1 for
                // next and -1 for the other.
                if (auto self = weak.lock())
                    self->move(
                        sender.selectedSegmentIndex() == KeyboardAccessoryInputView::kNextSegment ? 1 : -1);
            },
            [weak] {
                if (auto self = weak.lock()) {
                    ++self->done;
                    self->focused()->resignFirstResponder();
                }
            });
        for (int i = 0; i < 3; ++i) {
            // The rows touch without overlapping: 44 points high, at 40, 84 and 128.
            auto field = InputMaskTextField::create({0, 40.0 + 44 * i, 320, 44});
            field->setInputAccessoryView(bar);
            std::weak_ptr<Form> form = weak;
            // Tied to the start of editing and not to the arrows, so the arrows are also right
            // when a field gets the focus by a tap or from code.
            field->addAction(
                [form](ui::Control&) {
                    if (auto self = form.lock())
                        self->updateArrows();
                },
                ui::ControlEvent::EditingDidBegin);
            parent.addSubview(field);
            fields.push_back(std::move(field));
        }
    }
    // Asks the fields themselves instead of keeping a record, so it cannot fall out of step with
    // the real focus. Null means that none is being edited.
    std::shared_ptr<InputMaskTextField> focused() const {
        for (const auto& f : fields)
            if (f->isFirstResponder())
                return f;
        return nullptr;
    }
    int focusedIndex() const {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i]->isFirstResponder())
                return static_cast<int>(i);
        // Below every valid index, which the two callers below rely on in their sums.
        return -1;
    }
    // A step off either end is ignored, so there is no wrapping round. With nothing focused the
    // index is -1: a step of +1 reaches the first field, a step of -1 gives -2 and does nothing.
    // The next field takes the focus directly, without a resign first, and the walk test checks
    // that the keyboard band stays up meanwhile.
    void move(int step) {
        const int next = focusedIndex() + step;
        if (next >= 0 && next < static_cast<int>(fields.size()))
            fields[next]->becomeFirstResponder();
    }
    // With three fields, index 0 gives previous off and next on (1 < 3), and index 2 gives
    // previous on and next off, since 3 < 3 is false.
    void updateArrows() {
        const int at = focusedIndex();
        bar->setPreviousActionEnabled(at > 0);
        bar->setNextActionEnabled(at + 1 < static_cast<int>(fields.size()));
    }
};

class KeyboardAccessoryInputViewTest : public fieldtest::WindowTest {
protected:
    // Taps a segment of the bar's arrows where it stands in the window.
    void tapSegment(const KeyboardAccessoryInputView& bar, int segment) {
        // Frames may be out of date until layout has run, and the tap would then land beside the
        // segment.
        host.window()->layoutIfNeeded();
        const auto& arrows = bar.segmentedControl();
        // A null target view means window coordinates, which is what the host's tap takes.
        const gfx::Rect r = arrows->convertRectToView(arrows->frameOfSegment(segment), nullptr);
        host.tap({r.x() + r.width() / 2, r.y() + r.height() / 2});
        loop.runUntilIdle();
    }
};

TEST_F(KeyboardAccessoryInputViewTest, TheFormsOfTheBar) {
    const auto empty = KeyboardAccessoryInputView::create();
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_TRUE(empty->isTranslucent());

    int done = 0;
    const auto doneOnly = KeyboardAccessoryInputView::createWithDone([&] { ++done; });
    EXPECT_FALSE(doneOnly->segmentedControl());
    // Two items, of which the one at index 1 is Done; performing it below must reach the callback
    // given at creation.
    ASSERT_EQ(doneOnly->toolbar()->items().size(), 2u);
    EXPECT_EQ(doneOnly->frame(), gfx::Rect(0, 0, 320, ui::Toolbar::kHeight));
    EXPECT_EQ(doneOnly->toolbar()->frame(), gfx::Rect(0, 0, 320, ui::Toolbar::kHeight));
    doneOnly->setPreviousActionEnabled(true); // no arrows: only the flag
    EXPECT_TRUE(doneOnly->isPreviousActionEnabled());
    doneOnly->toolbar()->items()[1]->performAction();
    EXPECT_EQ(done, 1);

    // Empty callbacks will do here, because nothing in this part taps an arrow or Done.
    const auto navigation = KeyboardAccessoryInputView::createWithNavigation({}, {});
    const auto& arrows = navigation->segmentedControl();
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->numberOfSegments(), 2);
    EXPECT_TRUE(arrows->isMomentary());
    EXPECT_EQ(arrows->frame().width(), KeyboardAccessoryInputView::kArrowsWidth);
    EXPECT_EQ(navigation->toolbar()->frame(), gfx::Rect(0, 0, 320, ui::Toolbar::kHeight));
    EXPECT_EQ(navigation->toolbar()->items().size(), 4u);
    EXPECT_FALSE(navigation->isPreviousActionEnabled()); // the flags start off, the arrows on
    EXPECT_TRUE(arrows->isEnabledForSegment(0));
    // The flag is already off while the arrow is still on, so the setter has to pass the value to
    // the segment even when the flag does not change. A shortcut for equal values would leave the
    // arrow enabled.
    navigation->setNextActionEnabled(false);
    EXPECT_TRUE(arrows->isEnabledForSegment(0));
    EXPECT_FALSE(arrows->isEnabledForSegment(1));
    navigation->setPreviousActionEnabled(false);
    EXPECT_FALSE(arrows->isEnabledForSegment(0));
    // The setting reaches the toolbar inside the bar as well.
    navigation->setTranslucent(false);
    EXPECT_FALSE(navigation->toolbar()->isTranslucent());
}

TEST_F(KeyboardAccessoryInputViewTest, TheArrowsWalkAFormAndDoneEndsIt) {
    auto form = std::make_shared<Form>();
    form->build(*host.window());
    ASSERT_TRUE(form->fields[0]->becomeFirstResponder());
    loop.runUntilIdle();
    // The bar stands on top of the band, as wide as the window.
    ASSERT_EQ(form->bar->superview().get() != nullptr, true);
    const gfx::Rect barInWindow = form->bar->convertRectToView(form->bar->bounds(), nullptr);
    const gfx::Rect band = host.window()->keyboardBand().frame();
    EXPECT_EQ(barInWindow.y(), band.y());
    EXPECT_EQ(barInWindow.width(), 320);
    EXPECT_FALSE(form->bar->segmentedControl()->isEnabledForSegment(0)); // nothing before the first

    // Typed before the walk and read after it, to show that moving the focus away keeps a field's
    // text.
    host.typeText("Иванов");
    tapSegment(*form->bar, KeyboardAccessoryInputView::kNextSegment);
    EXPECT_EQ(form->focusedIndex(), 1);
    tapSegment(*form->bar, KeyboardAccessoryInputView::kNextSegment);
    EXPECT_EQ(form->focusedIndex(), 2);
    EXPECT_FALSE(form->bar->segmentedControl()->isEnabledForSegment(1)); // nothing after the last
    tapSegment(*form->bar, KeyboardAccessoryInputView::kNextSegment);    // disabled: stays
    EXPECT_EQ(form->focusedIndex(), 2);
    tapSegment(*form->bar, KeyboardAccessoryInputView::kPreviousSegment);
    EXPECT_EQ(form->focusedIndex(), 1);
    EXPECT_TRUE(host.window()->keyboardBand().isVisible()); // the band stayed through the walk
    EXPECT_EQ(form->fields[0]->text(), "Иванов");

    // Done is the last item of the toolbar. It is tapped at its centre on screen, so this also
    // proves that it can be reached there, not merely that its action works.
    const auto doneButton = form->bar->toolbar()->items().back()->view();
    const gfx::Rect doneFrame = doneButton->convertRectToView(doneButton->bounds(), nullptr);
    host.tap({doneFrame.x() + doneFrame.width() / 2, doneFrame.y() + doneFrame.height() / 2});
    loop.runUntilIdle();
    EXPECT_EQ(form->done, 1);
    // -1 means that no field has the focus: Done ended editing instead of passing it on.
    EXPECT_EQ(form->focusedIndex(), -1);
    loop.runUntilIdle();
    EXPECT_FALSE(host.window()->keyboardBand().isVisible());
}

// On the tablet turned on its side the band is as wide as the interface: either bar spans it, with
// Done at its right end, whether the bar came up before the turn or after it.
TEST(KeyboardAccessoryOnTheTablet, EitherBarSpansTheBandInEveryOrientation) {
    dvtest::HostHarness platform{{gfx::Idiom::Pad, "ru", false, 1}};
    auto screen = ui::make<ui::ViewController>();
    platform.showRoot(screen);
    const struct {
        const char* what;
        std::shared_ptr<KeyboardAccessoryInputView> bar;
    } bars[] = {
        {"Done alone", KeyboardAccessoryInputView::createWithDone([] {})},
        {"arrows and Done", KeyboardAccessoryInputView::createWithNavigation({}, {})},
    };
    // Each bar gets a field of its own, and both fields use the same place on the screen.
    for (const auto& [what, bar] : bars) {
        auto field = InputMaskTextField::create({20, 100, 300, 44});
        field->setInputAccessoryView(bar);
        screen->view()->addSubview(field);
        for (const bool turnFirst : {false, true}) {
            // Every round starts upright, whatever the round before left. If turnFirst is set, the
            // tablet is turned before the tap brings the bar up; otherwise the turn comes while
            // the bar is already showing.
            platform.setLandscape(false);
            if (turnFirst)
                platform.setLandscape(true);
            platform.user().tap(field);
            ASSERT_TRUE(field->isFirstResponder()) << what;
            // Needed for the round that has not turned yet; the other is on its side already. From
            // here on both must give the same measurements.
            platform.setLandscape(true);
            const gfx::Rect interface = platform.window()->interfaceBounds();
            // Makes sure that the turn took effect; otherwise the bar could match a width that
            // never changed.
            ASSERT_EQ(interface.width(), 1024) << what;
            EXPECT_EQ(bar->bounds().width(), interface.width()) << what;
            EXPECT_EQ(bar->toolbar()->frame(), gfx::Rect(0, 0, interface.width(), ui::Toolbar::kHeight))
                << what << (turnFirst ? ", up after the turn" : ", up before the turn");
            const auto done = bar->toolbar()->items().back()->view();
            // Converted to the bar's own coordinates so that the right edge can be held against
            // the bar's width: it must lie less than two edge margins from the end.
            const gfx::Rect doneInBar = done->convertRectToView(done->bounds(), bar.get());
            EXPECT_GT(doneInBar.maxX(), interface.width() - 2 * ui::Toolbar::kEdgeMargin) << what;
            // The bar has to go away fully, or the next round would find it still up and not test
            // its coming up again.
            field->resignFirstResponder();
            platform.settle();
        }
        // Clears the place for the next bar's field, which has the same frame, so that no field of
        // an earlier round stays under it.
        field->removeFromSuperview();
    }
}

} // namespace keyboard_accessory_input_view
} // namespace
