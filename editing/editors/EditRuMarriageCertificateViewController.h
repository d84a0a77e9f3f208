#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuMarriageEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuMarriageCertificate.h"

// The editor of the Russian marriage certificate: serial and number, the marriage date, the act
// record, the husband and the wife, and the registration. Its titles and placeholders are mostly
// fixed Russian texts; the serial is typed in capitals.
class EditRuMarriageCertificateViewController
    : public TypedEditDocumentViewController<model::DRuMarriageCertificate, RuMarriageEditControls> {
public:
    static std::shared_ptr<EditRuMarriageCertificateViewController> create() {
        return ui::make<EditRuMarriageCertificateViewController>();
    }

    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void addEditorBlocks(Blocks& blocks) override;

protected:
    EditRuMarriageCertificateViewController() = default;
};
