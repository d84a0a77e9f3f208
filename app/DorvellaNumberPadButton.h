#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
}

// One key of the tablet's digit pad: its digit large, the letters of a phone key small under it,
// both turning white while the key is held. `character` is what the key types ("<" deletes, an
// empty one types nothing).
class DorvellaNumberPadButton : public ui::Button {
public:
    static std::shared_ptr<DorvellaNumberPadButton>
    create(std::optional<std::string> title, std::optional<std::string> subtitle, std::string character) {
        return ui::make<DorvellaNumberPadButton>(std::move(title), std::move(subtitle), std::move(character));
    }
    static std::shared_ptr<DorvellaNumberPadButton> backspaceButton();
    void init() override;

    static constexpr gfx::Size size() { return {89, 48}; }
    static constexpr const char* kBackspace = "<";
    static constexpr double kSubtitleBaseline = 41;
    static constexpr double kTitleBaseline = 28;

    const std::string& character() const { return m_character; }
    const std::optional<std::string>& title() const { return m_title; }
    const std::optional<std::string>& subtitle() const { return m_subtitle; }
    const std::shared_ptr<ui::Label>& keyTitleLabel() const { return m_keyTitleLabel; }
    const std::shared_ptr<ui::Label>& keySubtitleLabel() const { return m_keySubtitleLabel; }

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

protected:
    DorvellaNumberPadButton(std::optional<std::string> title, std::optional<std::string> subtitle,
                            std::string character);
    void stateDidChange() override;

private:
    void setLabelsColor();

    std::optional<std::string> m_title;
    std::optional<std::string> m_subtitle;
    std::string m_character;
    std::shared_ptr<ui::Label> m_keyTitleLabel;
    std::shared_ptr<ui::Label> m_keySubtitleLabel;
};
