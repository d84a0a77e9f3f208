#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/EditorBlock.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class EnumPicker;
class IconPickerTextField;
class IconTextPicker;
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
// Theme::switchedEditButtonWithTitle titled with the row's placeholder, off at first, no action.
EditorControlRow::Factory switchRow();
// The values of an enumeration in its display order, for pickerField.
template <class Enum> std::function<std::vector<PickerValue>()> enumValues() {
    return [] {
        std::vector<PickerValue> values;
        for (const auto& value : Enum::allObjects())
            values.emplace_back(value);
        return values;
    };
}
// Theme::pickerTextFieldWithPlaceholder over a picker made for the form (e.g. months in the
// document language).
EditorControlRow::Factory
enumPickerField(std::function<std::shared_ptr<EnumPicker>(const EditorControlContext& context)> makePicker);
// Theme::iconPickerTextFieldWithPlaceholder over a new picker; `setUp`, when given, dresses the made
// field (titles in the document language, ...).
EditorControlRow::Factory iconPickerField(
    std::function<std::shared_ptr<IconTextPicker>()> makePicker,
    std::function<void(IconPickerTextField& field, const EditorControlContext& context)> setUp = {});
} // namespace editorfactories

// Slot paths and attribute accessors for the rows.
namespace editorrows {
// A slot of a per-type holder.
template <class Holder, class Slot> EditorControlRow::SlotPath slot(Slot Holder::*member) {
    return [member](DocumentEditControls& controls) -> EditControlSlot& {
        return dynamic_cast<Holder&>(controls).*member;
    };
}
// A slot reached through the holder, of its groups or nested groups:
// `at<RuPassportEditControls>([](auto& c) -> auto& { return c.registration.residence.region; })`.
template <class Holder, class Path> EditorControlRow::SlotPath at(Path path) {
    return [path](DocumentEditControls& controls) -> EditControlSlot& {
        return path(dynamic_cast<Holder&>(controls));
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
// A document attribute holding a value of the enumeration `Enum`, shown by a picker slot of the holder.
template <class Document, class Enum, class Holder>
EditorControlRow::Attribute enumAttribute(PickerEditControl Holder::*member,
                                          const std::shared_ptr<const Enum>& (Document::*get)() const,
                                          void (Document::*set)(std::shared_ptr<const Enum>)) {
    return [member, get, set](DocumentEditControls& controls) -> std::shared_ptr<DocumentAttributeBinding> {
        auto& slot = dynamic_cast<Holder&>(controls).*member;
        return std::make_shared<SlotAttributeBinding<Document, EditTextField, PickerValue>>(
            slot, [get](const Document& d) { return editcontrols::pickerValue<Enum>((d.*get)()); },
            [set](Document& d, std::optional<PickerValue> v) { (d.*set)(editcontrols::enumValue<Enum>(v)); });
    };
}
// The rows of the parts, in order: a table made of shared runs of rows and a form's own.
std::vector<EditorControlRow> joined(std::initializer_list<std::vector<EditorControlRow>> parts);
} // namespace editorrows

// Makes the controls of the rows into the holder, binds their attributes and appends one block per
// titled run of rows. A row whose factory makes a control of another kind than its slot takes is a
// programmer error (std::logic_error).
void AddEditorBlocksFromTable(std::span<const EditorControlRow> rows, DocumentEditControls& controls,
                              const EditorControlContext& context,
                              std::vector<std::shared_ptr<EditorBlock>>& blocks);
