/*
 * Extends the base snapshot of a document with the categories of a new-format licence, so that
 * running the returned function puts both back. A document of another type gets the base snapshot
 * alone.
 */
#include "editing/editors/RuDrivingLicenseNewEditControls.h"

#include "foundation/ui/SettingsButton.h"
#include "model/documents/DRuDrivingLicenseNew.h"

using model::DRuDrivingLicenseNew;

std::function<void(model::DDocument&)>
RuDrivingLicenseNewEditControls::snapshotOfDocument(const model::DDocument& document) const {
    auto base = DocumentEditControls::snapshotOfDocument(document);
    const auto* licence = dynamic_cast<const DRuDrivingLicenseNew*>(&document);
    if (!licence)
        return base;
    // The categories are held by the closure itself, and the base fields are restored before them.
    return [base = std::move(base), stored = licence->categories()](model::DDocument& target) {
        base(target);
        if (auto* kind = dynamic_cast<DRuDrivingLicenseNew*>(&target))
            kind->setCategories(stored);
    };
}
