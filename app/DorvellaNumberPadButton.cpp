/*
 * Draws one key of the digit pad as a background picture with two labels over it. The constructor
 * only stores the texts; init makes the labels, and both colouring and layout then rely on them
 * being there. Each state change recolours the labels to suit the picture, and layout sets them on
 * fixed baselines so that neighbouring keys line up.
 */
#include "app/DorvellaNumberPadButton.h"

#include "foundation/ui/Theme.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/Label.h"

// The frame can use size() before any member is set, because it is a static constant function.
DorvellaNumberPadButton::DorvellaNumberPadButton(std::optional<std::string> title,
                                                 std::optional<std::string> subtitle, std::string character)
    : ui::Button(ui::ButtonType::Custom, {{0, 0}, size()}), m_title(std::move(title)),
      m_subtitle(std::move(subtitle)), m_character(std::move(character)) {}

void DorvellaNumberPadButton::init() {
    ui::Button::init();
    // The typed character, not a title, marks the backspace key, which gets its own pair of
    // pictures.
    const bool backspace = m_character == kBackspace;
    setBackgroundImage(gfx::imageNamed(backspace ? "numberPadButtonBackspace" : "numberPadButton"),
                       ui::ControlState::Normal);
    setBackgroundImage(
        gfx::imageNamed(backspace ? "numberPadButtonBackspaceHighlighted" : "numberPadButtonHighlighted"),
        ui::ControlState::Highlighted);
    m_keyTitleLabel = ui::Label::create();
    m_keyTitleLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_keyTitleLabel->setFont(Theme::fontWithSize(25));
    // A missing title or subtitle becomes an empty text, so both labels exist on every key and
    // later code need not test for them.
    m_keyTitleLabel->setText(m_title.value_or(""));
    // The labels lie over the button and must not take the touch from it.
    m_keyTitleLabel->setUserInteractionEnabled(false);
    addSubview(m_keyTitleLabel);
    m_keySubtitleLabel = ui::Label::create();
    m_keySubtitleLabel->setTextAlignment(gfx::TextAlignment::Center);
    m_keySubtitleLabel->setFont(Theme::fontWithSize(12));
    m_keySubtitleLabel->setText(m_subtitle.value_or(""));
    m_keySubtitleLabel->setUserInteractionEnabled(false);
    addSubview(m_keySubtitleLabel);
    setLabelsColor();
}

std::shared_ptr<DorvellaNumberPadButton> DorvellaNumberPadButton::backspaceButton() {
    return create(std::nullopt, std::nullopt, kBackspace);
}

gfx::Size DorvellaNumberPadButton::sizeThatFits(gfx::Size) const {
    return size();
}

void DorvellaNumberPadButton::stateDidChange() {
    ui::Button::stateDidChange();
    setLabelsColor();
}

// Uses both labels untested, so it may run only after init has made them.
void DorvellaNumberPadButton::setLabelsColor() {
    const auto color = isHighlighted() ? gfx::Color::white() : Theme::grayTextColor();
    m_keyTitleLabel->setTextColor(color);
    m_keySubtitleLabel->setTextColor(color);
}

void DorvellaNumberPadButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    const double width = bounds().width();
    const auto subtitle = m_keySubtitleLabel->sizeThatFits({width, 1e6});
    // A label's frame is placed by its first baseline.
    m_keySubtitleLabel->setFrame({0, 0, width, subtitle.height});
    // The baseline is measured in the label's own frame, hence the first placing at 0. If it lies
    // 11 below the label's top, the label moves to y = 41 - 11 = 30.
    m_keySubtitleLabel->setFrame(
        {0, kSubtitleBaseline - m_keySubtitleLabel->firstBaselineY(), width, subtitle.height});
    const auto title = m_keyTitleLabel->sizeThatFits({width, 1e6});
    m_keyTitleLabel->setFrame({0, 0, width, title.height});
    // Only a truly empty subtitle centres the title: a 30 high title on a 48 high key gets y = 9.
    // A subtitle of one space is not empty, so such a key keeps its title on the same baseline as
    // the keys with letters.
    const double titleY = m_keySubtitleLabel->text().empty()
                              ? (bounds().height() - title.height) / 2
                              : kTitleBaseline - m_keyTitleLabel->firstBaselineY();
    m_keyTitleLabel->setFrame({0, titleY, width, title.height});
}
