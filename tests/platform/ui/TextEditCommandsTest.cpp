/*
 * Checks the edit commands of a text control against a bare editing state, with no view involved:
 * which menu actions are offered, what each does to text, selection and pasteboard, and how clicks
 * and caret keys are read. Commands that change text don't write it themselves; they hand a change
 * to a callback that plays the control, which may apply it, refuse it, or refuse it and set other
 * text. The tests vary that callback and then read the state and the shared pasteboard. Ranges are
 * a location and a length, and most tests work on the seven characters of "one two".
 */
#include "platform/ui/TextEditCommands.h"

#include "platform/services/Pasteboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ui::EditAction;
using ui::TextEditCommands;

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        // The general pasteboard is shared by the whole process, so it is emptied before and after
        // each test; otherwise a string left by one test could be pasted in the next.
        services::Pasteboard::general().resetForTesting();
        state.setText("one two");
    }
    void TearDown() override { services::Pasteboard::general().resetForTesting(); }
    // Applies every edit (no filter) and keeps a log of them.
    TextEditCommands::UserEdit accept() {
        // The change is logged before it is applied, and true tells the command that the control
        // took it. The lambda holds this, so it must not outlive the fixture.
        return [this](const ui::TextChange& change) {
            edits.push_back(change);
            state.apply(change);
            return true;
        };
    }
    ui::TextEditingState state;
    // Must stay below state: members are built in order of declaration, and the commands are
    // constructed from it. The tests change state directly and expect the commands to see it.
    TextEditCommands commands{state};
    std::vector<ui::TextChange> edits;
};

TEST_F(Commands, WhatTheMenuOffersFollowsTheSelectionAndTheControlsRights) {
    // With a string on the pasteboard, whether Paste is offered below depends on the rights alone.
    services::Pasteboard::general().setString("x");
    const TextEditCommands::Rights field{.editable = true, .editing = true, .copyable = true};
    const TextEditCommands::Rights password{.editable = true, .editing = true, .copyable = false};
    const TextEditCommands::Rights readOnly{.editable = false, .editing = false, .copyable = true};
    const TextEditCommands::Rights notEditing{.editable = true, .editing = false, .copyable = true};
    struct Case {
        TextEditCommands::Rights rights;
        ui::TextRange selection;
        std::vector<EditAction> offered;
    };
    // The password field loses Cut and Copy but keeps Delete, since deleting reveals nothing. A
    // caret at 7 swaps the actions on a selection for Select. In the last case the whole text is
    // selected, so SelectAll has nothing to add, and Paste is missing because the control isn't
    // editing.
    const Case cases[] = {
        {field,
         {0, 3},
         {EditAction::Cut, EditAction::Copy, EditAction::Paste, EditAction::Delete, EditAction::SelectAll}},
        {field, {7, 0}, {EditAction::Paste, EditAction::Select, EditAction::SelectAll}},
        {password, {0, 3}, {EditAction::Paste, EditAction::Delete, EditAction::SelectAll}},
        {readOnly, {0, 3}, {EditAction::Copy, EditAction::SelectAll}},
        {notEditing, {0, 7}, {EditAction::Cut, EditAction::Copy, EditAction::Delete}},
    };
    // Offered actions are collected in this order and compared as vectors, so the expected lists
    // above must keep it too.
    const EditAction all[] = {EditAction::Cut,    EditAction::Copy,   EditAction::Paste,
                              EditAction::Delete, EditAction::Select, EditAction::SelectAll};
    for (const auto& c : cases) {
        state.setSelectedRange(c.selection);
        std::vector<EditAction> offered;
        for (const auto action : all)
            if (commands.canPerform(action, c.rights))
                offered.push_back(action);
        EXPECT_EQ(offered, c.offered) << "selection " << c.selection.location << "+" << c.selection.length;
    }
    // In an empty text there is neither a word nor anything else to select, whatever the rights.
    state.setText("");
    EXPECT_FALSE(commands.canPerform(EditAction::Select, field));
    EXPECT_FALSE(commands.canPerform(EditAction::SelectAll, field));
}

TEST_F(Commands, CutCopiesOnlyWhatTheEditRemoved) {
    state.setSelectedRange({4, 3});
    // The range {4, 3} is "two", so the space before it stays and the text ends as "one ".
    EXPECT_EQ(commands.perform(EditAction::Cut, accept()), TextEditCommands::Outcome::Edited);
    EXPECT_EQ(state.text(), "one ");
    EXPECT_EQ(services::Pasteboard::general().string(), "two");

    state.setSelectedRange({0, 3});
    const auto refuse = [](const ui::TextChange&) { return false; };
    // The outcome says that an edit was attempted, not that it was accepted: it is Edited for a
    // refusal as well. Callers have to look at the state to learn what happened.
    EXPECT_EQ(commands.perform(EditAction::Cut, refuse), TextEditCommands::Outcome::Edited);
    EXPECT_EQ(state.text(), "one ");
    EXPECT_EQ(services::Pasteboard::general().string(), "two") << "a refused cut leaves the pasteboard alone";

    // The control refuses, and its owner sets the text the cut asked for: the word left the text.
    const auto refuseAndSet = [this](const ui::TextChange& change) {
        // Does by hand what the refused change described: {0, 3} replaced by nothing turns "one "
        // into " ". The selection is still the one set before the first refusal.
        state.setText(core::text::replaceRange(state.text(), change.range, change.text));
        return false;
    };
    EXPECT_EQ(commands.perform(EditAction::Cut, refuseAndSet), TextEditCommands::Outcome::Edited);
    EXPECT_EQ(state.text(), " ");
    EXPECT_EQ(services::Pasteboard::general().string(), "one");

    // The owner sets some other text: what was selected did not leave as a whole.
    state.setText("one two");
    state.setSelectedRange({4, 3});
    const auto refuseAndClear = [this](const ui::TextChange&) {
        state.setText("");
        return false;
    };
    // The text went from "one two" to empty, which is not the removal of "two" alone, so the
    // pasteboard keeps "one" from the previous cut.
    commands.perform(EditAction::Cut, refuseAndClear);
    EXPECT_EQ(services::Pasteboard::general().string(), "one");
}

TEST_F(Commands, PasteAndDeleteAreUserEditsAndCopyChangesNothing) {
    state.setSelectedRange({0, 3});
    EXPECT_EQ(commands.perform(EditAction::Copy, accept()), TextEditCommands::Outcome::Copied);
    EXPECT_TRUE(edits.empty());
    state.setSelectedRange({7, 0});
    commands.perform(EditAction::Paste, accept());
    EXPECT_EQ(state.text(), "one twoone");
    // The range covers " two" in "one twoone", which leaves "one" and the pasted "one" side by
    // side.
    state.setSelectedRange({3, 4});
    commands.perform(EditAction::Delete, accept());
    // Copy added nothing to the log; the paste is an insertion at a zero-length range and the
    // delete a replacement by empty text.
    EXPECT_EQ(edits, (std::vector<ui::TextChange>{{{7, 0}, "one"}, {{3, 4}, ""}}));
    EXPECT_EQ(state.text(), "oneone");
}

TEST_F(Commands, SelectTakesTheWordBeforeACaretAtTheEnd) {
    // No word starts at 7, the end of the text, so the one before it is taken: "two" at {4, 3}.
    state.setSelectedRange({7, 0});
    EXPECT_EQ(commands.perform(EditAction::Select, accept()), TextEditCommands::Outcome::SelectionMoved);
    EXPECT_EQ(state.selectedRange(), (ui::TextRange{4, 3}));
    state.setSelectedRange({1, 0});
    commands.perform(EditAction::Select, accept());
    EXPECT_EQ(state.selectedRange(), (ui::TextRange{0, 3}));
    EXPECT_TRUE(edits.empty());
}

TEST_F(Commands, ClicksPlaceTheCaretOrSelectAWordOrEverything) {
    // The first argument is the number of clicks, the second the text index. Only the single click
    // returns true here; the double click takes the word around index 5 and the triple click the
    // whole text.
    EXPECT_TRUE(commands.click(1, 5));
    EXPECT_EQ(state.selectedRange(), (ui::TextRange{5, 0}));
    EXPECT_FALSE(commands.click(2, 5));
    EXPECT_EQ(state.selectedRange(), (ui::TextRange{4, 3}));
    EXPECT_FALSE(commands.click(3, 0));
    EXPECT_EQ(state.selectedRange(), (ui::TextRange{0, 7}));
}

TEST(TextEditCommandsTest, CaretKeysAlongALine) {
    using ui::CaretMove;
    using ui::Key;
    struct Case {
        ui::KeyPress press;
        // Empty when the key is no caret move along the line, as for Up and Backspace.
        std::optional<CaretMove> move;
    };
    const Case cases[] = {
        {{.key = Key::Left}, CaretMove::CharacterLeft},
        {{.key = Key::Left, .control = true}, CaretMove::WordLeft},
        {{.key = Key::Right, .alt = true}, CaretMove::WordRight},
        {{.key = Key::Right, .shift = true}, CaretMove::CharacterRight},
        {{.key = Key::Home}, CaretMove::LineStart},
        {{.key = Key::End}, CaretMove::LineEnd},
        {{.key = Key::Up}, std::nullopt},
        {{.key = Key::Backspace}, std::nullopt},
    };
    // The key is printed as a number so that a failing row can be told from the others.
    for (const auto& c : cases)
        EXPECT_EQ(TextEditCommands::caretMove(c.press), c.move) << static_cast<int>(c.press.key);
}

} // namespace
