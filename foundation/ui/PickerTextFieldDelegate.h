#pragma once

#include "foundation/core/PickerValue.h"
#include "platform/ui/TextFieldDelegate.h"

// The delegate of the fields whose value is picked on a wheel: told after every pick.
class PickerTextFieldDelegate : public ui::TextFieldDelegate {
public:
    virtual void pickerTextFieldDidPickObject(ui::TextField& /*field*/, const PickerValue& /*value*/) {}
};
