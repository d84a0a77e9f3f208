#pragma once

#include "editing/EditDocumentViewController.h"
#include "model/documents/DRuDKind.h"

// The editor of the Russian higher-education diploma. The titles and placeholders of the
// qualification and discipline blocks follow the diploma kind on the kind wheel (a specialist's
// qualification and speciality, a bachelor's or master's degree and field of study); what was
// typed there stays.
class EditRuDiplomaViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuDiplomaViewController> create() {
        return ui::make<EditRuDiplomaViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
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
