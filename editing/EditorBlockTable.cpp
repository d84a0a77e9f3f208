/*
 * Turns the rows of a form table into controls grouped in blocks. The factories only return
 * closures over what the table's author passed in, so no control exists until
 * AddEditorBlocksFromTable calls them with a row's context. That function walks the rows once, in
 * display order: it looks up the texts, makes the control, puts it into its slot, adds the binding
 * and collects the control for the open block. A block is handed over only when the next one
 * starts or the rows end.
 */
#include "editing/EditorBlockTable.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/EnumPicker.h"
#include "foundation/ui/IconPickerTextField.h"
#include "foundation/ui/IconTextPicker.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/PickerTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"

#include <stdexcept>

namespace editorfactories {

// The kind of limit picks the Theme overload: a long such as 10 goes on as a length, a string as a
// mask, and with monostate both get_if calls answer null, so the field is made without a limit.
EditorControlRow::Factory textField() {
    return [](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        if (const auto* length = std::get_if<long>(&c.limit))
            return Theme::textFieldWithPlaceholder(c.placeholder, c.keyboard, c.fieldDelegate, *length);
        if (const auto* mask = std::get_if<std::string>(&c.limit))
            return Theme::textFieldWithPlaceholder(c.placeholder, c.keyboard, c.fieldDelegate, *mask);
        return Theme::textFieldWithPlaceholder(c.placeholder, c.keyboard, c.fieldDelegate);
    };
}

EditorControlRow::Factory
themeField(std::shared_ptr<InputMaskTextField> (*make)(std::weak_ptr<ui::TextFieldDelegate>,
                                                       const ZTLocalizedStrings&)) {
    return [make](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        // Needs a context whose `strings` is set: the fallback to LocalizedStringForKey in
        // AddEditorBlocksFromTable covers only the row's own texts.
        return make(c.fieldDelegate, *c.strings);
    };
}

EditorControlRow::Factory dateField() {
    return [](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        // A context without a language falls back to "ru".
        return Theme::dateTextFieldWithPlaceholder(c.placeholder, c.fieldDelegate, c.language.value_or("ru"));
    };
}

EditorControlRow::Factory birthDateField() {
    return [](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        return Theme::birthDateWithDelegate(c.fieldDelegate, *c.strings);
    };
}

EditorControlRow::Factory yearPickerField() {
    return [](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        return Theme::yearPickerTextFieldWithPlaceholder(c.placeholder, c.fieldDelegate);
    };
}

EditorControlRow::Factory photoField() {
    return [](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        return Theme::photoTextFieldWithDelegate(c.fieldDelegate, *c.strings);
    };
}

EditorControlRow::Factory textView() {
    return [](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        return Theme::textViewWithPlaceholder(c.placeholder, c.textViewDelegate);
    };
}

EditorControlRow::Factory pickerField(std::function<std::vector<PickerValue>()> objects,
                                      bool notSelectedOption) {
    // `objects` is called inside the closure, so the values are read anew for each control made;
    // an empty function stands for an empty list.
    return [objects = std::move(objects),
            notSelectedOption](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        return Theme::pickerTextFieldWithPlaceholder(c.placeholder, c.fieldDelegate,
                                                     objects ? objects() : std::vector<PickerValue>{},
                                                     notSelectedOption);
    };
}

EditorControlRow::Factory switchRow() {
    return [](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        return Theme::switchedEditButtonWithTitle(c.placeholder, nullptr);
    };
}

EditorControlRow::Factory
enumPickerField(std::function<std::shared_ptr<EnumPicker>(const EditorControlContext& context)> makePicker) {
    return [makePicker = std::move(makePicker)](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        return Theme::pickerTextFieldWithPlaceholder(c.placeholder, c.fieldDelegate, makePicker(c));
    };
}

EditorControlRow::Factory
iconPickerField(std::function<std::shared_ptr<IconTextPicker>()> makePicker,
                std::function<void(IconPickerTextField& field, const EditorControlContext& context)> setUp) {
    return [makePicker = std::move(makePicker),
            setUp = std::move(setUp)](const EditorControlContext& c) -> std::shared_ptr<ui::View> {
        // `makePicker` must hold a function, as it is called unchecked; `setUp` may be empty, and
        // runs before the field reaches its slot or block.
        auto field = Theme::iconPickerTextFieldWithPlaceholder(c.placeholder, c.fieldDelegate, makePicker());
        if (setUp)
            setUp(*field, c);
        return field;
    };
}

} // namespace editorfactories

void AddEditorBlocksFromTable(std::span<const EditorControlRow> rows, DocumentEditControls& controls,
                              const EditorControlContext& context,
                              std::vector<std::shared_ptr<EditorBlock>>& blocks) {
    const auto text = [&context](const std::string& key, bool fixed) {
        // An empty key stays empty instead of being looked up, so a block or a control can go
        // without a text.
        if (key.empty() || fixed)
            return key;
        return context.strings ? context.strings->stringWithKey(key) : LocalizedStringForKey(key);
    };
    std::string title;
    EditorBlock::Controls run;
    bool open = false;
    // Reads `title` and `run` by reference, so it has to run before the next title is stored. The
    // clear gives the moved-from vector a known empty state for the next block.
    const auto close = [&] {
        if (open)
            blocks.push_back(EditorBlock::initWithTitle(title, std::move(run)));
        run.clear();
    };
    for (const auto& row : rows) {
        // Rows titled "A", "", "B" give block A with two controls and block B with one. A first
        // row without a title still opens a block, with an empty title, so that its control has
        // somewhere to go.
        if (!row.blockTitleKey.empty() || !open) {
            close();
            title = text(row.blockTitleKey, row.fixedTexts);
            open = true;
        }
        // A copy per row keeps one row's placeholder, keyboard and limit from reaching the next,
        // and leaves the caller's context as it was.
        EditorControlContext rowContext = context;
        rowContext.placeholder = text(row.placeholderKey, row.fixedTexts || row.fixedPlaceholder);
        rowContext.keyboard = row.keyboard;
        rowContext.limit = row.limit;
        // A row without a factory ends in the same error as a factory that answers null. Blocks
        // closed before the throw stay in `blocks`; the open one is not added.
        auto control = row.factory ? row.factory(rowContext) : nullptr;
        if (!control)
            throw std::logic_error("an editor row made no control: " + row.placeholderKey);
        // The slot is optional: a row without one still shows its control in the block, but no
        // slot of the holder is filled.
        if (row.control && !row.control(controls).setView(control))
            throw std::logic_error("an editor row's control does not fit its slot: " + row.placeholderKey);
        if (row.attribute)
            controls.addAttributeBinding(row.attribute(controls));
        run.push_back(std::move(control));
    }
    // No titled row follows the last block, so it is closed here; with no rows at all `open` is
    // still false and nothing is appended.
    close();
}

std::vector<EditorControlRow> editorrows::joined(std::initializer_list<std::vector<EditorControlRow>> parts) {
    // Elements of an initializer list are const, so the rows are copied, and shared runs can be
    // used in several tables.
    std::vector<EditorControlRow> rows;
    for (const auto& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}
