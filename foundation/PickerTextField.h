#pragma once

#include "foundation/EditTextField.h"
#include "foundation/EnumPicker.h"
#include "foundation/PickerTextFieldDelegate.h"
#include "platform/ui/PickerView.h"

#include <functional>
#include <memory>

class PickerTextField;

// The value field's own delegate: passes every question to the screen, picks the wheel's row
// when editing begins, and forgets the value when the field is cleared.
class PickerTextFieldProxy final : public PickerTextFieldDelegate {
public:
    explicit PickerTextFieldProxy(PickerTextField& field) : m_field(field) {}
    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) { m_outer = std::move(outer); }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void pickerTextFieldDidPickObject(ui::TextField& field, const PickerValue& value) override;

private:
    PickerTextField& m_field; // the field owns its delegate
    std::weak_ptr<ui::TextFieldDelegate> m_outer;
};

// A field whose value is chosen on a wheel from a value list (an EnumPicker): the text is the
// value's title (or what transformTextFieldText makes of it). No edit menu.
class PickerTextField : public EditTextField, public EnumPickerDelegate {
public:
    static std::shared_ptr<PickerTextField> create(const gfx::Rect& frame = {}) {
        return ui::make<PickerTextField>(frame);
    }
    void init() override;

    // Wires the picker to the wheel and to this field.
    void setPicker(std::shared_ptr<EnumPicker> picker);
    const std::shared_ptr<EnumPicker>& picker() const { return m_picker; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return m_pickerView; }

    PickerValue object() const override { return m_object; }
    // Stores the value; a value also turns the wheel to it and shows its text; none keeps both.
    void setObject(const PickerValue& value) override;
    // Turns the wheel to the value's row; none, or a value without a row, turns nothing.
    void setSelectedObject(const PickerValue& value);

    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) {
        m_proxy->setOuterDelegate(std::move(outer));
    }
    void setPickerBackgroundColor(const gfx::Color& color) { m_pickerView->setBackgroundColor(color); }
    void setInvalidateSuperviewLayoutOnChange(bool invalidate) { m_invalidateSuperview = invalidate; }
    void setTransformTextFieldText(std::function<std::string(const PickerValue&)> transform) {
        m_transformText = std::move(transform);
    }
    void setDidPickObject(std::function<void(const PickerValue&)> didPick) { m_didPick = std::move(didPick); }
    bool nextTimeDisablePickValueOnBeginEdit() const { return m_skipPick; }
    void setNextTimeDisablePickValueOnBeginEdit(bool skip) { m_skipPick = skip; }

    void pickerViewDidSelectRow(ui::PickerView& picker, int row, const std::string& title,
                                const PickerValue& value) override;

protected:
    using EditTextField::EditTextField;

private:
    friend class PickerTextFieldProxy;
    // The wheel's row picked into the field without telling anyone (the start of editing).
    void pickSelectedRow();

    std::shared_ptr<ui::PickerView> m_pickerView;
    std::shared_ptr<PickerTextFieldProxy> m_proxy;
    std::shared_ptr<EnumPicker> m_picker;
    PickerValue m_object;
    bool m_invalidateSuperview{false};
    bool m_skipPick{false};
    std::function<std::string(const PickerValue&)> m_transformText;
    std::function<void(const PickerValue&)> m_didPick;
};
