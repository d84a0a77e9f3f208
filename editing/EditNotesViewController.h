#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of a free-text note: the name, the scans row and one multi-line text that reaches
// down to 25 points above the screen's bottom.
class EditNotesViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditNotesViewController> create() { return ui::make<EditNotesViewController>(); }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::string defaultDocumentNameInput() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override { return "Create Notes"; }
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    double prefferedHeightForEditControl(const EditorBlock& block, const std::shared_ptr<ui::View>& control,
                                         double atY) override;

    static constexpr double kNotesBottomMargin = 25;

protected:
    EditNotesViewController() = default;
};
