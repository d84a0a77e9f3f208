#pragma once

#include "foundation/core/PickerValue.h"
#include "foundation/ui/Theme.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ImageView;
class Label;
class Switch;
} // namespace ui
class PickerTextField;

// The full-width row control of the settings screens, the first-run panel and the editors: from
// left to right an optional icon, a title, and at the right a detail text, a detail picker (a
// value chosen on a wheel in place), a switch or the disclosure arrow. It has the look of the edit
// fields (the house row, painted behind its parts). Parts appear when first asked for and stay
// (the icon alone can be taken away); once a row has a switch it never shows the arrow again.
class SettingsButton : public ui::Control, public DorvellaControl {
public:
    using SwitchAction = std::function<void(ui::Switch& sender)>;
    using Transform = std::function<std::string(const PickerValue&)>;
    using DidPick = std::function<void(const PickerValue&)>;

    static std::shared_ptr<SettingsButton> create(const gfx::Rect& frame = {}) {
        return ui::make<SettingsButton>(frame);
    }
    void init() override;
    // Light, 14 points.
    static gfx::Font defaultTitleFont();

    // -- content
    std::shared_ptr<const gfx::Image> icon() const;
    // Null takes the icon view away.
    void setIcon(std::shared_ptr<const gfx::Image> image);
    std::string title() const;
    void setTitle(const std::string& title);
    // An attributed title is shown as given: later title fonts and colours do not touch it.
    void setAttributedTitle(const gfx::AttributedString& title);
    bool isAttributedTitle() const { return m_attributedTitle; }
    std::string detail() const;
    // A non-empty text makes the detail label on first use; an empty one empties it.
    void setDetail(const std::string& detail);
    // Touch-up-inside.
    using Control::addTarget;
    void addTarget(std::function<void()> action);
    // Adds a switch (once; later calls do nothing): it is set to `initialOn` while the stored
    // state stays off, and the arrow goes for good. The action runs after every user turn.
    void addSwitch(SwitchAction action, bool initialOn = false);
    bool isSwitchOn() const { return m_switchOn; }
    void setSwitchOn(bool on);
    // A value picked on a wheel in place, at the right; a tap on the row brings the wheel with a
    // Done bar, a second tap, Return or Escape takes it away. The owner hears picks through `didPick`.
    void addDetailPicker(std::vector<PickerValue> objects, Transform labelTitle, Transform pickerTitles,
                         DidPick didPick);
    // The picker's value; none without a picker.
    PickerValue detailObject() const;
    void setDetailObject(const PickerValue& value);

    // -- parts, each null until it exists
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<ui::ImageView>& iconImageView() const { return m_iconView; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return m_detailLabel; }
    const std::shared_ptr<PickerTextField>& detailTextField() const { return m_detailPicker; }
    const std::shared_ptr<ui::Switch>& switchControl() const { return m_switch; }
    const std::shared_ptr<ui::ImageView>& disclosureIndicatorImageView() const { return m_arrowView; }

    // -- look
    const std::optional<gfx::Font>& titleFont() const { return m_titleFont; }
    // None stands for the default title font.
    void setTitleFont(std::optional<gfx::Font> font);
    const std::optional<gfx::Font>& detailFont() const { return m_detailFont; }
    void setDetailFont(std::optional<gfx::Font> font);
    const gfx::Color& titleColor() const { return m_titleColor; }
    void setTitleColor(const gfx::Color& color);
    const std::optional<gfx::Color>& detailColor() const { return m_detailColor; }
    void setDetailColor(std::optional<gfx::Color> color);
    const std::optional<gfx::Color>& switchOffTitleColor() const { return m_switchOffTitleColor; }
    void setSwitchOffTitleColor(std::optional<gfx::Color> color);
    // 0 (the default) cuts a title that does not fit its room; above 0 a plain title first gives
    // up whole points down to this size. The room ends where the content at the right ends and is
    // kept symmetric for a centred title.
    double minimumTitleFontSize() const;
    void setMinimumTitleFontSize(double size);
    bool titlePositionAlwaysLeft() const { return m_titleAlwaysLeft; }
    void setTitlePositionAlwaysLeft(bool left);
    double padding() const { return m_padding; }
    void setPadding(double padding);
    double iconPadding() const { return m_iconPadding; }
    void setIconPadding(double padding) { m_iconPadding = padding; }
    double iconTitlePadding() const { return m_iconTitlePadding; }
    void setIconTitlePadding(double padding) { m_iconTitlePadding = padding; }
    // Where the content at the right ends: 10 points before the arrow, else the padding.
    double contentEndX() const;

    // -- row look flags
    bool topSeparatorHidden() const override { return m_topSeparatorHidden; }
    void setTopSeparatorHidden(bool hidden);
    bool bottomSeparatorHidden() const override { return m_bottomSeparatorHidden; }
    void setBottomSeparatorHidden(bool hidden);
    bool topShadowVisible() const override { return m_topShadowVisible; }
    void setTopShadowVisible(bool visible);
    bool bottomShadowVisible() const override { return m_bottomShadowVisible; }
    void setBottomShadowVisible(bool visible);
    bool disclosureIndicatorVisible() const override { return m_arrowVisible; }
    // Ignored once the row has a switch.
    void setDisclosureIndicatorVisible(bool visible);
    bool secondaryStyled() const override { return m_secondaryStyled; }
    // Dims the title a little (alpha 0.8).
    void setSecondaryStyled(bool styled);
    bool isTransparent() const override { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    bool isHighlightColorDisabled() const override { return m_highlightColorDisabled; }
    void setHighlightColorDisabled(bool disabled) { m_highlightColorDisabled = disabled; }
    bool isHighlighted() const override { return Control::isHighlighted(); }
    bool keyDown(const ui::KeyPress& press) override;
    bool isEnabled() const override { return Control::isEnabled(); }

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    static constexpr double kContentEndGap = 10;

protected:
    using Control::Control;
    void stateDidChange() override;

private:
    void updateTitleAlpha();
    void applySwitchTitleColor();
    void switchChanged();
    void detailTapped();

    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::ImageView> m_iconView;
    std::shared_ptr<ui::Label> m_detailLabel;
    std::shared_ptr<PickerTextField> m_detailPicker;
    std::shared_ptr<ui::Switch> m_switch;
    std::shared_ptr<ui::ImageView> m_arrowView;
    SwitchAction m_switchAction;
    bool m_switchOn{false};
    bool m_attributedTitle{false};
    std::optional<gfx::Font> m_titleFont;
    std::optional<gfx::Font> m_detailFont;
    gfx::Color m_titleColor{Theme::grayTextColor()};
    std::optional<gfx::Color> m_detailColor;
    std::optional<gfx::Color> m_switchOffTitleColor;
    double m_padding{Theme::dorvellaControlPadding()};
    double m_iconPadding{Theme::dorvellaControlPadding()};
    double m_iconTitlePadding{Theme::dorvellaControlPadding()};
    bool m_titleAlwaysLeft{false};
    bool m_topSeparatorHidden{false};
    bool m_bottomSeparatorHidden{false};
    bool m_topShadowVisible{false};
    bool m_bottomShadowVisible{false};
    bool m_arrowVisible{false};
    bool m_secondaryStyled{false};
    bool m_transparent{false};
    bool m_highlightColorDisabled{false};
};
