#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of the Russian internal passport: the holder with a photo, the issue with the
// department code ("nnn-nnn", stored as six digits) and the residence registration. Names, birth
// place and issuer are typed in capitals.
class EditRuPassportViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuPassportViewController> create() {
        return ui::make<EditRuPassportViewController>();
    }

    gfx::Size scaledPhotoSize() const override { return {198, 266}; }
    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::string defaultDocumentNameInput() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuPassportViewController() = default;
};
