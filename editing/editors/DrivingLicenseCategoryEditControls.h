#pragma once

#include "editing/EditControl.h"
#include "editing/FieldGroupEditControls.h"
#include "foundation/ui/PickerTextFieldDelegate.h"
#include "model/documents/DRuDLNCategory.h"
#include "model/documents/DRuDLNCategoryType.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class DrivingLicenseCategoryEditControls;
class SettingsButton;
class ZTLocalizedStrings;
namespace ui {
class Switch;
class View;
} // namespace ui

// Hears a category row's switch; it is also the delegate of the row's fields.
class DrivingLicenseCategoryEditControlsDelegate : public PickerTextFieldDelegate {
public:
    // The user turned the row's switch; the row has not changed itself yet.
    virtual void categoryEditControlsDidExpand(DrivingLicenseCategoryEditControls& row, bool expanded) = 0;
};

// One row of the driving-licence categories screen (controls, not a view): a switch titled with
// the category type's name, and under it, shown only while the switch is on, the category's
// issue and expiry dates and its notes (at most 30 characters). Turning the switch off hides the
// fields without clearing them.
class DrivingLicenseCategoryEditControls
    : public std::enable_shared_from_this<DrivingLicenseCategoryEditControls> {
public:
    // A collapsed row with empty fields; the keys are looked up in `strings`, the dates shown in
    // `language`.
    static std::shared_ptr<DrivingLicenseCategoryEditControls>
    create(model::DRuDLNCategoryType::Pointer categoryType,
           std::weak_ptr<DrivingLicenseCategoryEditControlsDelegate> delegate,
           const std::shared_ptr<const ZTLocalizedStrings>& strings, const std::string& language);

    const model::DRuDLNCategoryType::Pointer& categoryType() const { return m_categoryType; }
    const std::shared_ptr<SettingsButton>& on() const { return m_on; }
    DatesEditControls dates;
    TextEditControl notes;

    // The category the row shows while switched on (the stored one it was filled with, with what
    // the user changed); none while switched off.
    std::optional<model::DRuDLNCategory> category() const;
    // A category expands the row and shows its dates and notes; none collapses it and clears them.
    void setCategory(const std::optional<model::DRuDLNCategory>& category);

    bool isExpanded() const { return m_expanded; }
    // Also turns the switch and shows or hides the fields; hidden fields give up the keyboard.
    void setExpanded(bool expanded);
    void setInputAccessoryView(const std::shared_ptr<ui::View>& view);

    // The switch row, the two dates and the notes, in the order of the form.
    std::vector<std::shared_ptr<ui::View>> editControls() const;
    // Whether the control is one of the row's fields (not the switch row).
    bool holdsField(const ui::View* control) const;

    explicit DrivingLicenseCategoryEditControls(model::DRuDLNCategoryType::Pointer categoryType);

private:
    void switchChanged(ui::Switch& sender);
    std::vector<std::shared_ptr<ui::View>> fields() const;

    model::DRuDLNCategoryType::Pointer m_categoryType;
    std::weak_ptr<DrivingLicenseCategoryEditControlsDelegate> m_delegate;
    std::shared_ptr<SettingsButton> m_on;
    std::optional<model::DRuDLNCategory> m_stored;
    bool m_expanded{false};
};
