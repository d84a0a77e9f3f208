#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuForeignPassport.h"

// The editor of the Russian foreign-travel passport: the masked number ("nn nnnnnnn", stored
// without the space), the holder in Cyrillic and Latin script with the citizenship (the wheel
// starts on the Russian Federation, the field shows the country in capitals), and the issue with
// an expiry date that follows the issue date by ten years unless one is set.
class EditRuForeignPassportViewController
    : public TypedEditDocumentViewController<model::DRuForeignPassport> {
public:
    static std::shared_ptr<EditRuForeignPassportViewController> create() {
        return ui::make<EditRuForeignPassportViewController>();
    }

    gfx::Size scaledPhotoSize() const override { return {200, 266}; }
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void setDependentEditControlsValues() override;
    void addEditorBlocks(Blocks& blocks) override;

    // The term of the passport after its issue.
    static constexpr int kValidityYears = 10;

protected:
    EditRuForeignPassportViewController() = default;
};
