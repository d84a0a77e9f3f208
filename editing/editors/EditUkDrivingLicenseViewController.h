#pragma once

#include "editing/editors/EditCategorizedDrivingLicenseViewController.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "editing/editors/UkDrivingLicenseEditControls.h"
#include "model/documents/DUkDrivingLicense.h"

#include <span>

// The editor of a Ukrainian driving licence: the categories row (A1, A, B1, B, C1, C, D1, D, BE,
// C1E, CE, D1E, DE and T on its screen), the holder, the issue with its expiry, serial and
// number, the notes and the restrictions. Creating one sends no creation event.
class EditUkDrivingLicenseViewController
    : public TypedEditDocumentViewController<model::DUkDrivingLicense, UkDrivingLicenseEditControls,
                                             EditCategorizedDrivingLicenseViewController> {
public:
    static std::shared_ptr<EditUkDrivingLicenseViewController> create() {
        return ui::make<EditUkDrivingLicenseViewController>();
    }

    static std::span<const EditorControlRow> rows();

    Types offeredCategoryTypes() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditUkDrivingLicenseViewController() = default;
};
