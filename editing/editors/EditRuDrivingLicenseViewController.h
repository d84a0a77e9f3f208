#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/RuDrivingLicenseEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuDrivingLicense.h"

#include <span>

// The editor of an old-format Russian driving licence: serial and number, the A-E toggle row,
// the holder, the issue with its expiry (ten years on until the user picks one) and the notes
// (at most 150 characters).
class EditRuDrivingLicenseViewController
    : public TypedEditDocumentViewController<model::DRuDrivingLicense, RuDrivingLicenseEditControls> {
public:
    static std::shared_ptr<EditRuDrivingLicenseViewController> create() {
        return ui::make<EditRuDrivingLicenseViewController>();
    }

    static std::span<const EditorControlRow> rows();

    gfx::Size scaledPhotoSize() const override;
    double navigationBarFontSize() const override { return kNavigationBarFontSize; }
    std::optional<std::string> createDocumentAnalyticsLabel() const override {
        return "Create Driving License";
    }
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;
    void prepareEditFields() override;
    void setDependentEditControlsValues() override;
    double prefferedHeightForEditControl(const EditorBlock& block, const std::shared_ptr<ui::View>& control,
                                         double atY) override;
    bool textViewShouldChangeText(ui::TextView& view, core::text::Range range,
                                  const std::string& replacement) override;

    std::shared_ptr<RuDrivingLicenseEditControls> licenceEdit() const {
        return std::dynamic_pointer_cast<RuDrivingLicenseEditControls>(documentEdit());
    }

    static constexpr double kNavigationBarFontSize = 16;
    static constexpr double kCategoriesRowHeight = 54;

protected:
    EditRuDrivingLicenseViewController() = default;
};
