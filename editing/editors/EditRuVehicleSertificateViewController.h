#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuVehicleSertificateEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuVehicleSertificate.h"

#include <span>

// The editor of a vehicle registration certificate: the certificate's serial and number, the
// plate, the vehicle's particulars, its passport and the special notes, under fixed Russian
// titles and placeholders; most texts are typed in capitals.
class EditRuVehicleSertificateViewController
    : public TypedEditDocumentViewController<model::DRuVehicleSertificate, RuVehicleSertificateEditControls> {
public:
    static std::shared_ptr<EditRuVehicleSertificateViewController> create() {
        return ui::make<EditRuVehicleSertificateViewController>();
    }

    // The rows of the form after the name and the scans.
    static std::span<const EditorControlRow> rows();

    std::optional<std::string> createDocumentAnalyticsLabel() const override { return "Create STS"; }
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;

    std::shared_ptr<RuVehicleSertificateEditControls> certificateEdit() const {
        return std::dynamic_pointer_cast<RuVehicleSertificateEditControls>(documentEdit());
    }

protected:
    EditRuVehicleSertificateViewController() = default;
};
