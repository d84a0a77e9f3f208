#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class BarButtonItem;
class Button;
class Label;
class NavigationController;
class View;
} // namespace ui

// A row drawn in the house style (edit fields, settings rows, the categories row): the flags
// Theme::drawDorvellaControl reads.
class DorvellaControl {
public:
    virtual ~DorvellaControl() = default;

    virtual bool topSeparatorHidden() const = 0;
    virtual bool bottomSeparatorHidden() const = 0;
    virtual bool topShadowVisible() const = 0;
    virtual bool bottomShadowVisible() const = 0;
    virtual bool disclosureIndicatorVisible() const = 0;
    // A lighter fill (alpha 0.5 instead of 0.7).
    virtual bool secondaryStyled() const = 0;
    virtual bool isHighlighted() const = 0;
    virtual bool isEnabled() const = 0;
    // No background and no lines at all.
    virtual bool isTransparent() const = 0;
    // Keeps the normal fill while highlighted.
    virtual bool isHighlightColorDisabled() const = 0;
};

// The flags of a DorvellaControl as plain values, for rows that keep them in one place.
struct DorvellaControlFlags {
    bool topSeparatorHidden{false};
    bool bottomSeparatorHidden{false};
    bool topShadowVisible{false};
    bool bottomShadowVisible{false};
    bool disclosureIndicatorVisible{false};
    bool secondaryStyled{false};
    bool highlighted{false};
    bool enabled{true};
    bool transparent{false};
    bool highlightColorDisabled{false};
};

// The style sheet of the whole program: every screen, row and page asks it for its faces,
// colours and paddings instead of naming them. Class operations only; it holds no state.
class Theme final {
public:
    Theme() = delete;

    // -- faces
    static gfx::Font lightFontWithSize(double size);
    static gfx::Font mediumFontWithSize(double size);
    static gfx::Font boldFontWithSize(double size);
    static gfx::Font fontWithSize(double size);
    static gfx::Font italicFontWithSize(double size);
    // Light, 14 on the phone and 16 on the tablet.
    static gfx::Font settingsControlsTitleFont();
    // Regular, 14 on the phone and 16 on the tablet.
    static gfx::Font settingsControlsDetailFont();

    // -- colours (opaque)
    static gfx::Color blueTintColor();
    static gfx::Color navigationBarTintColor();
    static gfx::Color grayTextColor();
    static gfx::Color darkRedColor();
    static gfx::Color textFieldPlaceholderColor();
    static gfx::Color textFieldPlaceholderColorInvalid();
    static gfx::Color pinPasswordEditColor();
    static gfx::Color pinPasswordEditInvalidColor();
    static gfx::Color documentPageRedColor();
    static gfx::Color documentPageDarkRedColor();
    static gfx::Color settingsButtonHighlightColor();
    static gfx::Color settingsButtonSeparatorColor();
    static gfx::Color settingsButtonShadowColor();

    // -- metrics, in points
    static double navigationBarDefaultFontSize() { return 18; }
    static double dorvellaControlPadding() { return 18; }
    static double settingsControlsVerticalPadding() { return 35; }
    static gfx::Size editScanThumbnailSize() { return {137, 178}; }
    // The editor's size, doubled on the tablet.
    static gfx::Size viewScanThumbnailSize();

    // -- solid buttons: type 0 red, 1 blue, 2 brown; any other type leaves the button alone
    static void setUpButton(ui::Button& button, const std::string& title, int type);
    static void setUpRedButton(ui::Button& button, const std::string& title);
    static void setUpBlueButton(ui::Button& button, const std::string& title);
    static void setUpBrownButton(ui::Button& button, const std::string& title);
    // One colour: the title in white, the colour as the normal background, corners of 2.
    static void setUpButton(ui::Button& button, const std::string& title, const gfx::Color& color);
    static void setUpAppearance();
    // Shows the status band in light content.
    static void restoreStatusBar();

    // -- navigation bars
    // Orange translucent bar with white title and items, the "navigationBarBack" arrow.
    static void setNavigationControllerStyleDefault(ui::NavigationController& navigation);
    // White bar with black title and items, the "navigationBarBackBlack" arrow (form sheets on the tablet).
    static void setNavigationControllerStyleWhite(ui::NavigationController& navigation);
    static std::shared_ptr<ui::Label> navigationBarLabelWithTitle(const std::string& title, double fontSize,
                                                                  const gfx::Color& textColor);
    // The label in a view 44 points high, for a navigation item's title view.
    static std::shared_ptr<ui::View>
    navigationBarTitleViewWithTitle(const std::string& title, double fontSize, const gfx::Color& textColor);
    static std::shared_ptr<ui::View> navigationBarTitleViewWithTitle(const std::string& title,
                                                                     const gfx::Color& textColor);

    // -- bar items; the list forms hold exactly one item, ready for a navigation item's list
    using Action = std::function<void()>;
    using Items = std::vector<std::shared_ptr<ui::BarButtonItem>>;
    // The back item screens give their navigation items: an empty title, so only the arrow shows.
    static std::shared_ptr<ui::BarButtonItem> backButton();
    static Items barButtonWithTitle(const std::string& title, double fontSize, Action action);
    static Items barButtonWithTitle(const std::string& title, Action action);
    static Items barCancelButton(Action action, double fontSize = navigationBarDefaultFontSize());
    static Items barSaveButton(Action action, double fontSize = navigationBarDefaultFontSize());
    static Items barAddButton(Action action, double fontSize = navigationBarDefaultFontSize());
    static Items barSelectButton(Action action);
    // The named image in its own colours, moved down by one point.
    static Items barButtonWithImageName(const std::string& name, Action action);
    static Items barSettingsButton(Action action);
    static Items barCloseButton(Action action);
    static Items barEditButton(Action action);
    static Items barCreateButton(Action action);

    // -- rows
    // Draws the background of a house-style row into the context: the fill, the separators along
    // the top and bottom edges and the shadow lines inside them, placed from the origin with the
    // rectangle's width and height.
    static void drawDorvellaControl(const DorvellaControl& control, gfx::Context& context,
                                    const gfx::Rect& rect);
    static void drawDorvellaControl(const DorvellaControlFlags& flags, gfx::Context& context,
                                    const gfx::Rect& rect);

    // ---- Edit field and picker factories (declared by the text-input work in this block) ----
    // ---- end of the field factories ----
};
