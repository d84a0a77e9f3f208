#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of the Russian military ID: the holder with a photo, the issue, the specialty, rank
// and order, the reserve and the fitness category on wheels whose first row means none, and the
// commissariat. Most of its titles and placeholders are fixed Russian texts.
class EditRuMilitaryIDViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuMilitaryIDViewController> create() {
        return ui::make<EditRuMilitaryIDViewController>();
    }

    gfx::Size scaledPhotoSize() const override { return {180, 238}; }
    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuMilitaryIDViewController() = default;
};
