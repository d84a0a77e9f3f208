#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuMilitaryIDEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuMilitaryID.h"

// The editor of the Russian military ID: the holder with a photo, the issue, the specialty, rank
// and order, the reserve and the fitness category on wheels whose first row means none, and the
// commissariat. Most of its titles and placeholders are fixed Russian texts.
class EditRuMilitaryIDViewController
    : public TypedEditDocumentViewController<model::DRuMilitaryID, RuMilitaryIDEditControls> {
public:
    static std::shared_ptr<EditRuMilitaryIDViewController> create() {
        return ui::make<EditRuMilitaryIDViewController>();
    }

    gfx::Size scaledPhotoSize() const override { return {180, 238}; }
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuMilitaryIDViewController() = default;
};
