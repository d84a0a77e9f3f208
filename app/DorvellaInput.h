#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {
class TextField;
}

// An on-screen input view that types into a text field it is given (the tablet's digit pad), by
// the field's own change filter, as a keyboard would.
class DorvellaInput : public ui::View {
public:
    // The space around the keys; the screen measures the pad from its top inset.
    virtual gfx::EdgeInsets contentOffset() const = 0;
    std::shared_ptr<ui::TextField> textField() const { return m_textField.lock(); }
    void setTextField(std::weak_ptr<ui::TextField> field) { m_textField = std::move(field); }

protected:
    using ui::View::View;

private:
    std::weak_ptr<ui::TextField> m_textField;
};
