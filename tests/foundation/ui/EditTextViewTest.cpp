/*
 * Checks the multi-line edit view: its placeholder, its background, the rectangle of its
 * selection, the edit menu with its delegate notices, and the Done bar on the keyboard band. The
 * background is a sibling of the text view, not a child, so the fixture puts the view into a form
 * of its own where the order of subviews can be read. The outer frame is the background's
 * rectangle, and the insets turn it into the text view's frame and back.
 */
#include "foundation/ui/EditTextView.h"

#include "FieldTestSupport.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/TextInputExtensions.h"
#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Writes the notices down in the order they arrive, so one comparison checks both which came and
// in what sequence.
class Notes : public ZTTextViewDelegate {
public:
    std::vector<std::string> heard;
    void textViewDidCopy(ZTTextView&) override { heard.push_back("copy"); }
    void textViewDidPaste(ZTTextView&) override { heard.push_back("paste"); }
    void textViewDidSelectAll(ZTTextView&) override { heard.push_back("select all"); }
};

class EditTextViewTest : public fieldtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host.window()->addSubview(form);
        // With a left inset of 13, the outer width of 320 set below gives the text view x = 13 and
        // width 307.
        view->setBackgroundViewInsets({0, 13, 0, 0});
        form->addSubview(view);
        view->setOuterFrame({0, 0, 320, 88});
    }

    std::shared_ptr<ui::View> form = ui::View::create({0, 40, 320, 300});
    std::shared_ptr<EditTextView> view = EditTextView::create();
};

TEST_F(EditTextViewTest, ThePlaceholderShowsExactlyWhileTheViewIsEmpty) {
    EXPECT_FALSE(view->shouldDrawPlaceholder()); // no placeholder yet
    view->setPlaceholder("Примечание");
    EXPECT_TRUE(view->shouldDrawPlaceholder());
    ASSERT_TRUE(view->becomeFirstResponder());
    host.typeText("Ж");
    EXPECT_FALSE(view->shouldDrawPlaceholder());
    host.pressKey(ui::Key::Backspace);
    EXPECT_TRUE(view->shouldDrawPlaceholder());
    view->setText("из кода");
    EXPECT_FALSE(view->shouldDrawPlaceholder());
    view->setText("");
    EXPECT_TRUE(view->shouldDrawPlaceholder());

    // Without a colour the next change stops the drawing, even in an empty view.
    view->setPlaceholderColor(std::nullopt);
    // Dropping the colour does not itself update the answer, which stays true until the text
    // changes.
    EXPECT_TRUE(view->shouldDrawPlaceholder());
    // Typing a letter and deleting it leaves the text empty again but counts as a change, and so
    // makes the view decide anew.
    host.typeText("a");
    host.pressKey(ui::Key::Backspace);
    EXPECT_EQ(view->text(), "");
    EXPECT_FALSE(view->shouldDrawPlaceholder());
}

TEST_F(EditTextViewTest, TheBackgroundIsTheOuterRectangleAndFollowsTheView) {
    const auto& background = view->backgroundView();
    ASSERT_TRUE(background);
    EXPECT_EQ(view->frame(), gfx::Rect(13, 0, 307, 88));
    EXPECT_EQ(background->frame(), gfx::Rect(0, 0, 320, 88));
    EXPECT_EQ(view->outerFrame(), gfx::Rect(0, 0, 320, 88));
    ASSERT_EQ(form->subviews().size(), 2u);
    EXPECT_EQ(form->subviews()[0], background); // directly below the text view
    EXPECT_EQ(form->subviews()[1], view);

    // New insets keep the background where it was and move the text view's edges.
    view->setBackgroundViewInsets({4, 20, -4, 10});
    // The insets are offsets added to the edges, so positive right and bottom values move those
    // edges outwards. Here left goes 0 to 20, right 320 to 330, top 0 to 4 and bottom 88 to 84,
    // which gives a width of 310 and a height of 80.
    EXPECT_EQ(background->frame(), gfx::Rect(0, 0, 320, 88));
    EXPECT_EQ(view->frame(), gfx::Rect(20, 4, 310, 80));

    // A plain frame change brings the background along at the next layout.
    view->setFrame({20, 104, 310, 40});
    // The background catches up in layout, not in setFrame. The offsets are taken back: y = 104 -
    // 4 = 100, and the bottom edge 144 + 4 = 148 makes the height 48.
    view->layoutIfNeeded();
    EXPECT_EQ(background->frame(), gfx::Rect(0, 100, 320, 48));

    view->removeFromSuperview();
    EXPECT_FALSE(background->superview());
    auto other = ui::View::create({0, 0, 320, 200});
    // An earlier child shows that the background goes in directly beneath the text view and not at
    // the bottom of the new parent.
    other->addSubview(ui::View::create());
    other->addSubview(view);
    ASSERT_EQ(other->subviews().size(), 3u);
    EXPECT_EQ(other->subviews()[1], background);
    EXPECT_EQ(other->subviews()[2], view);

    // Frame arithmetic both ways.
    const gfx::EdgeInsets insets{1, 2, 3, 4};
    const gfx::Rect outer{10, 20, 100, 50};
    EXPECT_EQ(ZTTextView::frameWithBackgroundInsets(outer, insets), gfx::Rect(12, 21, 102, 52));
    EXPECT_EQ(ZTTextView::frameWithoutBackgroundInsets(ZTTextView::frameWithBackgroundInsets(outer, insets),
                                                       insets),
              outer);
}

TEST_F(EditTextViewTest, SelectedTextRectCoversEveryLineOfTheSelection) {
    view->setText("первая строка\nвторая строка");
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedRange({3, 0});
    // A bare caret has no selected area, and the result is a null rectangle.
    EXPECT_TRUE(textinput::selectedTextRect(*view).isNull());
    // The first line has 13 characters and the break is at index 13, so the second starts at 14.
    // The range ends before 19 and takes five letters of that line.
    view->setSelectedRange({3, 16}); // into the second line
    const auto lines = view->selectionRectsForRange(view->selectedRange());
    ASSERT_EQ(lines.size(), 2u);
    const gfx::Rect all = textinput::selectedTextRect(*view);
    EXPECT_EQ(all, lines[0].unionWith(lines[1]));
    EXPECT_LT(all.y(), lines[1].y());
    EXPECT_GT(all.height(), lines[0].height());
}

TEST_F(EditTextViewTest, ABlockGovernsTheMenuAndTheDelegateHearsEachAction) {
    auto notes = std::make_shared<Notes>();
    view->setDelegate(notes);
    view->setText("Выдан ОВД");
    ASSERT_TRUE(view->becomeFirstResponder());
    services::Pasteboard::general().setString("вставка");
    EXPECT_TRUE(view->canPerformAction(ui::EditAction::Paste));
    // The text has 9 characters, so Select All is allowed until all of them are selected. The
    // block is asked anew each time and sees the current selection.
    view->setCanPerformActionBlock([](const ZTTextView& v, ui::EditAction action) {
        return action == ui::EditAction::Copy ||
               (action == ui::EditAction::SelectAll && v.selectedRange().length < 9);
    });
    EXPECT_FALSE(view->canPerformAction(ui::EditAction::Paste));
    host.pressControl('v'); // refused: nothing pasted, nothing heard
    EXPECT_EQ(view->text(), "Выдан ОВД");
    host.pressControl('a');
    EXPECT_FALSE(view->canPerformAction(ui::EditAction::SelectAll)); // everything is selected
    host.pressControl('c');
    EXPECT_EQ(services::Pasteboard::general().string(), "Выдан ОВД");
    // The refused paste left no entry; the list holds just the two actions that went through.
    EXPECT_EQ(notes->heard, (std::vector<std::string>{"select all", "copy"}));

    view->setCanPerformActionBlock(nullptr);
    // A delegate of the base type has none of the house's notices, and the view has to work with
    // it all the same.
    const auto plain = std::make_shared<ui::TextViewDelegate>();
    view->setDelegate(plain); // no notices: the copy still happens
    // Overwrites the earlier copy, so that the match below proves the second one. The whole text
    // is still selected.
    services::Pasteboard::general().setString("");
    host.pressControl('c');
    EXPECT_EQ(services::Pasteboard::general().string(), "Выдан ОВД");
}

TEST_F(EditTextViewTest, ANotesFieldCarriesTheDoneBarOnTheBand) {
    // The bar is attached to the view and keeps this callback. A strong pointer in it could keep
    // the two alive through each other.
    std::weak_ptr<ui::View> weak = view;
    auto bar = KeyboardAccessoryInputView::createWithDone([weak] {
        if (auto v = weak.lock())
            v->resignFirstResponder();
    });
    view->setInputAccessoryView(bar);
    ASSERT_TRUE(view->becomeFirstResponder());
    auto& band = host.window()->keyboardBand();
    ASSERT_TRUE(band.isVisible());
    EXPECT_EQ(bar->superview(), band.view());
    // The bar's height comes on top of the 216 points the band has without it.
    EXPECT_EQ(band.frame().height(), 216 + bar->frame().height());
    host.typeText("Выдан ОВД\nг. Тверь");
    EXPECT_EQ(view->text(), "Выдан ОВД\nг. Тверь"); // Return is a line break here
    // The Done button is the last item of the toolbar. Its action runs the callback above, which
    // gives up the focus, and the band goes with it.
    bar->toolbar()->items().back()->performAction();
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(band.isVisible());
}

} // namespace
