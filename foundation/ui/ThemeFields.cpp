// The field factories of the style sheet.
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/IconPickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/PickerTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/TextInputExtensions.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/YearPicker.h"
#include "platform/core/Dates.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"

namespace {

// Builds the editors' input rows: each factory creates a field, view or button, gives it the house
// look and returns it. One-line text fields start from the three-argument
// textFieldWithPlaceholder, and the overloads with a mask or a length add one setting to its
// result; fields for a person's names and places reach it through personField. Wheel-driven fields
// share setUpPickerLook instead, and the button rows start from editButton. The only object kept
// between calls is the date picker, which every date field made here uses. Delegates arrive as
// weak pointers, so their owner must keep them alive.
constexpr long kNameLength = 30;
constexpr long kPlaceLength = 150;

// The key serves only to look up the placeholder. Nothing here records it on the field, so an
// editor that has to tell its fields apart must hold on to the returned pointers.
std::shared_ptr<InputMaskTextField> personField(Theme::FieldDelegate delegate,
                                                const ZTLocalizedStrings& strings, std::string_view key,
                                                long length) {
    // `length` is a `long`, which picks the overload that caps the input; a string in the same
    // place would pick the one that sets a mask.
    return Theme::textFieldWithPlaceholder(strings.stringWithKey(key), ui::KeyboardType::Default,
                                           std::move(delegate), length);
}

// A long value of an editor's row stops as far from the right edge as it starts from the left,
// or short of the row's arrow, as on the tablet's form sheet. Only the editors' factories set
// it: the settings rows' short right-aligned values keep the field's whole width.
void keepEditorTextOffTheRightEdge(EditTextField& field) {
    constexpr double kTextToArrowGap = 6;
    double padding = Theme::dorvellaControlPadding();
    // The arrow's width is read at the moment of the call, so this must run after the arrow is
    // switched on, and again if the arrow changes. With an arrow image 8 points wide the padding
    // is 18 + 8 + 6 = 32; with no arrow view, or a view without an image, it stays 18.
    if (const auto& arrow = field.disclosureIndicatorImageView(); arrow && arrow->image())
        padding += arrow->image()->width() + kTextToArrowGap;
    field.setTextRightPadding(padding);
}

// The look every wheel-driven field shares: an arrow instead of a caret, a white wheel.
void setUpPickerLook(EditTextField& field, const std::string& placeholder) {
    // Takes the base EditTextField so that date, value and icon fields can all use it. What
    // differs between them, such as the clear button and the capitalisation, is left to their
    // factories.
    field.setFont(Theme::fontWithSize(16));
    field.setPlaceholder(placeholder);
    field.setDisclosureIndicatorVisible(true);
    field.setCaretVisible(false);
    // Stays after the arrow is shown, so that its width counts in the padding.
    keepEditorTextOffTheRightEdge(field);
}

} // namespace

// The base of all one-line text fields, with neither a mask nor a length cap. The right padding is
// worked out here once, so a factory that turns on the arrow afterwards has to work it out again,
// as the photo field does.
std::shared_ptr<InputMaskTextField> Theme::textFieldWithPlaceholder(const std::string& placeholder,
                                                                    ui::KeyboardType keyboardType,
                                                                    FieldDelegate delegate) {
    auto field = InputMaskTextField::create();
    field->setFont(fontWithSize(16));
    field->setPlaceholder(placeholder);
    field->setKeyboardType(keyboardType);
    field->setClearButtonMode(EditTextFieldClearButtonMode::WhileEditing);
    field->setCapitalization(ui::Capitalization::Sentences);
    field->setOuterDelegate(std::move(delegate));
    keepEditorTextOffTheRightEdge(*field);
    return field;
}

// The mask goes onto a finished base field, so a change to the base overload reaches masked fields
// as well.
std::shared_ptr<InputMaskTextField> Theme::textFieldWithPlaceholder(const std::string& placeholder,
                                                                    ui::KeyboardType keyboardType,
                                                                    FieldDelegate delegate,
                                                                    const std::string& inputMask) {
    auto field = textFieldWithPlaceholder(placeholder, keyboardType, std::move(delegate));
    field->setInputMask(inputMask);
    return field;
}

// Names pass 30 here and places 150, by way of personField.
std::shared_ptr<InputMaskTextField> Theme::textFieldWithPlaceholder(const std::string& placeholder,
                                                                    ui::KeyboardType keyboardType,
                                                                    FieldDelegate delegate,
                                                                    long inputLength) {
    auto field = textFieldWithPlaceholder(placeholder, keyboardType, std::move(delegate));
    field->setInputLength(inputLength);
    return field;
}

// The placeholder is fixed text, as this factory takes no strings object to look it up in. No
// length cap is set.
std::shared_ptr<InputMaskTextField> Theme::nameTextFieldWithDelegate(FieldDelegate delegate) {
    return textFieldWithPlaceholder("Название документа", ui::KeyboardType::Default, std::move(delegate));
}

// The factories from here to the registration place differ only in their key and cap. The key has
// to match the entry in the string tables exactly, so renaming one means changing both sides.
std::shared_ptr<InputMaskTextField> Theme::lastNameTextFieldWithDelegate(FieldDelegate delegate,
                                                                         const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.person.name.last.1", kNameLength);
}

std::shared_ptr<InputMaskTextField> Theme::firstNameTextFieldWithDelegate(FieldDelegate delegate,
                                                                          const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.person.name.first.1", kNameLength);
}

std::shared_ptr<InputMaskTextField>
Theme::middleNameTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.person.name.middle.1", kNameLength);
}

// Set up like the field without `En` except for the placeholder's key; nothing set here limits
// which letters can be typed.
std::shared_ptr<InputMaskTextField>
Theme::lastNameEnTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.person.name.last.en.2", kNameLength);
}

std::shared_ptr<InputMaskTextField>
Theme::firstNameEnTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.person.name.first.en.2",
                       kNameLength);
}

std::shared_ptr<InputMaskTextField>
Theme::middleNameEnTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.person.name.middle.en.2",
                       kNameLength);
}

// Places take the larger cap, 150 units where a name gets 30.
std::shared_ptr<InputMaskTextField>
Theme::birthPlaceTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.person.birth.place.1", kPlaceLength);
}

std::shared_ptr<InputMaskTextField>
Theme::birthPlaceEnTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.person.birth.place.en.2",
                       kPlaceLength);
}

std::shared_ptr<InputMaskTextField>
Theme::registrationPlaceTextFieldWithDelegate(FieldDelegate delegate, const ZTLocalizedStrings& strings) {
    return personField(std::move(delegate), strings, "document.attribute.registration.place", kPlaceLength);
}

std::shared_ptr<InputMaskTextField> Theme::photoTextFieldWithDelegate(FieldDelegate delegate,
                                                                      const ZTLocalizedStrings& strings) {
    auto field = textFieldWithPlaceholder(strings.stringWithKey("document.attribute.person.photo"),
                                          ui::KeyboardType::Default, std::move(delegate));
    field->setDisclosureIndicatorVisible(true);
    // Hiding the caret changes only the look. Input is not switched off here, so answering the tap
    // is up to the delegate.
    field->setCaretVisible(false);
    // Needed a second time: the base factory set the padding before the arrow was switched on. For
    // an arrow 8 points wide, this call brings it to 32, which keeps the text clear of the arrow.
    keepEditorTextOffTheRightEdge(*field);
    return field;
}

// Placeholder and language come from the same strings object, so the wheel speaks the language of
// the row's label.
std::shared_ptr<DatePickerTextField> Theme::birthDateWithDelegate(FieldDelegate delegate,
                                                                  const ZTLocalizedStrings& strings) {
    return dateTextFieldWithPlaceholder(strings.stringWithKey("document.attribute.person.birth.date"),
                                        std::move(delegate), strings.language());
}

const std::shared_ptr<ui::DatePicker>& Theme::sharedDatePicker() {
    // A function-local static is built on the first call, and the language guarantees that this
    // happens once even with several threads. The static stays an owner, so the picker outlives
    // every field that uses it and the returned reference remains valid.
    static const std::shared_ptr<ui::DatePicker> picker =
        ui::DatePicker::create({0, 0, 320, ui::PickerView::kDefaultHeight});
    return picker;
}

std::shared_ptr<DatePickerTextField> Theme::dateTextFieldWithPlaceholder(const std::string& placeholder,
                                                                         FieldDelegate delegate,
                                                                         const std::string& language) {
    const auto& picker = sharedDatePicker();
    // The language is set on the shared picker, not on the field: a call with "uk" after one with
    // "ru" leaves the picker at "uk".
    picker->setLocaleIdentifier(language);
    auto field = DatePickerTextField::create(picker);
    setUpPickerLook(*field, placeholder);
    field->setOuterDelegate(std::move(delegate));
    // A date wheel always stands at some date, so the clear button gives the user a way back to an
    // empty field.
    field->setClearButtonMode(EditTextFieldClearButtonMode::WhileEditing);
    field->setPickerBackgroundColor(gfx::Color::white());
    return field;
}

// This overload does the whole set-up for value fields; the list and year versions only prepare a
// picker and end here.
std::shared_ptr<PickerTextField> Theme::pickerTextFieldWithPlaceholder(const std::string& placeholder,
                                                                       FieldDelegate delegate,
                                                                       std::shared_ptr<EnumPicker> picker) {
    auto field = PickerTextField::create();
    setUpPickerLook(*field, placeholder);
    field->setClearButtonMode(EditTextFieldClearButtonMode::WhileEditing);
    field->setCapitalization(ui::Capitalization::Sentences);
    field->setOuterDelegate(std::move(delegate));
    field->setPickerBackgroundColor(gfx::Color::white());
    field->setPicker(std::move(picker));
    return field;
}

std::shared_ptr<PickerTextField> Theme::pickerTextFieldWithPlaceholder(const std::string& placeholder,
                                                                       FieldDelegate delegate,
                                                                       std::vector<PickerValue> objects,
                                                                       bool notSelectedOption) {
    auto picker = std::make_shared<EnumPicker>(std::move(objects));
    // Setting this title is what adds the extra row; without the flag the wheel offers just the
    // given objects.
    if (notSelectedOption)
        picker->setNotSetOptionTitle("Не выбрано");
    // The argument is a picker pointer, not a list, so this calls the overload above and not
    // itself.
    return pickerTextFieldWithPlaceholder(placeholder, std::move(delegate), std::move(picker));
}

std::shared_ptr<PickerTextField> Theme::yearPickerTextFieldWithPlaceholder(const std::string& placeholder,
                                                                           FieldDelegate delegate) {
    // YearPicker converts to an EnumPicker pointer, which selects the picker overload.
    auto field =
        pickerTextFieldWithPlaceholder(placeholder, std::move(delegate), std::make_shared<YearPicker>());
    // Comes after the factory call, because that is what attaches the wheel. The year is read
    // once, when the field is made.
    field->setSelectedObject(PickerValue(static_cast<long long>(core::currentYear())));
    return field;
}

// Follows the value field's set-up, but leaves the clear button mode at the field's own default.
std::shared_ptr<IconPickerTextField>
Theme::iconPickerTextFieldWithPlaceholder(const std::string& placeholder, FieldDelegate delegate,
                                          std::shared_ptr<IconTextPicker> picker) {
    auto field = IconPickerTextField::create();
    setUpPickerLook(*field, placeholder);
    field->setCapitalization(ui::Capitalization::Sentences);
    field->setOuterDelegate(std::move(delegate));
    field->setPicker(std::move(picker));
    field->setPickerBackgroundColor(gfx::Color::white());
    return field;
}

std::shared_ptr<EditTextView> Theme::textViewWithPlaceholder(const std::string& placeholder,
                                                             std::weak_ptr<ui::TextViewDelegate> delegate) {
    auto view = EditTextView::create();
    view->setFont(fontWithSize(16));
    // The text view adds its own content padding to this inset, so that padding is subtracted to
    // bring the text to 18 points in all. A content padding of 5, for example, would give an inset
    // of 13.
    view->setBackgroundViewInsets({0, dorvellaControlPadding() - textinput::kHorizontalContentPadding, 0, 0});
    view->setPlaceholder(placeholder);
    view->setDelegate(std::move(delegate));
    return view;
}

// The common start of the button rows. The title takes the placeholder's grey, so the row looks
// like a field that is still empty.
std::shared_ptr<SettingsButton> Theme::editButton() {
    auto button = SettingsButton::create();
    button->setTitleFont(fontWithSize(16));
    button->setTitleColor(textFieldPlaceholderColor());
    button->setDisclosureIndicatorVisible(true);
    return button;
}

std::shared_ptr<SettingsButton> Theme::editButtonWithTitle(const std::string& title, Action action) {
    auto button = editButton();
    button->setTitle(title);
    button->addTarget(std::move(action));
    return button;
}

// Starts from the same grey button, then gives it two title colours, one for each state of the
// switch.
std::shared_ptr<SettingsButton> Theme::switchedEditButtonWithTitle(const std::string& title,
                                                                   std::function<void(ui::Switch&)> action) {
    auto button = editButton();
    button->setTitle(title);
    // Keeps the row's normal fill under a touch, as the switch is what reacts here.
    button->setHighlightColorDisabled(true);
    // Replaces the grey set by editButton; that grey returns on the next line as the colour for
    // the off state.
    button->setTitleColor(blueTintColor());
    button->setSwitchOffTitleColor(textFieldPlaceholderColor());
    // `false` is the switch's starting state, so the title first shows in grey.
    button->addSwitch(std::move(action), false);
    return button;
}
