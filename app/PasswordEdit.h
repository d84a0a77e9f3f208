#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class DorvellaInput;
class PasswordEditDelegate;

// A view that shows what a password screen holds and hands it every keystroke: the contract the
// screen's state machine drives. The view never changes its own text (see PasswordEditDelegate).
class PasswordEdit : public ui::View {
public:
    // The y of the view's middle line in its own coordinates; the screen centres on it.
    virtual double editCenterLineY() const = 0;
    // The part a person reads, in the view's coordinates: the field (or the row of places) with
    // its hint button and the line under it; an alert about the field keeps it in sight.
    virtual gfx::Rect readableFrame() const = 0;
    // The on-screen pad that types into this view (null: the system keyboard band).
    virtual void setInputView(const std::shared_ptr<DorvellaInput>& inputView) = 0;
    virtual void setDelegate(std::weak_ptr<PasswordEditDelegate> delegate) = 0;
    virtual void setMinimumInputLength(int length) = 0;
    // 0: no limit.
    virtual void setMaximumInputLength(int length) = 0;
    // While busy every keystroke is dropped and the view gives up the keyboard focus.
    virtual void setBusy(bool busy) = 0;
    virtual void setInvalidStyle(bool invalid) = 0;
    virtual void setText(const std::string& text) = 0;
    virtual void setPlaceholder(const std::string& placeholder) = 0;
    virtual void setKeyboardType(ui::KeyboardType type) = 0;
    virtual void setReturnKeyType(ui::ReturnKeyType type) = 0;
    virtual void setAutocapitalizationType(ui::Capitalization type) = 0;
    virtual void setEnablesReturnKeyAutomatically(bool enables) = 0;
    virtual void setHintButtonHidden(bool hidden) = 0;
    virtual void setFont(const gfx::Font& font) = 0;
    virtual void setTextColor(const gfx::Color& color) = 0;
    virtual void setPlaceholderColor(const gfx::Color& color) = 0;

protected:
    using ui::View::View;
};
