/*
 * Edits the category of an old-format driving licence through a row of five toggles. The slot
 * remembers the stored category, to keep the parts the toggles don't show, and the value read back
 * right after filling, to detect changes. The form runs the base class's work first in saving,
 * filling and snapshots, then adds the category if the document is a DRuDrivingLicense.
 */
#include "editing/editors/RuDrivingLicenseEditControls.h"

#include "model/documents/DRuDrivingLicense.h"

using model::DRuDLCategory;
using model::DRuDrivingLicense;

// A null view is accepted and detaches the row, while a view of another type is refused and leaves
// the present row and its state as they were.
bool DrivingLicenseCategoriesEditControl::setView(const std::shared_ptr<ui::View>& view) {
    auto control = std::dynamic_pointer_cast<DrivingLicenseCategoriesEditView>(view);
    if (view && !control)
        return false;
    m_control = std::move(control);
    // Both values belong to the previous row. Until the next fill, isChanged reports true for an
    // attached row, so a new licence gets its category written.
    m_stored.reset();
    m_filled.reset();
    return true;
}

std::optional<DRuDLCategory> DrivingLicenseCategoriesEditControl::value() const {
    if (!m_control)
        return std::nullopt;
    // Starting from the stored category keeps whatever else it carries; only the five flags are
    // overwritten.
    DRuDLCategory category = m_stored.value_or(DRuDLCategory{});
    category.setA(m_control->categoryASelected());
    category.setB(m_control->categoryBSelected());
    category.setC(m_control->categoryCSelected());
    category.setD(m_control->categoryDSelected());
    category.setE(m_control->categoryESelected());
    return category;
}

void DrivingLicenseCategoriesEditControl::fill(const std::optional<DRuDLCategory>& category) {
    if (!m_control)
        return;
    // This has to be set before value() is called below, because value() builds on it.
    m_stored = category;
    m_control->setCategory(category.value_or(DRuDLCategory{}));
    // The baseline is what value() returns, not the argument. After filling with no category it is
    // a default category with the row's flags, so an untouched row compares equal and an absent
    // category is not written back as an empty one.
    m_filled = value();
}

bool DrivingLicenseCategoriesEditControl::isChanged() const {
    return m_control && (!m_filled || value() != m_filled);
}

void RuDrivingLicenseEditControls::toDocument(model::DDocument& document,
                                              const std::optional<std::string>& defaultName) const {
    DocumentEditControls::toDocument(document, defaultName);
    if (auto* licence = dynamic_cast<DRuDrivingLicense*>(&document); licence && category.isChanged())
        licence->setCategory(category.value());
}

void RuDrivingLicenseEditControls::fillWithDocument(const model::DDocument& document) {
    DocumentEditControls::fillWithDocument(document);
    const auto* licence = dynamic_cast<const DRuDrivingLicense*>(&document);
    category.fill(licence ? licence->category() : std::nullopt);
}

std::function<void(model::DDocument&)>
RuDrivingLicenseEditControls::snapshotOfDocument(const model::DDocument& document) const {
    auto base = DocumentEditControls::snapshotOfDocument(document);
    const auto* licence = dynamic_cast<const DRuDrivingLicense*>(&document);
    if (!licence)
        return base;
    // The category is copied into the closure, so later edits to the document don't alter what
    // gets restored. The target is checked again because it is only known when the closure runs.
    return [base = std::move(base), stored = licence->category()](model::DDocument& target) {
        base(target);
        if (auto* kind = dynamic_cast<DRuDrivingLicense*>(&target))
            kind->setCategory(stored);
    };
}
