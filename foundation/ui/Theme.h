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
class ActivityIndicatorView;
class BarButtonItem;
class Button;
class Control;
class DatePicker;
class Label;
class NavigationController;
class SegmentedControl;
class Switch;
class TextFieldDelegate;
class TextViewDelegate;
class Toolbar;
class View;
enum class KeyboardType;
} // namespace ui

class DatePickerTextField;
class EditTextView;
class EnumPicker;
class IconPickerTextField;
class IconTextPicker;
class InputMaskTextField;
class PageControlTitleView;
class PickerTextField;
class PickerValue;
class SettingsButton;
class ZTLocalizedStrings;
class ZTSegmentedImageControl;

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
    // Once at launch, before the first screen: text fields and text views made from then on take
    // the blue tint; the status band shows light content.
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
    // The label in a page-dots title view 44 points high, for a navigation item's title view (the
    // document page container adds the dots).
    static std::shared_ptr<PageControlTitleView>
    navigationBarPageControlTitleViewWithTitle(const std::string& title, double fontSize,
                                               const gfx::Color& textColor);
    static std::shared_ptr<PageControlTitleView>
    navigationBarPageControlTitleViewWithTitle(const std::string& title, const gfx::Color& textColor);
    // The same title view, for every screen title.
    static std::shared_ptr<PageControlTitleView>
    navigationBarTitleViewWithTitle(const std::string& title, double fontSize, const gfx::Color& textColor);
    static std::shared_ptr<PageControlTitleView> navigationBarTitleViewWithTitle(const std::string& title,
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
    // An item whose view is a running spinner: black for a non-zero style, white for 0.
    static std::shared_ptr<ui::BarButtonItem> barActivityButtonWithStyle(int style);
    // A running spinner in the blue tint (not an item), with flexible margins on all sides.
    static std::shared_ptr<ui::ActivityIndicatorView> blueActivityIndicatorView();

    // -- the keyboard's bar and the two segmented controls
    using ControlAction = std::function<void(ui::Control&)>;
    // The bar over the keyboard, in the default style, sized to fit.
    static std::shared_ptr<ui::Toolbar> keyboardToolbar();
    // Previous (0) and next (1) arrows in their own colours, momentary, without frames; the
    // action hears every change.
    static std::shared_ptr<ui::SegmentedControl> keyboardSegmentedControl(ControlAction action);
    // The text page (0) and the page pictures (1), with white dividers.
    static std::shared_ptr<ZTSegmentedImageControl>
    documentPageContainerSegmentedControl(ControlAction action);

    // -- rows
    // Draws the background of a house-style row into the context: the fill, the separators along
    // the top and bottom edges and the shadow lines inside them, placed from the origin with the
    // rectangle's width and height.
    static void drawDorvellaControl(const DorvellaControl& control, gfx::Context& context,
                                    const gfx::Rect& rect);
    static void drawDorvellaControl(const DorvellaControlFlags& flags, gfx::Context& context,
                                    const gfx::Rect& rect);

    // ---- Edit field and picker factories (declared by the text-input work in this block) ----
    // The editors build every field here and set only its content. Each text field is an input
    // mask field in the house look: 16-point text, the placeholder, the keyboard, its own clear
    // button while edited, sentence capitalisation, the delegate as its outer delegate.
    using FieldDelegate = std::weak_ptr<ui::TextFieldDelegate>;
    static std::shared_ptr<InputMaskTextField> textFieldWithPlaceholder(const std::string& placeholder,
                                                                        ui::KeyboardType keyboardType,
                                                                        FieldDelegate delegate);
    static std::shared_ptr<InputMaskTextField> textFieldWithPlaceholder(const std::string& placeholder,
                                                                        ui::KeyboardType keyboardType,
                                                                        FieldDelegate delegate,
                                                                        const std::string& inputMask);
    // At most `inputLength` UTF-16 units.
    static std::shared_ptr<InputMaskTextField> textFieldWithPlaceholder(const std::string& placeholder,
                                                                        ui::KeyboardType keyboardType,
                                                                        FieldDelegate delegate,
                                                                        long inputLength);
    // The document-name field of every editor.
    static std::shared_ptr<InputMaskTextField> nameTextFieldWithDelegate(FieldDelegate delegate);
    // A person's names (30 units) and places (150 units), placeholders from the document's strings.
    static std::shared_ptr<InputMaskTextField>
    lastNameTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    static std::shared_ptr<InputMaskTextField>
    firstNameTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    static std::shared_ptr<InputMaskTextField>
    middleNameTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    static std::shared_ptr<InputMaskTextField>
    lastNameEnTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    static std::shared_ptr<InputMaskTextField>
    firstNameEnTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    static std::shared_ptr<InputMaskTextField>
    middleNameEnTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    static std::shared_ptr<InputMaskTextField>
    birthPlaceTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    static std::shared_ptr<InputMaskTextField>
    birthPlaceEnTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    static std::shared_ptr<InputMaskTextField>
    registrationPlaceTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings);
    // The photo row: an arrow, no caret; the editor decides what a tap does.
    static std::shared_ptr<InputMaskTextField> photoTextFieldWithDelegate(FieldDelegate delegate,
                                                                          const ZTLocalizedStrings& strings);
    static std::shared_ptr<DatePickerTextField> birthDateWithDelegate(FieldDelegate delegate,
                                                                      const ZTLocalizedStrings& strings);
    // A date field on the one date picker all date fields share; each call turns that picker to
    // the language ("ru" or "uk").
    static std::shared_ptr<DatePickerTextField> dateTextFieldWithPlaceholder(const std::string& placeholder,
                                                                             FieldDelegate delegate,
                                                                             const std::string& language);
    // The shared date picker (made on first use, kept for the life of the program).
    static const std::shared_ptr<ui::DatePicker>& sharedDatePicker();
    // Value fields on a wheel: over a picker, or over a list (optionally with a "not chosen" row).
    static std::shared_ptr<PickerTextField>
    pickerTextFieldWithPlaceholder(const std::string& placeholder, FieldDelegate delegate,
                                   std::shared_ptr<EnumPicker> picker);
    static std::shared_ptr<PickerTextField> pickerTextFieldWithPlaceholder(const std::string& placeholder,
                                                                           FieldDelegate delegate,
                                                                           std::vector<PickerValue> objects,
                                                                           bool notSelectedOption = false);
    // Years; the wheel stands at this year while the field stays empty until a pick.
    static std::shared_ptr<PickerTextField> yearPickerTextFieldWithPlaceholder(const std::string& placeholder,
                                                                               FieldDelegate delegate);
    // Icons on a wheel (card colours, payment systems); no clear button.
    static std::shared_ptr<IconPickerTextField>
    iconPickerTextFieldWithPlaceholder(const std::string& placeholder, FieldDelegate delegate,
                                       std::shared_ptr<IconTextPicker> picker);
    // The multi-line field, its text 18 points in like the one-line fields'.
    static std::shared_ptr<EditTextView>
    textViewWithPlaceholder(const std::string& placeholder, std::weak_ptr<ui::TextViewDelegate> delegate);
    // Rows that look like fields and act as buttons: 16-point grey title and the arrow.
    static std::shared_ptr<SettingsButton> editButton();
    static std::shared_ptr<SettingsButton> editButtonWithTitle(const std::string& title, Action action);
    // With a switch, off at first: a blue title while on, grey while off.
    static std::shared_ptr<SettingsButton>
    switchedEditButtonWithTitle(const std::string& title, std::function<void(ui::Switch&)> action);
    // ---- end of the field factories ----
};
