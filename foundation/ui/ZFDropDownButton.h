#pragma once

#include "platform/ui/Button.h"

#include <memory>

// The header of a drop-down: a button whose content view fills it.
class ZFDropDownButton : public ui::Button {
public:
    static std::shared_ptr<ZFDropDownButton> create() { return ui::make<ZFDropDownButton>(); }

    const std::shared_ptr<ui::View>& dropDownContentView() const { return m_content; }
    // Takes the previous content out and puts this one in.
    void setDropDownContentView(std::shared_ptr<ui::View> view);
    void layoutSubviews() override;

protected:
    ZFDropDownButton() : Button(ui::ButtonType::Custom) {}

private:
    std::shared_ptr<ui::View> m_content;
};
