#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuPassportEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuPassport.h"

// The editor of the Russian internal passport: the holder with a photo, the issue with the
// department code ("nnn-nnn", stored as six digits) and the residence registration. Names, birth
// place and issuer are typed in capitals.
class EditRuPassportViewController
    : public TypedEditDocumentViewController<model::DRuPassport, RuPassportEditControls> {
public:
    static std::shared_ptr<EditRuPassportViewController> create() {
        return ui::make<EditRuPassportViewController>();
    }

    gfx::Size scaledPhotoSize() const override { return {198, 266}; }
    std::string defaultDocumentNameInput() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuPassportViewController() = default;
};
