#pragma once

#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DNotes.h"

// The editor of a free-text note: the name, the scans row and one multi-line text that reaches
// down to 25 points above the screen's bottom.
class EditNotesViewController : public TypedEditDocumentViewController<model::DNotes> {
public:
    static std::shared_ptr<EditNotesViewController> create() { return ui::make<EditNotesViewController>(); }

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
