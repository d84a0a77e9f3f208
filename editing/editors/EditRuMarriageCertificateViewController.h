#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of the Russian marriage certificate: serial and number, the marriage date, the act
// record, the husband and the wife, and the registration. Its titles and placeholders are mostly
// fixed Russian texts; the serial is typed in capitals.
class EditRuMarriageCertificateViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuMarriageCertificateViewController> create() {
        return ui::make<EditRuMarriageCertificateViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuMarriageCertificateViewController() = default;
};
