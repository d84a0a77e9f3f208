#pragma once

#include "editing/EditDocumentViewController.h"

// The editor of a Russian taxpayer-number certificate: the number, the holder's names, the issuer
// and date of issue, the certificate's serial and number.
class EditRuInnSertificateViewController : public EditDocumentViewController {
public:
    static std::shared_ptr<EditRuInnSertificateViewController> create() {
        return ui::make<EditRuInnSertificateViewController>();
    }

    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    std::shared_ptr<DocumentEditControls> documentEditControls() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuInnSertificateViewController() = default;
};
