#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuVehicleInsurancePolicy.h"

#include <span>

// The editor of a vehicle insurance policy: serial and number, the contract's period and sum and
// the insurer, under fixed Russian titles and placeholders. The end of the period follows its
// begin by one year until the user picks one. The form has no notes: notes the policy has are
// kept as stored.
class EditRuVehicleInsurancePolicyViewController
    : public TypedEditDocumentViewController<model::DRuVehicleInsurancePolicy> {
public:
    static std::shared_ptr<EditRuVehicleInsurancePolicyViewController> create() {
        return ui::make<EditRuVehicleInsurancePolicyViewController>();
    }

    static std::span<const EditorControlRow> rows();

    double navigationBarFontSize() const override { return kNavigationBarFontSize; }
    std::optional<std::string> createDocumentAnalyticsLabel() const override { return "Create Auto Strah"; }
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;
    // An empty end of the period becomes its begin plus one year (midnight GMT).
    void setDependentEditControlsValues() override;

    static constexpr double kNavigationBarFontSize = 17;

protected:
    EditRuVehicleInsurancePolicyViewController() = default;
};
