#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/EditorBlock.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class InputMaskTextField;
class ZTLocalizedStrings;
namespace ui {
class TextFieldDelegate;
class TextViewDelegate;
enum class KeyboardType;
} // namespace ui

// The form of a per-type editor told as a table: one row per control, in display order. Shared
// code makes each control with its factory, puts it into its slot on the edit controls, binds
// its document attribute and groups the rows into titled blocks.

// No limit, a length limit (UTF-16 units) or an input mask ("nnnn nnnnnn").
using InputLimit = std::variant<std::monostate, long, std::string>;

// What a control factory is given: the row's texts already looked up.
struct EditorControlContext {
    std::weak_ptr<ui::TextFieldDelegate> fieldDelegate;
    std::weak_ptr<ui::TextViewDelegate> textViewDelegate;
    // The document language's strings, and the language ("ru", "uk"; none for notes).
    std::shared_ptr<const ZTLocalizedStrings> strings;
    std::optional<std::string> language;
    std::string placeholder;
    ui::KeyboardType keyboard{};
    InputLimit limit;
};

struct EditorControlRow {
    using Factory = std::function<std::shared_ptr<ui::View>(const EditorControlContext& context)>;
    // Where the control goes on the edit controls (a slot of the holder or of one of its groups).
    using SlotPath = std::function<EditControlSlot&(DocumentEditControls& controls)>;
    // The per-type attribute the control shows; none for what the base holder maps itself.
    using Attribute =
        std::function<std::shared_ptr<DocumentAttributeBinding>(DocumentEditControls& controls)>;

    // The title key of the block this row starts; empty continues the block of the row before.
    std::string blockTitleKey;
    SlotPath control;
    Factory factory;
    std::string placeholderKey;
    ui::KeyboardType keyboard{};
    InputLimit limit;
    Attribute attribute;
    // Title and placeholder are fixed texts shown as they stand, not keys.
    bool fixedTexts{false};
    // Only the placeholder is a fixed text; the title is a key.
    bool fixedPlaceholder{false};
};

// The factories of the rows, over the Theme's.
namespace editorfactories {
// Theme::textFieldWithPlaceholder with the row's keyboard and limit.
EditorControlRow::Factory textField();
// A Theme person or place field that takes its placeholder and limit from the document strings.
EditorControlRow::Factory
    themeField(std::shared_ptr<InputMaskTextField> (*make)(std::weak_ptr<ui::TextFieldDelegate>,
                                                           const ZTLocalizedStrings&));
// Theme::dateTextFieldWithPlaceholder in the document language.
EditorControlRow::Factory dateField();
// Theme::birthDateWithDelegate.
EditorControlRow::Factory birthDateField();
// Theme::yearPickerTextFieldWithPlaceholder: the years of YearPicker, the wheel at this year.
EditorControlRow::Factory yearPickerField();
// Theme::photoTextFieldWithDelegate.
EditorControlRow::Factory photoField();
// Theme::textViewWithPlaceholder.
EditorControlRow::Factory textView();
// Theme::pickerTextFieldWithPlaceholder over the values the block gives when the form is built.
EditorControlRow::Factory pickerField(std::function<std::vector<PickerValue>()> objects,
                                      bool notSelectedOption = false);
} // namespace editorfactories

// Slot paths and attribute accessors for the rows.
namespace editorrows {
// A slot of a per-type holder.
template <class Holder, class Slot> EditorControlRow::SlotPath slot(Slot Holder::*member) {
    return [member](DocumentEditControls& controls) -> EditControlSlot& {
        return dynamic_cast<Holder&>(controls).*member;
    };
}
// A document attribute of the kind `Document` shown by a slot of the holder.
template <class Document, class Holder, class Control, class Value>
EditorControlRow::Attribute attribute(EditControl<Control, Value> Holder::*member,
                                      const std::optional<Value>& (Document::*get)() const,
                                      void (Document::*set)(std::optional<Value>)) {
    return [member, get, set](DocumentEditControls& controls) -> std::shared_ptr<DocumentAttributeBinding> {
        auto& slot = dynamic_cast<Holder&>(controls).*member;
        return std::make_shared<SlotAttributeBinding<Document, Control, Value>>(
            slot, [get](const Document& d) { return (d.*get)(); },
            [set](Document& d, std::optional<Value> v) { (d.*set)(std::move(v)); });
    };
}
} // namespace editorrows

// Makes the controls of the rows into the holder, binds their attributes and appends one block per
// titled run of rows. A row whose factory makes a control of another kind than its slot takes is a
// programmer error (std::logic_error).
void AddEditorBlocksFromTable(std::span<const EditorControlRow> rows, DocumentEditControls& controls,
                              const EditorControlContext& context,
                              std::vector<std::shared_ptr<EditorBlock>>& blocks);
