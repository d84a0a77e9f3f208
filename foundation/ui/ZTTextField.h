#pragma once

#include "platform/ui/TextField.h"

#include <functional>
#include <memory>

// A text field whose edit menu a block may govern: while a block is set, it alone answers which
// edit actions (copy, cut, paste, select, select all, delete) the field offers, for the menu and
// for Ctrl+X/C/V/A alike. The picker fields set one that answers no to everything.
class ZTTextField : public ui::TextField {
public:
    using CanPerformActionBlock = std::function<bool(const ZTTextField& field, ui::EditAction action)>;

    static std::shared_ptr<ZTTextField> create(const gfx::Rect& frame = {}) {
        return ui::make<ZTTextField>(frame);
    }

    const CanPerformActionBlock& canPerformActionBlock() const { return m_canPerformAction; }
    void setCanPerformActionBlock(CanPerformActionBlock block) { m_canPerformAction = std::move(block); }

    bool canPerformAction(ui::EditAction action) const override;

protected:
    using TextField::TextField;

private:
    CanPerformActionBlock m_canPerformAction;
};
