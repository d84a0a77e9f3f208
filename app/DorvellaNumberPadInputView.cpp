/*
 * Makes the keys of the digit pad, lays them out in a grid and turns a tap into a change of the
 * attached text field. The order of the buttons in the vector is also their place on the pad, row
 * by row. A tap passes from the button's action to buttonTap, which works out a range at the end
 * of the text and asks the field to replace it.
 */
#include "app/DorvellaNumberPadInputView.h"

#include "app/DorvellaNumberPadButton.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WeakSelf.h"

#include <array>
#include <optional>

namespace {

// A null subtitle means no subtitle at all, which the button lays out differently from a single
// space.
struct Key {
    const char* title;
    const char* subtitle;
    const char* character;
};

// The first eleven keys; the twelfth is the backspace.
constexpr std::array<Key, 11> kKeys{{{"1", " ", "1"},
                                     {"2", "ABC", "2"},
                                     {"3", "DEF", "3"},
                                     {"4", "GHI", "4"},
                                     {"5", "JKL", "5"},
                                     {"6", "MNO", "6"},
                                     {"7", "PQRS", "7"},
                                     {"8", "TUV", "8"},
                                     {"9", "WXYZ", "9"},
                                     {" ", " ", ""},
                                     {"0", nullptr, "0"}}};

// The null test is needed because a std::string must not be built from a null pointer.
std::optional<std::string> text(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

void DorvellaNumberPadInputView::init() {
    DorvellaInput::init();
    for (const auto& key : kKeys)
        m_buttons.push_back(
            DorvellaNumberPadButton::create(text(key.title), text(key.subtitle), key.character));
    // Must be added last: index 11 is the bottom right cell.
    m_buttons.push_back(DorvellaNumberPadButton::backspaceButton());
    // The pad owns the buttons and they own their actions, so a shared pointer to the pad in an
    // action would keep all of them alive for good.
    const auto weak = ui::weakSelf(this);
    for (const auto& button : m_buttons) {
        button->addAction(
            [weak](ui::Control& control) {
                // The downcast holds because this action is added only to the buttons made above.
                if (auto pad = weak.lock())
                    pad->buttonTap(static_cast<const DorvellaNumberPadButton&>(control));
            },
            ui::ControlEvent::TouchUpInside);
        addSubview(button);
    }
}

gfx::Size DorvellaNumberPadInputView::sizeThatFits(gfx::Size) const {
    const auto key = DorvellaNumberPadButton::size();
    // Gaps run on both outer sides as well as between keys: 3 * 89 + 4 * 13 = 319 wide and 4 * 48
    // + 5 * 21 = 297 high.
    return {kColumns * key.width + (kColumns + 1) * kHorizontalGap, 4 * key.height + 5 * kVerticalGap};
}

void DorvellaNumberPadInputView::layoutSubviews() {
    DorvellaInput::layoutSubviews();
    const auto key = DorvellaNumberPadButton::size();
    // Centres the grid across a wider view: at a width of 768 the first key starts at (768 - 319)
    // / 2 + 13 = 237.5. Rows are not centred but counted from the top.
    const double left = (bounds().width() - sizeThatFits({}).width) / 2 + kHorizontalGap;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // Row 3, column 1 gives 3 * 3 + 1 = 10, the "0" key.
            const auto index = static_cast<std::size_t>(row * kColumns + column);
            if (index >= m_buttons.size())
                continue;
            m_buttons[index]->setFrame({left + column * (key.width + kHorizontalGap),
                                        kVerticalGap + row * (key.height + kVerticalGap), key.width,
                                        key.height});
        }
}

// For a text of length 3, backspace gives {2, 1}, the last character, and a digit gives {3, 0}, an
// insertion at the end. Backspace needs a length of at least 1, since 0 - 1 would wrap round in an
// unsigned type; buttonTap returns early in that case.
core::text::Range DorvellaNumberPadInputView::replacementRangeWithCharacter(const std::string& character,
                                                                            std::size_t textLength) {
    if (character == DorvellaNumberPadButton::kBackspace)
        return {textLength - 1, 1};
    return {textLength, 0};
}

void DorvellaNumberPadInputView::buttonTap(const DorvellaNumberPadButton& button) {
    const auto& character = button.character();
    const auto field = textField();
    // The field is held weakly, so it may be unset or gone; the blank key carries an empty
    // character.
    if (character.empty() || !field)
        return;
    const bool backspace = character == DorvellaNumberPadButton::kBackspace;
    const auto length = core::text::length(field->text());
    if (backspace && length == 0)
        return;
    // The field asks its delegate first and changes only when it agrees.
    field->replaceRange(replacementRangeWithCharacter(character, length), backspace ? "" : character);
}
