#pragma once

#include "editing/EditControl.h"

#include <memory>

// A control place of a form whose control shows no document attribute of its own (a row that
// opens another screen): it only holds the control, so a block table can make it.
template <class Control> class UnmappedControlSlot final : public EditControlSlot {
public:
    const std::shared_ptr<Control>& control() const { return m_control; }
    std::shared_ptr<ui::View> view() const override { return m_control; }
    bool setView(const std::shared_ptr<ui::View>& view) override {
        auto control = std::dynamic_pointer_cast<Control>(view);
        if (view && !control)
            return false;
        m_control = std::move(control);
        return true;
    }
    bool isChanged() const override { return false; }
    bool is(const ui::View* view) const {
        return m_control && static_cast<const ui::View*>(m_control.get()) == view;
    }

private:
    std::shared_ptr<Control> m_control;
};
