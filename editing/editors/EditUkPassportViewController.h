#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuPassportEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DUkPassport.h"

// The editor of the Ukrainian internal passport: the Russian passport's form without the
// department code, a two-character serial and the registration date last.
class EditUkPassportViewController
    : public TypedEditDocumentViewController<model::DUkPassport, RuPassportEditControls> {
public:
    static std::shared_ptr<EditUkPassportViewController> create() {
        return ui::make<EditUkPassportViewController>();
    }

    gfx::Size scaledPhotoSize() const override { return {222, 296}; }
    std::string defaultDocumentNameInput() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditUkPassportViewController() = default;
};
