#pragma once

#include "foundation/EditTextField.h"
#include "foundation/IconTextPicker.h"
#include "foundation/PickerTextFieldDelegate.h"
#include "platform/ui/PickerView.h"

#include <functional>
#include <memory>

class IconPickerTextField;

// The icon field's own delegate: passes every question to the screen, picks the wheel's row
// when editing begins, and on a clear forgets the value and takes the icon away.
class IconPickerTextFieldDelegate final : public PickerTextFieldDelegate {
public:
    explicit IconPickerTextFieldDelegate(IconPickerTextField& field) : m_field(field) {}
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
    IconPickerTextField& m_field; // the field owns its delegate
    std::weak_ptr<ui::TextFieldDelegate> m_outer;
};

// A field whose value is chosen on a wheel of icons (card colours, payment systems): the text is
// the object's title and its icon stands at the left. No edit menu.
class IconPickerTextField : public EditTextField, public IconTextPickerDelegate {
public:
    using Object = IconTextPicker::Object;

    static std::shared_ptr<IconPickerTextField> create(const gfx::Rect& frame = {}) {
        return ui::make<IconPickerTextField>(frame);
    }
    void init() override;

    // Wires the picker to the wheel and to this field.
    void setPicker(std::shared_ptr<IconTextPicker> picker);
    const std::shared_ptr<IconTextPicker>& picker() const { return m_picker; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return m_pickerView; }

    const Object& iconObject() const { return m_object; }
    // Stores the object (none too), turns the wheel to it, shows its icon and its text.
    void setIconObject(Object object);
    // The value as an enumeration value; anything else counts as none.
    PickerValue object() const override;
    void setObject(const PickerValue& value) override;
    // Turns the wheel to the object's row; none, or an object not in the list, turns nothing.
    void setSelectedObject(const Object& object);

    void setOuterDelegate(std::weak_ptr<ui::TextFieldDelegate> outer) {
        m_proxy->setOuterDelegate(std::move(outer));
    }
    void setPickerBackgroundColor(const gfx::Color& color) { m_pickerView->setBackgroundColor(color); }
    void setTransformTextFieldText(std::function<std::string(const Object&)> transform) {
        m_transformText = std::move(transform);
    }
    bool nextTimeDisablePickValueOnBeginEdit() const { return m_skipPick; }
    void setNextTimeDisablePickValueOnBeginEdit(bool skip) { m_skipPick = skip; }

    void pickerViewDidSelectObject(ui::PickerView& picker, const Object& object, int index) override;

protected:
    using EditTextField::EditTextField;

private:
    friend class IconPickerTextFieldDelegate;
    // The wheel's row picked into the field without telling anyone (the start of editing).
    void pickSelectedRow();
    // A clear: the value and the icon go (the clear itself empties the text).
    void forgetValue();

    std::shared_ptr<ui::PickerView> m_pickerView;
    std::shared_ptr<IconPickerTextFieldDelegate> m_proxy;
    std::shared_ptr<IconTextPicker> m_picker;
    Object m_object;
    bool m_skipPick{false};
    std::function<std::string(const Object&)> m_transformText;
};
