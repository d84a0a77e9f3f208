#include "platform/ui/TextView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/host/Host.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/EditMenuView.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ui::EditAction;
using ui::TextRange;

class Notes : public ui::TextViewDelegate {
public:
    bool refuseNewlines{false};
    int changes{0};
    std::vector<std::pair<TextRange, std::string>> asked;
    bool textViewShouldChangeText(ui::TextView&, TextRange range, const std::string& text) override {
        asked.emplace_back(range, text);
        return !(refuseNewlines && text.find('\n') != std::string::npos);
    }
    void textViewDidChange(ui::TextView&) override { ++changes; }
};

class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::KeyboardBand::setInstant(true);
        services::Pasteboard::general().resetForTesting();
        view->setFont(gfx::Font("HelveticaNeue", 16));
        host.window()->addSubview(view);
        view->setDelegate(notes);
        center.addObserver(this, ui::TextView::kTextDidChangeNotification, view.get(),
                           [this](const core::Notification&) { ++posted; });
    }
    void TearDown() override {
        center.removeObserver(this);
        ui::KeyboardBand::setInstant(false);
        services::Pasteboard::general().resetForTesting();
        loop.resetForTesting();
    }

    core::RunLoop& loop = core::RunLoop::main();
    core::NotificationCenter& center = core::NotificationCenter::defaultCenter();
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 1}};
    std::shared_ptr<ui::TextView> view = ui::TextView::create(gfx::Rect(0, 40, 200, 120));
    std::shared_ptr<Notes> notes = std::make_shared<Notes>();
    int posted{0};
};

TEST_F(TextViewTest, ReturnIsAChangeTheFilterMayRefuse) {
    host.tap({100, 100});
    ASSERT_TRUE(view->isFirstResponder());
    EXPECT_TRUE(host.window()->keyboardBand().isVisible());
    host.typeText("Особые");
    host.pressKey(ui::Key::Return);
    host.typeText("отметки");
    EXPECT_EQ(view->text(), "Особые\nотметки");
    EXPECT_EQ(notes->asked[1], (std::pair<TextRange, std::string>{{6, 0}, "\n"}));
    EXPECT_EQ(notes->changes, 3);
    EXPECT_EQ(posted, 3);

    notes->refuseNewlines = true;
    host.pressKey(ui::Key::Return);
    EXPECT_EQ(view->text(), "Особые\nотметки");
    EXPECT_EQ(posted, 3);

    // Text from code tells nobody.
    view->setText("a");
    EXPECT_EQ(notes->changes, 3);
    EXPECT_EQ(posted, 3);
}

TEST_F(TextViewTest, CtrlZTakesANoteBackStepByStepAndTheDelegateHearsIt) {
    view->setText("Код от домофона");
    host.tap({100, 100});
    ASSERT_TRUE(view->isFirstResponder());
    view->setSelectedRange({15, 0});
    host.pressKey(ui::Key::Return);
    host.typeText("1234");
    host.pressControl('a');
    host.pressKey(ui::Key::Backspace);
    ASSERT_EQ(view->text(), "");
    notes->changes = 0;
    posted = 0;
    host.pressControl('z');
    EXPECT_EQ(view->text(), "Код от домофона\n1234");
    EXPECT_EQ(view->selectedRange(), (TextRange{0, 20}));
    EXPECT_EQ(notes->changes, 1);
    EXPECT_EQ(posted, 1);
    host.pressControl('z'); // the typed run
    EXPECT_EQ(view->text(), "Код от домофона\n");
    host.pressControl('z'); // the line break
    EXPECT_EQ(view->text(), "Код от домофона");
    host.pressControl('y');
    EXPECT_EQ(view->text(), "Код от домофона\n");

    // Read-only text has nothing to take back.
    view->setEditable(false);
    host.pressControl('z');
    EXPECT_EQ(view->text(), "Код от домофона\n");
}

TEST_F(TextViewTest, SelectionRectanglesFollowTheLinesAndUpDownKeepTheColumn) {
    view->setText("первая строка\nвторая строка\nтретья");
    ASSERT_TRUE(view->becomeFirstResponder());
    // A selection over the line break covers two lines.
    const auto rects = view->selectionRectsForRange({7, 10});
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_LT(rects[0].y(), rects[1].y());
    EXPECT_TRUE(view->selectionRectsForRange({3, 0}).empty());

    view->setSelectedRange({2, 0});
    host.pressKey(ui::Key::Down);
    EXPECT_EQ(view->selectedRange(), (TextRange{16, 0})); // "вт|орая": the same column one line down
    host.pressKey(ui::Key::Down, true);
    EXPECT_EQ(view->selectedRange(), (TextRange{16, 14}));
    host.pressKey(ui::Key::Up); // from the caret, at the third line's third letter
    EXPECT_EQ(view->selectedRange(), (TextRange{16, 0}));
    host.pressKey(ui::Key::Up);
    EXPECT_EQ(view->selectedRange(), (TextRange{2, 0}));
    const gfx::Rect caret = view->caretRectForPosition(2);
    EXPECT_GT(caret.height(), 10);
}

TEST_F(TextViewTest, ReadOnlyTextSelectsAndCopiesWithoutABand) {
    view->setEditable(false);
    view->setText("Выдан ОВД Центрального района");
    host.tap({60, 60});
    ASSERT_TRUE(view->isFirstResponder());
    EXPECT_FALSE(host.window()->keyboardBand().isVisible());
    EXPECT_FALSE(host.window()->wantsTextInput());
    host.typeText("x");
    host.pressKey(ui::Key::Backspace);
    host.pressControl('x');
    host.pressControl('a');
    host.pressControl('c');
    EXPECT_EQ(view->text(), "Выдан ОВД Центрального района");
    EXPECT_EQ(services::Pasteboard::general().string(), "Выдан ОВД Центрального района");
    EXPECT_EQ(notes->changes, 0);

    // Giving up the focus gives up the selection.
    ASSERT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(view->selectedRange().length, 0u);
}

TEST_F(TextViewTest, TheEditMenuOffersWhatTheResponderCanDoAndPerformsTheTappedItem) {
    auto field = ui::TextField::create(gfx::Rect(0, 300, 320, 44));
    host.window()->addSubview(field);
    field->setText("Иван Петров");
    ASSERT_TRUE(field->becomeFirstResponder());
    auto& menu = host.window()->editMenu();
    struct Case {
        TextRange selection;
        bool pasteboard;
        bool secure;
        std::vector<EditAction> offered;
    };
    const Case cases[] = {
        {{5, 6},
         false,
         false,
         {EditAction::Cut, EditAction::Copy, EditAction::Delete, EditAction::SelectAll}},
        {{5, 6},
         true,
         false,
         {EditAction::Cut, EditAction::Copy, EditAction::Paste, EditAction::Delete, EditAction::SelectAll}},
        {{11, 0}, true, false, {EditAction::Paste, EditAction::Select, EditAction::SelectAll}},
        {{0, 11}, false, true, {EditAction::Delete}},
    };
    for (const auto& c : cases) {
        services::Pasteboard::general().resetForTesting();
        if (c.pasteboard)
            services::Pasteboard::general().setString("x");
        field->setSecureTextEntry(c.secure);
        field->setSelectedRange(c.selection);
        EXPECT_EQ(menu.offeredActions(), c.offered);
    }
    field->setSecureTextEntry(false);

    // A double click on a word selects it and shows the menu over it; a tap on Copy copies.
    services::Pasteboard::general().resetForTesting();
    loop.runFor(1);
    const gfx::Rect word = field->convertRectToView(field->selectionRectsForRange({5, 6}).at(0), nullptr);
    const gfx::Point inWord{word.x() + word.width() / 2, word.y() + word.height() / 2};
    host.tap(inWord);
    host.tap(inWord);
    ASSERT_TRUE(menu.isVisible());
    auto bubble = std::dynamic_pointer_cast<ui::EditMenuView>(menu.view());
    ASSERT_TRUE(bubble);
    EXPECT_LT(bubble->frame().y(), word.y()); // above the word
    std::size_t copy = 0;
    while (copy < bubble->items().size() && bubble->items()[copy].action != EditAction::Copy)
        ++copy;
    ASSERT_LT(copy, bubble->items().size());
    EXPECT_EQ(bubble->items()[copy].title, ui::EditMenu::title(EditAction::Copy, "ru"));
    const gfx::Rect item = bubble->convertRectToView(bubble->itemRect(copy), nullptr);
    loop.runFor(1);
    host.tap({item.x() + item.width() / 2, item.y() + item.height() / 2});
    EXPECT_EQ(services::Pasteboard::general().string(), "Петров");
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(ui::EditMenu::title(EditAction::SelectAll, "uk"), "Вибрати все");
}

// A focused field on the phone with the window's edit menu; taps a second apart, never a double
// click.
class EditMenuOnAField : public TextViewTest {
protected:
    void SetUp() override {
        TextViewTest::SetUp();
        host.window()->addSubview(field);
        field->setText("Иван Петров");
        ASSERT_TRUE(field->becomeFirstResponder());
    }
    void tapAt(const gfx::Rect& r) {
        loop.runFor(1);
        host.tap(r.center());
    }
    void tapIn(const ui::View& view, const gfx::Rect& r) { tapAt(view.convertRectToView(r, nullptr)); }
    std::shared_ptr<ui::EditMenuView> bubble() const {
        return std::dynamic_pointer_cast<ui::EditMenuView>(menu.view());
    }
    // A tap on the item, turning the menu's pages to it first.
    void choose(EditAction action) {
        const auto shown = bubble();
        ASSERT_TRUE(shown);
        std::size_t at = 0;
        while (at < shown->items().size() && shown->items()[at].action != action)
            ++at;
        ASSERT_LT(at, shown->items().size()) << ui::EditMenu::title(action, "ru");
        while (shown->itemRect(at).isEmpty() && !shown->nextPageRect().isEmpty())
            tapIn(*shown, shown->nextPageRect());
        tapIn(*shown, shown->itemRect(at));
    }

    std::shared_ptr<ui::TextField> field = ui::TextField::create(gfx::Rect(0, 300, 320, 44));
    ui::EditMenu& menu = host.window()->editMenu();
};

// The bubble stands above its target where there is room, under it where there is not, and over
// the top of the target's shown part when the target fills the room (a long note selected whole in
// the landscape text): always inside the bounds it is given.
TEST(EditMenuViewPlacement, AboveUnderOrOverItsTargetAndAlwaysInSight) {
    const gfx::Rect within{0, 0, 568, 320};
    const double height = ui::EditMenuView::kBubbleHeight + ui::EditMenuView::kArrow;
    const struct {
        const char* name;
        gfx::Rect target;
        double y;
    } cases[] = {
        {"room above", {100, 200, 200, 20}, 200 - height},
        {"no room above: under it", {100, 10, 200, 20}, 30},
        {"taller than the room: over its top", {100, 39, 400, 900}, 39},
        {"begun above the bounds: at their top", {100, -300, 400, 900}, 20},
        {"no room above nor under a short target low down", {100, 25, 400, 280}, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bubble = ui::EditMenuView::create();
        bubble->configure({{EditAction::Copy, "Копировать"}}, c.target, within);
        EXPECT_DOUBLE_EQ(bubble->frame().y(), c.y);
        EXPECT_GE(bubble->frame().y(), within.y());
        EXPECT_LE(bubble->frame().maxY(), within.maxY());
        EXPECT_LT(bubble->frame().x(), c.target.maxX());
        EXPECT_GT(bubble->frame().maxX(), c.target.x());
    }
}

// Select and Select All chosen from the menu leave something to cut or copy: the menu comes back
// over it with those items, as it does after a double click. Ctrl+A selects without a menu.
TEST_F(EditMenuOnAField, SelectingFromTheMenuBringsTheMenuBackOverTheSelection) {
    const struct {
        EditAction chosen;
        TextRange selected;
        std::vector<EditAction> offered;
    } cases[] = {
        {EditAction::Select,
         {5, 6},
         {EditAction::Cut, EditAction::Copy, EditAction::Delete, EditAction::SelectAll}},
        {EditAction::SelectAll, {0, 11}, {EditAction::Cut, EditAction::Copy, EditAction::Delete}},
    };
    for (const auto& c : cases) {
        services::Pasteboard::general().resetForTesting();
        // A press on the caret offers the menu.
        field->setSelectedRange({11, 0});
        tapIn(*field, field->caretRectForPosition(11));
        ASSERT_TRUE(menu.isVisible());
        choose(c.chosen);
        EXPECT_EQ(field->selectedRange(), c.selected);
        ASSERT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.offeredActions(), c.offered);
        // Over the selection's first line.
        const gfx::Rect band = bubble()->frame();
        const gfx::Rect selection =
            field->convertRectToView(field->selectionRectsForRange(c.selected).at(0), nullptr);
        EXPECT_LT(band.y(), selection.y());
        EXPECT_NEAR(band.midX(), selection.midX(), band.width() / 2);
        choose(EditAction::Copy);
        EXPECT_EQ(services::Pasteboard::general().string(), core::text::substring(field->text(), c.selected));
        EXPECT_FALSE(menu.isVisible());
    }
    field->setSelectedRange({0, 0});
    host.pressControl('a');
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 11}));
    EXPECT_FALSE(menu.isVisible());
}

// Escape folds the menu away, whichever way it came up, and does nothing else: the field keeps
// its focus, its text and its selection. With no menu up Escape is the field's as before.
TEST_F(EditMenuOnAField, EscapeFoldsTheMenuAwayAndLeavesTheField) {
    const auto escape = [&] { host.key({ui::Key::Escape, 0, false, false, false}); };
    const gfx::Rect word = field->convertRectToView(field->selectionRectsForRange({5, 6}).at(0), nullptr);
    const struct {
        const char* name;
        std::function<void()> bringUp;
        TextRange selection;
    } cases[] = {
        {"a double click on a word",
         [&] {
             loop.runFor(1);
             host.tap(word.center());
             host.tap(word.center());
         },
         {5, 6}},
        {"a click on the caret",
         [&] {
             field->setSelectedRange({11, 0});
             tapIn(*field, field->caretRectForPosition(11));
         },
         {11, 0}},
        {"Select All from the menu",
         [&] {
             field->setSelectedRange({11, 0});
             tapIn(*field, field->caretRectForPosition(11));
             choose(EditAction::SelectAll);
         },
         {0, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.bringUp();
        ASSERT_TRUE(menu.isVisible());
        escape();
        EXPECT_FALSE(menu.isVisible());
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_EQ(field->text(), "Иван Петров");
        EXPECT_EQ(field->selectedRange(), c.selection);
        escape();
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(field->text(), "Иван Петров");
    }
}

// More items than the phone's width holds go on a second page: the band stays on the screen, an
// arrow at its right end turns to the rest and one at its left end back, and the band stands still.
TEST_F(EditMenuOnAField, ItPagesWhatItsRowCannotHold) {
    // Cut, Copy, Paste, Delete, Select All: wider than 320 points in one row.
    services::Pasteboard::general().setString("x");
    const gfx::Rect word = field->convertRectToView(field->selectionRectsForRange({5, 6}).at(0), nullptr);
    loop.runFor(1);
    host.tap(word.center());
    host.tap(word.center());
    ASSERT_TRUE(menu.isVisible());
    const auto shown = bubble();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->items().size(), 5u);
    const gfx::Rect band = shown->frame();
    EXPECT_GE(band.x(), 0);
    EXPECT_LE(band.maxX(), 320);
    ASSERT_EQ(shown->pageCount(), 2u);
    EXPECT_TRUE(shown->previousPageRect().isEmpty());
    ASSERT_FALSE(shown->nextPageRect().isEmpty());
    // Each item on exactly one page, inside the band, in order.
    std::vector<std::size_t> shownOn(shown->items().size(), 9);
    for (std::size_t page = 0; page < 2; ++page) {
        EXPECT_EQ(shown->page(), page);
        double right = 0;
        for (std::size_t i = 0; i < shown->items().size(); ++i) {
            const gfx::Rect r = shown->itemRect(i);
            if (r.isEmpty())
                continue;
            EXPECT_EQ(shownOn[i], 9u) << i;
            shownOn[i] = page;
            EXPECT_GE(r.x(), right) << i;
            EXPECT_LE(r.maxX(), shown->bounds().width()) << i;
            right = r.maxX();
        }
        if (page == 0)
            tapIn(*shown, shown->nextPageRect());
    }
    EXPECT_TRUE(std::is_sorted(shownOn.begin(), shownOn.end()));
    EXPECT_EQ(shownOn.front(), 0u);
    EXPECT_EQ(shownOn.back(), 1u);
    EXPECT_TRUE(menu.isVisible()) << "turning a page chooses nothing";
    EXPECT_EQ(shown->frame(), band);
    EXPECT_TRUE(shown->nextPageRect().isEmpty());
    ASSERT_FALSE(shown->previousPageRect().isEmpty());
    tapIn(*shown, shown->previousPageRect());
    EXPECT_EQ(shown->page(), 0u);
    // An item of the second page does what it says.
    choose(EditAction::SelectAll);
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 11}));

    // Two items fit one row: no arrows.
    field->setSelectedRange({11, 0});
    services::Pasteboard::general().resetForTesting();
    tapIn(*field, field->caretRectForPosition(11));
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(bubble()->pageCount(), 1u);
    EXPECT_TRUE(bubble()->nextPageRect().isEmpty());
    EXPECT_TRUE(bubble()->previousPageRect().isEmpty());
}

// A form scrolled under its field's menu carries the field away from where the menu points: the
// menu goes, whether the wheel or a drag scrolls it. A scroll view that does not hold the field
// leaves the menu alone.
TEST_F(EditMenuOnAField, ScrollingTheFormThatHoldsTheFieldPutsTheMenuAway) {
    auto form = ui::ScrollView::create(gfx::Rect(0, 70, 320, 230));
    form->setContentSize({320, 800});
    host.window()->addSubview(form);
    field->setFrame({0, 100, 320, 44});
    form->addSubview(field);
    auto other = ui::ScrollView::create(gfx::Rect(0, 10, 320, 50)); // clear of the band and the menu
    other->setContentSize({320, 400});
    host.window()->addSubview(other);
    ASSERT_TRUE(field->becomeFirstResponder());
    const gfx::Point inForm{160, 280}; // under the field, clear of its menu
    const struct {
        const char* name;
        std::function<void()> scroll;
        const ui::ScrollView* scrolled;
        bool menuStays;
    } cases[] = {
        {"the wheel over the form", [&] { host.wheel(inForm, 0, 30); }, form.get(), false},
        {"a drag of the form",
         [&] {
             host.drag(inForm, {160, 200}, 0.3);
         },
         form.get(), false},
        {"the wheel over another view",
         [&] {
             host.wheel({160, 35}, 0, 30);
         },
         other.get(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->setContentOffset({0, 40});
        other->setContentOffset({0, 40});
        loop.runFor(1);
        field->setSelectedRange({11, 0});
        tapIn(*field, field->caretRectForPosition(11));
        ASSERT_TRUE(menu.isVisible());
        const double before = c.scrolled->contentOffset().y;
        c.scroll();
        loop.runFor(1);
        EXPECT_NE(c.scrolled->contentOffset().y, before) << "it scrolled";
        EXPECT_EQ(menu.isVisible(), c.menuStays);
        EXPECT_TRUE(field->isFirstResponder());
        menu.hide();
    }
}

// A multi-line text view, scrolled by its own wheel, with the same edit menu as a one-line field.
class EditMenuOnATextView : public EditMenuOnAField {
protected:
    void SetUp() override {
        EditMenuOnAField::SetUp();
        view->setFrame({0, 120, 200, 120}); // room for the menu over its first lines
        view->setText(kNotes);
        ASSERT_TRUE(view->becomeFirstResponder());
        ASSERT_GT(view->contentHeight(), view->bounds().height() + 40) << "the text must scroll";
    }
    gfx::Rect wordInWindow() const {
        return view->convertRectToView(view->selectionRectsForRange(kWord).at(0), nullptr);
    }
    void doubleClickTheWord() {
        loop.runFor(1);
        host.tap(wordInWindow().center());
        host.tap(wordInWindow().center());
    }

    static constexpr const char* kNotes = "Особые отметки:\nвоеннообязанная\nгруппа крови II+\nдети: "
                                          "двое\nбрак 2010\nразвод 2015\nадрес сменён\n"
                                          "прописка временная\nИНН получен\nСНИЛС получен";
    static constexpr TextRange kWord{7, 7}; // "отметки"
};

// A double click on a word selects it and offers the menu over it, with what a one-line field
// offers (a read-only view only copies); a click on the caret offers it too. What the person does
// next puts it away: a chosen item, typing, the text's own wheel, Escape (which keeps the text
// and the selection).
TEST_F(EditMenuOnATextView, ADoubleClickOrAClickOnTheCaretOffersTheMenuAndWhatFollowsPutsItAway) {
    const std::vector<EditAction> wordActions{EditAction::Cut, EditAction::Copy, EditAction::Delete,
                                              EditAction::SelectAll};
    const struct {
        const char* name;
        bool editable;
        std::vector<EditAction> offered;
        std::function<void()> putAway;
        std::string text;
        TextRange selection;
        std::string copied;
        bool scrolls;
    } cases[] = {
        {"Copy chosen", true, wordActions, [&] { choose(EditAction::Copy); }, kNotes, kWord, "отметки",
         false},
        {"a letter typed", true, wordActions, [&] { host.typeText("я"); }, "Особые я:", {8, 0}, "", false},
        {"the wheel", true, wordActions,
         [&] { host.wheel(view->convertRectToView(view->bounds(), nullptr).center(), 0, 40); }, kNotes, kWord,
         "", true},
        {"Escape", true, wordActions,
         [&] {
             host.key({ui::Key::Escape, 0, false, false, false});
         },
         kNotes, kWord, "", false},
        {"read-only, Copy chosen",
         false,
         {EditAction::Copy, EditAction::SelectAll},
         [&] { choose(EditAction::Copy); },
         kNotes,
         kWord,
         "отметки",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services::Pasteboard::general().resetForTesting();
        view->setEditable(c.editable);
        view->setText(kNotes);
        view->setContentOffsetY(0);
        ASSERT_TRUE(view->becomeFirstResponder());
        doubleClickTheWord();
        EXPECT_EQ(view->selectedRange(), kWord);
        ASSERT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.offeredActions(), c.offered);
        const gfx::Rect word = wordInWindow();
        EXPECT_LT(bubble()->frame().y(), word.y()) << "over the word";
        EXPECT_NEAR(bubble()->frame().midX(), word.midX(), bubble()->frame().width() / 2);
        const double offset = view->contentOffsetY();
        c.putAway();
        EXPECT_FALSE(menu.isVisible());
        EXPECT_EQ(view->text().substr(0, c.text.size()), c.text);
        EXPECT_EQ(view->selectedRange(), c.selection);
        EXPECT_EQ(view->contentOffsetY() > offset, c.scrolls);
        EXPECT_EQ(services::Pasteboard::general().string().value_or(""), c.copied);
    }

    // A click on the caret of an editable view offers what an empty selection can do.
    view->setEditable(true);
    view->setText(kNotes);
    view->setContentOffsetY(0);
    services::Pasteboard::general().setString("x");
    view->setSelectedRange({6, 0});
    tapIn(*view, view->caretRectForPosition(6));
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.offeredActions(),
              (std::vector<EditAction>{EditAction::Paste, EditAction::Select, EditAction::SelectAll}));
    choose(EditAction::Paste);
    EXPECT_EQ(core::text::substring(view->text(), {0, 15}), "Особыеx отметки");
    EXPECT_FALSE(menu.isVisible());
    // A single click elsewhere places the caret and offers nothing.
    tapAt(wordInWindow());
    EXPECT_FALSE(menu.isVisible());
}

} // namespace
