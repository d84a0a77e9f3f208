#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuDiplomaEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuDKind.h"
#include "model/documents/DRuDiploma.h"

// The editor of the Russian higher-education diploma. The titles and placeholders of the
// qualification and discipline blocks follow the diploma kind on the kind wheel (a specialist's
// qualification and speciality, a bachelor's or master's degree and field of study); what was
// typed there stays.
class EditRuDiplomaViewController
    : public TypedEditDocumentViewController<model::DRuDiploma, RuDiplomaEditControls> {
public:
    static std::shared_ptr<EditRuDiplomaViewController> create() {
        return ui::make<EditRuDiplomaViewController>();
    }

    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void fillWithDocument(const std::shared_ptr<model::DDocument>& document) override;
    void addEditorBlocks(Blocks& blocks) override;
    void pickerTextFieldDidPickObject(ui::TextField& field, const PickerValue& value) override;

    // Retitles the qualification and discipline blocks and their placeholders with the kind's
    // captions; no kind gives the specialist's.
    void updateEditorForDegreeKind(const std::shared_ptr<const model::DRuDKind>& kind);

protected:
    EditRuDiplomaViewController() = default;
};
