#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuInnSertificateEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuInnSertificate.h"

// The editor of a Russian taxpayer-number certificate: the number, the holder's names, the issuer
// and date of issue, the certificate's serial and number.
class EditRuInnSertificateViewController
    : public TypedEditDocumentViewController<model::DRuInnSertificate, RuInnSertificateEditControls> {
public:
    static std::shared_ptr<EditRuInnSertificateViewController> create() {
        return ui::make<EditRuInnSertificateViewController>();
    }

    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuInnSertificateViewController() = default;
};
