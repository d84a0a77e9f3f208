/*
 * Supplies the shared look: fonts, colours, the painting of a control row, solid buttons,
 * navigation bar styles and bar items. Nothing is stored here; a call builds its result or changes
 * the object passed in, apart from the two that set the text input tints and the status bar.
 * Variants funnel into one worker: both row entries into the one taking flags, both bar styles
 * into styleBar, the text items into textItem and the title views into
 * navigationBarLabelWithTitle. A change in a worker therefore reaches all its callers.
 */
#include "foundation/ui/Theme.h"

#include "foundation/core/Environment.h"
#include "foundation/core/ImageHelpers.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/core/SharedGraphics.h"
#include "foundation/ui/PageControlTitleView.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <cmath>

namespace {

// The flags of a control read once, so both drawing entries share one body.
DorvellaControlFlags flagsOf(const DorvellaControl& control) {
    DorvellaControlFlags flags;
    flags.topSeparatorHidden = control.topSeparatorHidden();
    flags.bottomSeparatorHidden = control.bottomSeparatorHidden();
    flags.topShadowVisible = control.topShadowVisible();
    flags.bottomShadowVisible = control.bottomShadowVisible();
    flags.disclosureIndicatorVisible = control.disclosureIndicatorVisible();
    flags.secondaryStyled = control.secondaryStyled();
    flags.highlighted = control.isHighlighted();
    flags.enabled = control.isEnabled();
    flags.transparent = control.isTransparent();
    flags.highlightColorDisabled = control.isHighlightColorDisabled();
    return flags;
}

// AlwaysOriginal keeps the picture's own colours where a bar would otherwise paint it in its tint.
// A name without an image gives null.
std::shared_ptr<const gfx::Image> originalImageNamed(const std::string& name) {
    const auto image = gfx::imageNamed(name);
    return image ? image->withRenderingMode(gfx::ImageRenderingMode::AlwaysOriginal) : nullptr;
}

// The back arrow keeps its own colours, so the ink does not reach it; a style with another ink
// must bring a matching image, as the white style does with navigationBarBackBlack. The same image
// also serves as the transition mask.
void styleBar(ui::NavigationController& navigation, const char* backImage, const gfx::Color& ink,
              const gfx::Color& fill) {
    const auto& bar = navigation.navigationBar();
    const auto indicator = originalImageNamed(backImage);
    bar->setBackIndicatorImage(indicator);
    bar->setBackIndicatorTransitionMaskImage(indicator);
    // Works on a copy and writes it back, so attributes other than the colour are kept.
    ui::TitleTextAttributes attributes = bar->titleTextAttributes();
    attributes.color = ink;
    bar->setTitleTextAttributes(attributes);
    bar->setTintColor(ink);
    bar->setBarTintColor(fill);
}

// A text item whose title is drawn in the light face of the size.
std::shared_ptr<ui::BarButtonItem> textItem(const std::string& title, double fontSize, Theme::Action action) {
    // The action may be empty: it is tested at each tap, so an item can be made without one.
    auto item =
        ui::BarButtonItem::withTitle(title, ui::BarButtonItemStyle::Plain, [action](ui::BarButtonItem&) {
            if (action)
                action();
        });
    item->setTitleFont(Theme::lightFontWithSize(fontSize));
    return item;
}

} // namespace

gfx::Font Theme::lightFontWithSize(double size) {
    return gfx::Font("HelveticaNeue-Light", size);
}

gfx::Font Theme::mediumFontWithSize(double size) {
    return gfx::Font("HelveticaNeue-Medium", size);
}

gfx::Font Theme::boldFontWithSize(double size) {
    return gfx::Font("HelveticaNeue-Bold", size);
}

gfx::Font Theme::fontWithSize(double size) {
    return gfx::Font("HelveticaNeue", size);
}

gfx::Font Theme::italicFontWithSize(double size) {
    return gfx::Font("HelveticaNeue-Italic", size);
}

// Has the same sizes as settingsControlsDetailFont, so a title and its detail match.
// SettingsButton::defaultTitleFont does not follow the idiom and stays at 14.
gfx::Font Theme::settingsControlsTitleFont() {
    return lightFontWithSize(Environment::isPhoneIdiom() ? 14 : 16);
}

gfx::Font Theme::settingsControlsDetailFont() {
    return fontWithSize(Environment::isPhoneIdiom() ? 14 : 16);
}

// Shared by the detail texts of SettingsButton, the tint of text fields and text views, and the
// blue button; a change shows in all of them.
gfx::Color Theme::blueTintColor() {
    return ColorRGB(0, 153, 204);
}

gfx::Color Theme::navigationBarTintColor() {
    return ColorRGB(219, 94, 2);
}

gfx::Color Theme::grayTextColor() {
    return ColorRGB(96, 99, 102);
}

gfx::Color Theme::darkRedColor() {
    return ColorRGB(71, 33, 10);
}

gfx::Color Theme::textFieldPlaceholderColor() {
    return ColorRGB(187, 185, 181);
}

gfx::Color Theme::textFieldPlaceholderColorInvalid() {
    return ColorRGB(168, 124, 115);
}

gfx::Color Theme::pinPasswordEditColor() {
    return ColorRGB(133, 133, 134);
}

gfx::Color Theme::pinPasswordEditInvalidColor() {
    return ColorRGB(169, 126, 117);
}

gfx::Color Theme::documentPageRedColor() {
    return ColorRGB(164, 26, 38);
}

gfx::Color Theme::documentPageDarkRedColor() {
    return ColorRGB(128, 44, 33);
}

// Laid down with an alpha of at most 0.7 in drawDorvellaControl, so the tone on screen also
// depends on what lies behind the row.
gfx::Color Theme::settingsButtonHighlightColor() {
    return ColorRGB(243, 238, 230);
}

gfx::Color Theme::settingsButtonSeparatorColor() {
    return ColorRGB(214, 212, 208);
}

gfx::Color Theme::settingsButtonShadowColor() {
    return ColorRGB(227, 223, 219);
}

// Outside the phone idiom both sides double, so the area is four times as large: 50 by 70 would
// become 100 by 140.
gfx::Size Theme::viewScanThumbnailSize() {
    const gfx::Size size = editScanThumbnailSize();
    return Environment::isPhoneIdiom() ? size : gfx::Size{size.width * 2, size.height * 2};
}

void Theme::drawDorvellaControl(const DorvellaControl& control, gfx::Context& context,
                                const gfx::Rect& rect) {
    drawDorvellaControl(flagsOf(control), context, rect);
}

void Theme::drawDorvellaControl(const DorvellaControlFlags& flags, gfx::Context& context,
                                const gfx::Rect& rect) {
    // Transparent skips the separators and shadows as well as the fill.
    if (flags.transparent)
        return;
    // Disabled is tested first and outranks the secondary style: a disabled secondary row is
    // filled at 0.3, not 0.5.
    const double alpha = !flags.enabled ? 0.3 : flags.secondaryStyled ? 0.5 : 0.7;
    const gfx::Color base = flags.highlighted && !flags.highlightColorDisabled
                                ? settingsButtonHighlightColor()
                                : gfx::Color::white();
    context.fillRect(rect, base.withAlpha(alpha));

    // The lines below start at 0,0 whatever the rectangle's origin, so callers need to pass one
    // that starts there, such as a view's bounds.
    const double width = rect.width();
    const double height = rect.height();
    const gfx::Color separator = settingsButtonSeparatorColor();
    if (!flags.topSeparatorHidden)
        context.strokeLine({0, 0}, {width, 0}, separator, 1);
    if (!flags.bottomSeparatorHidden)
        context.strokeLine({0, height}, {width, height}, separator, 1);

    const gfx::Color shadow = settingsButtonShadowColor();
    if (flags.topShadowVisible) {
        const double y = flags.topSeparatorHidden ? 0 : 1;
        context.strokeLine({0, y}, {width, y}, shadow, 1);
    }
    if (flags.bottomShadowVisible) {
        // The shadow moves one point inwards when the separator is there. A one-point stroke is
        // centred on its coordinate, so in a row 44 high the separator covers 43.5 to 44.5 and the
        // shadow, at 43, covers 42.5 to 43.5: they touch without overlapping. Without the
        // separator the shadow takes the edge itself, at 44.
        const double y = flags.bottomSeparatorHidden ? height : height - 1;
        context.strokeLine({0, y}, {width, y}, shadow, 1);
    }
}

// -- solid buttons

void Theme::setUpButton(ui::Button& button, const std::string& title, int type) {
    switch (type) {
    case 0:
        setUpRedButton(button, title);
        break;
    case 1:
        setUpBlueButton(button, title);
        break;
    case 2:
        setUpBrownButton(button, title);
        break;
    // An unknown type leaves the button untouched, title included.
    default:
        break;
    }
}

// Brings its own backgrounds for the highlighted and disabled states, which the shared setUpButton
// does not set, so it cannot simply pass its colour on.
void Theme::setUpRedButton(ui::Button& button, const std::string& title) {
    button.setTitle(title, ui::ControlState::Normal);
    button.setTitleColor(gfx::Color::white(), ui::ControlState::Normal);
    button.setTitleColor(ColorRGB(229, 218, 217), ui::ControlState::Disabled);
    button.setBackgroundImage(images::stretchableImageWithColor(ColorRGB(200, 79, 63)),
                              ui::ControlState::Normal);
    button.setBackgroundImage(images::stretchableImageWithColor(ColorRGB(173, 73, 60)),
                              ui::ControlState::Highlighted);
    button.setBackgroundImage(images::stretchableImageWithColor(ColorRGB(189, 158, 154)),
                              ui::ControlState::Disabled);
    // The rounding needs the clipping that follows: the background image would otherwise fill the
    // square corners.
    button.setCornerRadius(2);
    button.setClipsToBounds(true);
}

void Theme::setUpBlueButton(ui::Button& button, const std::string& title) {
    setUpButton(button, title, blueTintColor());
}

void Theme::setUpBrownButton(ui::Button& button, const std::string& title) {
    setUpButton(button, title, ColorRGB(190, 175, 158));
}

// The blue and brown buttons both end here. Only the normal background is given, and the title
// colour is set for the highlighted state too so that it stays white while pressed.
void Theme::setUpButton(ui::Button& button, const std::string& title, const gfx::Color& color) {
    button.setTitle(title, ui::ControlState::Normal);
    button.setTitleColor(gfx::Color::white(), ui::ControlState::Normal);
    button.setTitleColor(gfx::Color::white(), ui::ControlState::Highlighted);
    button.setBackgroundImage(images::stretchableImageWithColor(color), ui::ControlState::Normal);
    button.setCornerRadius(2);
    button.setClipsToBounds(true);
}

void Theme::setUpAppearance() {
    ui::TextField::setAppearanceTintColor(blueTintColor());
    ui::TextView::setAppearanceTintColor(blueTintColor());
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
}

// For use after the status bar was hidden or restyled: it shows the bar again and gives it back
// the style from setUpAppearance.
void Theme::restoreStatusBar() {
    auto& application = ui::Application::shared();
    application.setStatusBarHidden(false);
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent, false);
}

// -- navigation bars

void Theme::setNavigationControllerStyleDefault(ui::NavigationController& navigation) {
    // The tint is taken apart to rebuild it with alpha 0.7, which lets what lies under the bar
    // show through.
    const gfx::Color tint = navigationBarTintColor();
    styleBar(navigation, "navigationBarBack", gfx::Color::white(),
             gfx::Color::rgb(tint.red, tint.green, tint.blue, 0.7));
}

void Theme::setNavigationControllerStyleWhite(ui::NavigationController& navigation) {
    styleBar(navigation, "navigationBarBackBlack", gfx::Color::black(), gfx::Color::white());
}

std::shared_ptr<ui::Label> Theme::navigationBarLabelWithTitle(const std::string& title, double fontSize,
                                                              const gfx::Color& textColor) {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clear());
    label->setNumberOfLines(1);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setTextColor(textColor);
    // The smallest size derived from this one is in whole points: 18 * 0.7 = 12.6 is rounded down
    // to 12.
    label->setFont(fontWithSize(fontSize));
    // As the bar's own title: smaller points before a cut when the room between the items is short.
    label->setMinimumFontSize(std::floor(fontSize * 0.7));
    // Text and font must be in place before sizeToFit measures them. The flexible width then lets
    // the label follow its container.
    label->setText(title);
    label->sizeToFit();
    label->setAutoresizingMask(ui::FlexibleWidth);
    return label;
}

std::shared_ptr<PageControlTitleView>
Theme::navigationBarPageControlTitleViewWithTitle(const std::string& title, double fontSize,
                                                  const gfx::Color& textColor) {
    auto view = PageControlTitleView::initWithLabel(navigationBarLabelWithTitle(title, fontSize, textColor));
    // The height is fixed at 44 whatever the font size, while position and width stay as
    // initWithLabel left them.
    const gfx::Rect frame = view->frame();
    view->setFrame(gfx::Rect(frame.x(), frame.y(), frame.width(), 44));
    return view;
}

std::shared_ptr<PageControlTitleView>
Theme::navigationBarPageControlTitleViewWithTitle(const std::string& title, const gfx::Color& textColor) {
    return navigationBarPageControlTitleViewWithTitle(title, navigationBarDefaultFontSize(), textColor);
}

std::shared_ptr<PageControlTitleView> Theme::navigationBarTitleViewWithTitle(const std::string& title,
                                                                             double fontSize,
                                                                             const gfx::Color& textColor) {
    return navigationBarPageControlTitleViewWithTitle(title, fontSize, textColor);
}

std::shared_ptr<PageControlTitleView> Theme::navigationBarTitleViewWithTitle(const std::string& title,
                                                                             const gfx::Color& textColor) {
    return navigationBarTitleViewWithTitle(title, navigationBarDefaultFontSize(), textColor);
}

// -- bar items

std::shared_ptr<ui::BarButtonItem> Theme::backButton() {
    // The title is empty and no action is passed; the visible arrow comes from the back indicator
    // that styleBar gives the bar.
    auto item = ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::Plain);
    item->setTintColor(navigationBarTintColor());
    return item;
}

Theme::Items Theme::barButtonWithTitle(const std::string& title, double fontSize, Action action) {
    return {textItem(title, fontSize, std::move(action))};
}

Theme::Items Theme::barButtonWithTitle(const std::string& title, Action action) {
    return barButtonWithTitle(title, navigationBarDefaultFontSize(), std::move(action));
}

Theme::Items Theme::barCancelButton(Action action, double fontSize) {
    return barButtonWithTitle(LocalizedStringForKey("option.cancel"), fontSize, std::move(action));
}

Theme::Items Theme::barSaveButton(Action action, double fontSize) {
    return barButtonWithTitle(LocalizedStringForKey("option.to.save"), fontSize, std::move(action));
}

Theme::Items Theme::barAddButton(Action action, double fontSize) {
    return barButtonWithTitle(LocalizedStringForKey("option.to.add"), fontSize, std::move(action));
}

// Fixed at 18 points, where the cancel, save and add items let the caller choose.
Theme::Items Theme::barSelectButton(Action action) {
    return barButtonWithTitle(LocalizedStringForKey("option.to.select"), 18, std::move(action));
}

Theme::Items Theme::barButtonWithImageName(const std::string& name, Action action) {
    auto item = ui::BarButtonItem::withImage(originalImageNamed(name), nullptr, ui::BarButtonItemStyle::Plain,
                                             [action](ui::BarButtonItem&) {
                                                 if (action)
                                                     action();
                                             });
    // The opposite insets 1 and -1 cancel out in size, so the image moves by one point without
    // being scaled. An item whose view is not a button is left as it is.
    if (const auto button = std::dynamic_pointer_cast<ui::Button>(item->view()))
        button->setImageEdgeInsets({1, 0, -1, 0});
    return {item};
}

// The four icon items from here on differ only in the image name; the placement and the test for
// an empty action come from barButtonWithImageName.
Theme::Items Theme::barSettingsButton(Action action) {
    return barButtonWithImageName("navigationBarSettings", std::move(action));
}

Theme::Items Theme::barCloseButton(Action action) {
    return barButtonWithImageName("navigationBarClose", std::move(action));
}

Theme::Items Theme::barEditButton(Action action) {
    return barButtonWithImageName("navigationBarEdit", std::move(action));
}

Theme::Items Theme::barCreateButton(Action action) {
    return barButtonWithImageName("navigationBarCreate", std::move(action));
}
