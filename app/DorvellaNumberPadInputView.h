#pragma once

#include "app/DorvellaInput.h"
#include "platform/core/Text.h"

#include <memory>
#include <string>
#include <vector>

class DorvellaNumberPadButton;

// The tablet's digit pad: twelve keys in four rows of three (1-9, a blank key, 0, backspace) that
// type into the given field through the field's own change filter, as the keyboard does.
class DorvellaNumberPadInputView : public DorvellaInput {
public:
    static std::shared_ptr<DorvellaNumberPadInputView> create() {
        return ui::make<DorvellaNumberPadInputView>();
    }
    void init() override;

    static constexpr int kColumns = 3;
    static constexpr double kHorizontalGap = 13;
    static constexpr double kVerticalGap = 21;

    gfx::EdgeInsets contentOffset() const override {
        return {kVerticalGap, kHorizontalGap, kVerticalGap, kHorizontalGap};
    }
    // 319 x 297, whatever is offered.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    const std::vector<std::shared_ptr<DorvellaNumberPadButton>>& buttons() const { return m_buttons; }
    // What a key does to the field: backspace removes the last character, a digit is added at the
    // end, the blank key does nothing.
    void buttonTap(const DorvellaNumberPadButton& button);
    // The range a key replaces in the field's text of that length.
    static core::text::Range replacementRangeWithCharacter(const std::string& character,
                                                           std::size_t textLength);

protected:
    DorvellaNumberPadInputView() = default;

private:
    std::vector<std::shared_ptr<DorvellaNumberPadButton>> m_buttons;
};
