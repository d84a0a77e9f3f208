/*
 * Builds the switch and fields of one licence category and carries a category value into them and
 * back. setCategory() remembers the entry it is given and fills the fields from it; category()
 * later lays the fields over that remembered entry. A turn of the switch is only passed on to the
 * delegate: the row opens or closes when setExpanded() is called, and until then category()
 * answers by the earlier state.
 */
#include "editing/editors/DrivingLicenseCategoryEditControls.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Switch.h"

using model::DRuDLNCategory;

namespace {
constexpr long kNotesLength = 30;
} // namespace

// Keeps the type and makes no controls; a row ready for use comes from create().
DrivingLicenseCategoryEditControls::DrivingLicenseCategoryEditControls(
    model::DRuDLNCategoryType::Pointer categoryType)
    : m_categoryType(std::move(categoryType)) {}

std::shared_ptr<DrivingLicenseCategoryEditControls>
DrivingLicenseCategoryEditControls::create(model::DRuDLNCategoryType::Pointer categoryType,
                                           std::weak_ptr<DrivingLicenseCategoryEditControlsDelegate> delegate,
                                           const std::shared_ptr<const ZTLocalizedStrings>& strings,
                                           const std::string& language) {
    auto row = std::make_shared<DrivingLicenseCategoryEditControls>(std::move(categoryType));
    row->m_delegate = delegate;
    // The row owns the switch button and the button keeps this handler, so a strong pointer here
    // would be a cycle that keeps both alive.
    const std::weak_ptr<DrivingLicenseCategoryEditControls> weak = row;
    row->m_on = Theme::switchedEditButtonWithTitle(row->m_categoryType ? row->m_categoryType->name() : "",
                                                   [weak](ui::Switch& sender) {
                                                       if (const auto self = weak.lock())
                                                           self->switchChanged(sender);
                                                   });
    // Without document strings the keys are looked up in the application's own. The capture by
    // reference is fine because the lambda is used only within this call.
    const auto text = [&strings](const std::string& key) {
        return strings ? strings->stringWithKey(key) : LocalizedStringForKey(key);
    };
    const std::weak_ptr<ui::TextFieldDelegate> fieldDelegate = delegate.lock();
    row->dates.delivery.setControl(Theme::dateTextFieldWithPlaceholder(
        text("drivinglicense.attribute.category.date.delivery"), fieldDelegate, language));
    row->dates.expiration.setControl(Theme::dateTextFieldWithPlaceholder(
        text("drivinglicense.attribute.category.date.expiration"), fieldDelegate, language));
    row->notes.setControl(Theme::textFieldWithPlaceholder(
        text("drivinglicense.attribute.notes.1"), ui::KeyboardType::Default, fieldDelegate, kNotesLength));
    // Comes last because it hides the fields, which have to exist by then. m_expanded is already
    // false, but new fields are not yet made transparent.
    row->setCategory(std::nullopt);
    return row;
}

std::optional<DRuDLNCategory> DrivingLicenseCategoryEditControls::category() const {
    // The switch decides alone: while it is off there is no category, even if the hidden fields
    // still hold dates or notes.
    if (!m_expanded)
        return std::nullopt;
    // What the stored entry carries beyond the form stays with it.
    DRuDLNCategory category = m_stored.value_or(DRuDLNCategory{});
    // The row's own type is set whatever type the stored entry had, and the dates are always taken
    // from the fields.
    category.setType(m_categoryType);
    category.setDates(dates.toObject());
    // Notes the user left alone stay exactly as stored; a new entry has none yet, so it takes
    // whatever the field holds.
    if (!m_stored || notes.isChanged())
        category.setNotes(notes.value());
    return category;
}

void DrivingLicenseCategoryEditControls::setCategory(const std::optional<DRuDLNCategory>& category) {
    // None also drops the earlier entry, so switching the row on afterwards starts from a blank
    // category instead of bringing back the old entry's data.
    m_stored = category;
    setExpanded(category.has_value());
    dates.fillWithObject(category ? category->dates() : std::nullopt);
    notes.fill(category ? category->notes() : std::nullopt);
}

std::vector<std::shared_ptr<ui::View>> DrivingLicenseCategoryEditControls::fields() const {
    return {dates.delivery.control(), dates.expiration.control(), notes.control()};
}

void DrivingLicenseCategoryEditControls::setExpanded(bool expanded) {
    m_expanded = expanded;
    // The switch is set only when it differs. After a tap it usually stands right already; after a
    // call from code, as from setCategory(), it has to be moved.
    if (m_on && m_on->isSwitchOn() != expanded)
        m_on->setSwitchOn(expanded);
    for (const auto& field : fields()) {
        if (!field)
            continue;
        // Hiding goes through transparency alone, so the values stay and reappear when the row is
        // opened again. The fields also remain in editControls(), whatever the state.
        field->setAlpha(expanded ? 1 : 0);
        if (!expanded && field->isFirstResponder())
            field->resignFirstResponder();
    }
}

void DrivingLicenseCategoryEditControls::setInputAccessoryView(const std::shared_ptr<ui::View>& view) {
    for (const auto& field : {dates.delivery.control(), dates.expiration.control()})
        if (field)
            field->setInputAccessoryView(view);
    if (const auto& field = notes.control())
        field->setInputAccessoryView(view);
}

std::vector<std::shared_ptr<ui::View>> DrivingLicenseCategoryEditControls::editControls() const {
    auto controls = fields();
    // The switch goes in front of the three fields, giving four controls with the switch at index
    // 0.
    controls.insert(controls.begin(), m_on);
    return controls;
}

bool DrivingLicenseCategoryEditControls::holdsField(const ui::View* control) const {
    return dates.delivery.is(control) || dates.expiration.is(control) || notes.is(control);
}

// Reports the wanted state without touching m_expanded. If the delegate is gone, the row stays as
// it was.
void DrivingLicenseCategoryEditControls::switchChanged(ui::Switch& sender) {
    if (const auto delegate = m_delegate.lock())
        delegate->categoryEditControlsDidExpand(*this, sender.isOn());
}
