/*
 * Checks how EditorLayout stacks titled blocks of controls, which control the keyboard moves to
 * next, and how EditDocumentView sizes its scrolled content around such a form. The placement
 * tests set blocks, build the layout into a host view, update it with a delegate and then read the
 * frames, separators or return keys off the controls. Heights and refusals come from fake
 * delegates, so the expected numbers follow from 35 points above each block and 44 per control
 * unless a test sets another height. The tests of walking and lookup stop before the update, as
 * they need no placement.
 */
#include "editing/EditorLayout.h"

#include "editing/EditDocumentView.h"
#include "foundation/ui/EditTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/SettingsButton.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using ViewPointer = std::shared_ptr<ui::View>;

// Answers the heights it was given (44 otherwise) and refuses the controls it was told to.
class FakeLayoutDelegate : public EditorLayoutDelegate {
public:
    // Keyed by address alone: the delegate keeps no control alive, so a test must hold each one it
    // names here or in refused.
    std::map<const ui::View*, double> heights;
    std::set<const ui::View*> refused;
    double editorLayout(const EditorLayout&, const EditorBlock&, const ViewPointer& control,
                        double) override {
        const auto found = heights.find(control.get());
        return found == heights.end() ? 44 : found->second;
    }
    bool editorLayoutEditControlShouldBecomeFirstResponder(const EditorLayout&, const EditorBlock&,
                                                           const ViewPointer& control) override {
        return !refused.contains(control.get());
    }
};

std::shared_ptr<EditTextField> field() {
    return EditTextField::create();
}

struct Form {
    std::shared_ptr<ui::View> host = ui::View::create({0, 0, 320, 2000});
    EditorLayout layout;
    std::vector<std::vector<ViewPointer>> controls;

    // Titles are numbered from "Block 0" in order. The blocks are only set here; a test that needs
    // frames has to call buildLayoutWithView and then updateLayoutWithDelegate itself.
    explicit Form(const std::vector<std::vector<ViewPointer>>& blocks) : controls(blocks) {
        EditorLayout::Blocks made;
        int n = 0;
        for (const auto& block : blocks)
            made.push_back(EditorBlock::initWithTitle("Block " + std::to_string(n++), block));
        layout.setEditorBlocks(std::move(made));
    }
};

TEST(EditorLayoutTest, PlacesBlocksThirtyFivePointsApartWithTheirTitlesAbove) {
    const auto a = field(), b = field(), c = field(), d = field();
    const auto button = SettingsButton::create();
    Form form({{a, b}, {button, c}, {d}});
    FakeLayoutDelegate delegate;
    // The one taller control shows that what follows moves with it: c runs from 202 to 290, so d
    // starts 35 lower at 325 and ends at 369, the value the update returns.
    delegate.heights[c.get()] = 88;
    form.layout.buildLayoutWithView(*form.host, delegate);
    const double bottom = form.layout.updateLayoutWithDelegate(delegate);

    const struct {
        // The variables point to derived types, so each reference binds to a converted temporary.
        // Brace initialisation of the aggregate keeps those temporaries alive as long as the
        // array; passing them through a constructor would leave the references dangling.
        const ViewPointer& control;
        double y;
        double height;
    } expected[] = {
        {a, 35, 44}, {b, 79, 44}, {button, 123 + 35, 44}, {c, 202, 88}, {d, 290 + 35, 44},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.y);
        EXPECT_DOUBLE_EQ(e.control->frame().y(), e.y);
        EXPECT_DOUBLE_EQ(e.control->frame().height(), e.height);
        EXPECT_DOUBLE_EQ(e.control->frame().x(), 0);
        EXPECT_DOUBLE_EQ(e.control->frame().width(), 320);
    }
    EXPECT_DOUBLE_EQ(bottom, 369);
    // Each title sits 2 points above its block's first control, 18 points in.
    for (const auto& block : form.layout.editorBlocks()) {
        const auto& title = block->titleLabel();
        ASSERT_TRUE(title);
        EXPECT_DOUBLE_EQ(title->frame().x(), 18);
        // With the first control at 35 the title ends at 33; in the second block, 158 gives 156.
        EXPECT_DOUBLE_EQ(title->frame().maxY() + 2, block->editControls().front()->frame().y());
        EXPECT_GT(title->frame().height(), 0);
    }
}

TEST(EditorLayoutTest, TheFirstControlStartsAtThirtyFiveWhateverTheTitle) {
    // An empty, a one-line and a two-line title: the 35 points are a fixed distance, not the
    // title's height plus a margin.
    for (const char* title : {"", "Паспорт", "Две\nстроки"}) {
        SCOPED_TRACE(title);
        const auto a = field();
        EditorLayout layout;
        layout.setEditorBlocks({EditorBlock::initWithTitle(title, {a})});
        auto host = ui::View::create({0, 0, 320, 500});
        FakeLayoutDelegate delegate;
        layout.buildLayoutWithView(*host, delegate);
        layout.updateLayoutWithDelegate(delegate);
        EXPECT_DOUBLE_EQ(a->frame().y(), 35);
    }
}

TEST(EditorLayoutTest, ABlockReadsAsOneGroup) {
    const auto a = field(), b = field(), c = field();
    Form form({{a, b, c}});
    // Flags left over from another form do not survive a placement.
    a->setTopSeparatorHidden(true);
    c->setBottomSeparatorHidden(true);
    FakeLayoutDelegate delegate;
    form.layout.buildLayoutWithView(*form.host, delegate);
    form.layout.updateLayoutWithDelegate(delegate);
    // The line between two neighbours is drawn once, by the bottom separator of the upper one.
    // Three fields therefore show four lines: the top of a and the bottom of each.
    EXPECT_FALSE(a->topSeparatorHidden());
    EXPECT_TRUE(b->topSeparatorHidden());
    EXPECT_TRUE(c->topSeparatorHidden());
    for (const auto& f : {a, b, c})
        EXPECT_FALSE(f->bottomSeparatorHidden());
}

TEST(EditorLayoutTest, WalksTheControlsAcrossBlocksSkippingRefusedOnes) {
    const ViewPointer name = field(), scans = SettingsButton::create(), photo = field(), last = field(),
                      first = field(), lonely = field(), notes = field();
    // The walk follows the order in the blocks, not the variables' names: last stands before first
    // in the third block.
    Form form({{name}, {scans}, {photo, last, first}, {lonely}, {notes}});
    FakeLayoutDelegate delegate;
    delegate.refused = {scans.get(), photo.get(), lonely.get()};
    form.layout.buildLayoutWithView(*form.host, delegate);
    const auto stranger = field();

    const struct {
        const char* what;
        ViewPointer from;
        ViewPointer next;
        ViewPointer previous;
    } cases[] = {
        {"over the scans row and the photo", name, last, nullptr},
        {"inside a block", last, first, name},
        {"over a refused block", first, notes, last},
        {"a refused control still has neighbours", photo, last, name},
        {"the end", notes, nullptr, first},
        {"a control of no block", stranger, nullptr, nullptr},
        {"none", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // From name the walk passes scans and photo and stops at last; back from notes it passes
        // lonely and stops at first. Nothing wraps round: past either end the answer is null, as
        // it is for a control outside the blocks.
        EXPECT_EQ(form.layout.nextResponderAfter(c.from.get(), delegate), c.next);
        EXPECT_EQ(form.layout.previousResponderBefore(c.from.get(), delegate), c.previous);
    }
}

TEST(EditorLayoutTest, DoneSitsOnTheBottomResponderAndNextOnEveryOtherField) {
    const struct {
        const char* what;
        bool lastRefused;
    } cases[] = {{"the last control", false}, {"the last accepted control", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = field(), b = field(), tail = field();
        Form form({{a}, {b, tail}});
        FakeLayoutDelegate delegate;
        if (c.lastRefused)
            delegate.refused = {tail.get()};
        form.layout.buildLayoutWithView(*form.host, delegate);
        form.layout.updateLayoutWithDelegate(delegate);
        // With tail refused, b becomes the last stop and takes Done, while tail gets Next although
        // it is the lowest field.
        const auto bottom = c.lastRefused ? b : tail;
        EXPECT_EQ(form.layout.bottomResponderWithDelegate(delegate), bottom);
        EXPECT_EQ(bottom->traits().returnKeyType, ui::ReturnKeyType::Done);
        EXPECT_EQ(a->traits().returnKeyType, ui::ReturnKeyType::Next);
        if (c.lastRefused) {
            EXPECT_EQ(tail->traits().returnKeyType, ui::ReturnKeyType::Next);
        }
    }
}

TEST(EditorLayoutTest, TheKeyboardBarEnablesOnlyTheWaysThatLeadSomewhere) {
    const auto a = field(), b = field(), c = field();
    Form form({{a}, {b}, {c}});
    FakeLayoutDelegate delegate;
    form.layout.buildLayoutWithView(*form.host, delegate);
    // The callbacks stay empty because only the enabled flags are read. One bar serves all the
    // cases, so each update must also undo the one before: previous turns on after a, next turns
    // off after b.
    const auto bar = KeyboardAccessoryInputView::createWithNavigation([](ui::SegmentedControl&) {}, [] {});
    const struct {
        ViewPointer control;
        bool previous;
        bool next;
    } cases[] = {{a, false, true}, {b, true, true}, {c, true, false}};
    for (const auto& k : cases) {
        form.layout.updateKeyboardAccessoryInputView(*bar, k.control.get(), delegate);
        EXPECT_EQ(bar->isPreviousActionEnabled(), k.previous);
        EXPECT_EQ(bar->isNextActionEnabled(), k.next);
    }
}

TEST(EditorLayoutTest, FindsBlocksAndTheLastControl) {
    const auto a = field(), b = field(), c = field();
    Form form({{a}, {b, c}});
    // No view is built here: the lookups work as soon as the blocks are set. A null control gives
    // no index rather than the first block's.
    EXPECT_EQ(form.layout.editBlockIndexWithEditControl(c.get()), 1u);
    EXPECT_EQ(form.layout.editBlockIndexWithEditControl(nullptr), std::nullopt);
    EXPECT_EQ(form.layout.editorBlockForEditControl(a.get()), form.layout.editorBlocks()[0]);
    EXPECT_EQ(form.layout.lastEditControl(), c);
    EXPECT_EQ(form.layout.indexOfEditorBlock(*form.layout.editorBlocks()[1]), 1u);
    EditorLayout empty;
    EXPECT_EQ(empty.lastEditControl(), nullptr);
}

// The form view's delegate: every control 44 high and accepted.
class FormViewDelegate : public EditDocumentViewDelegate, public DorvellaMainViewDelegate {
public:
    int deleteTaps{0};
    double editDocumentViewPrefferedHeightForEditControl(const EditDocumentView&, const EditorBlock&,
                                                         const ViewPointer&, double) override {
        return 44;
    }
    bool editDocumentViewEditControlShouldBecomeFirstResponder(const EditDocumentView&, const EditorBlock&,
                                                               const ViewPointer&) override {
        return true;
    }
    void editDocumentViewDidTapDeleteOption(EditDocumentView&) override { ++deleteTaps; }
    // Comes back in the test below as the scroll view's top inset.
    double mainViewTopLayoutGuide(const DorvellaBackgroundView&) const override { return 64; }
    double mainViewBottomLayoutGuide(const DorvellaBackgroundView&) const override { return 0; }
};

TEST(EditDocumentViewTest, TheContentEndsTwentyFivePointsUnderTheDeleteButtonOrTheLastControl) {
    for (const bool withDelete : {true, false}) {
        SCOPED_TRACE(withDelete);
        const auto delegate = std::make_shared<FormViewDelegate>();
        auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<EditDocumentView>(delegate, 0);
        view->setEditDelegate(delegate);
        view->setFrame({0, 0, 375, 667});
        const auto a = field(), b = field();
        view->setEditorBlocks({EditorBlock::initWithTitle("A", {a}), EditorBlock::initWithTitle("B", {b})},
                              withDelete, false);
        // Frames and content size are read straight after this, so the pending layout has to run
        // now.
        view->layoutIfNeeded();
        const auto& scroll = *view->scrollView();
        EXPECT_DOUBLE_EQ(b->frame().maxY(), 35 + 44 + 35 + 44);
        EXPECT_EQ(scroll.contentInset().top, 64);
        EXPECT_DOUBLE_EQ(scroll.contentSize().width, 320);
        const auto& button = *view->deleteButton();
        if (withDelete) {
            EXPECT_EQ(button.superview().get(), &scroll);
            // The button is centred in the view's 375 points, not the content's 320, which puts x
            // at 96.5. Its y is 183, 25 under the last control's end at 158; its own 44 and
            // another 25 bring the content to 252.
            EXPECT_EQ(button.frame(), gfx::Rect((375 - 182) / 2.0, 158 + 25, 182, 44));
            EXPECT_DOUBLE_EQ(scroll.contentSize().height, 158 + 25 + 44 + 25);
        } else {
            // The button exists even without the option; it is just left out of the view tree, and
            // the content ends at 183.
            EXPECT_EQ(button.superview(), nullptr);
            EXPECT_DOUBLE_EQ(scroll.contentSize().height, 158 + 25);
        }
        EXPECT_FALSE(button.isEnabled());
    }
}

} // namespace
