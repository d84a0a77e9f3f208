#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuMarriageEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuBirthSertificate.h"

// The editor of the Russian birth certificate: serial and number, the child, the act record, the
// father and the mother with their citizenships (wheels starting on the Russian Federation), and
// the registration. Its bar uses the 16-point font.
class EditRuBirthSertificateViewController
    : public TypedEditDocumentViewController<model::DRuBirthSertificate, RuBirthSertificateEditControls> {
public:
    static std::shared_ptr<EditRuBirthSertificateViewController> create() {
        return ui::make<EditRuBirthSertificateViewController>();
    }

    double navigationBarFontSize() const override { return kNavigationBarFontSize; }
    std::optional<std::string> createDocumentAnalyticsLabel() const override;
    void viewDidLoad() override;
    void prepareEditFields() override;
    void addEditorBlocks(Blocks& blocks) override;

    static constexpr double kNavigationBarFontSize = 16;

protected:
    EditRuBirthSertificateViewController() = default;
};
