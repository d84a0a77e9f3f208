#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of the Ukrainian internal passport: the Russian passport's form without the
// department code, a two-character serial and the registration date last.
class EditUkPassportViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditUkPassportViewController> create() {
        return ui::make<EditUkPassportViewController>();
    }

    gfx::Size scaledPhotoSize() const override { return {222, 296}; }
    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::string defaultDocumentNameInput() const override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditUkPassportViewController() = default;
};
