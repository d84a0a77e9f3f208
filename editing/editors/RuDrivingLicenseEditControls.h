#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/editors/DrivingLicenseCategoriesEditView.h"
#include "model/documents/DRuDLCategory.h"

#include <memory>
#include <optional>

// The place of the A-E toggle row on a form. A licence's category is filled into it and read
// back as the stored value with the five flags of the row (what else the stored value carries
// stays).
class DrivingLicenseCategoriesEditControl final : public EditControlSlot {
public:
    const std::shared_ptr<DrivingLicenseCategoriesEditView>& control() const { return m_control; }
    std::shared_ptr<ui::View> view() const override { return m_control; }
    bool setView(const std::shared_ptr<ui::View>& view) override;
    bool is(const ui::View* view) const {
        return m_control && static_cast<const ui::View*>(m_control.get()) == view;
    }
    // The value to store; none for an absent row.
    std::optional<model::DRuDLCategory> value() const;
    void fill(const std::optional<model::DRuDLCategory>& category);
    bool isChanged() const override;

private:
    std::shared_ptr<DrivingLicenseCategoriesEditView> m_control;
    std::optional<model::DRuDLCategory> m_stored;
    std::optional<model::DRuDLCategory> m_filled;
};

// The form of an old-format driving licence: the base fields and the categories row.
class RuDrivingLicenseEditControls final : public DocumentEditControls {
public:
    static std::shared_ptr<RuDrivingLicenseEditControls> create() {
        return std::make_shared<RuDrivingLicenseEditControls>();
    }

    DrivingLicenseCategoriesEditControl category;

    // A new licence always gets a category value, all five flags off when nothing was toggled.
    void toDocument(model::DDocument& document, const std::optional<std::string>& defaultName) const override;
    void fillWithDocument(const model::DDocument& document) override;
    std::function<void(model::DDocument&)>
    snapshotOfDocument(const model::DDocument& document) const override;
};
