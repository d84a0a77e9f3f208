#pragma once

#include "editing/editors/EditCategorizedDrivingLicenseViewController.h"

#include <span>

// The editor of a new-format Russian driving licence: the categories row (A to D, BE, CE, DE,
// tram and trolleybus on its screen), the holder in Cyrillic and Latin letters, the issue with
// its expiry, serial and number, the place of residence and the notes.
class EditRuDrivingLicenseNewViewController : public EditCategorizedDrivingLicenseViewController {
public:
    static std::shared_ptr<EditRuDrivingLicenseNewViewController> create() {
        return ui::make<EditRuDrivingLicenseNewViewController>();
    }

    static std::span<const EditorControlRow> rows();

    Types offeredCategoryTypes() const override;
    model::DDocumentType::Pointer documentType() const override;
    std::shared_ptr<model::DDocument> newDocument() const override;
    std::optional<std::string> defaultName() const override;
    double navigationBarFontSize() const override { return kNavigationBarFontSize; }
    std::optional<std::string> createDocumentAnalyticsLabel() const override {
        return "Create RuDrivingLicenseNew";
    }
    std::shared_ptr<DocumentEditControls> documentEditControls() override {
        return RuDrivingLicenseNewEditControls::create();
    }
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;

    static constexpr double kNavigationBarFontSize = 16;

protected:
    EditRuDrivingLicenseNewViewController() = default;
};
