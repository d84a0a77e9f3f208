#pragma once

#include "editing/editors/EditCategorizedDrivingLicenseViewController.h"
#include "editing/editors/RuDrivingLicenseNewEditControls.h"
#include "editing/editors/TypedEditDocumentViewController.h"
#include "model/documents/DRuDrivingLicenseNew.h"

#include <span>

// The editor of a new-format Russian driving licence: the categories row (A to D, BE, CE, DE,
// tram and trolleybus on its screen), the holder in Cyrillic and Latin letters, the issue with
// its expiry, serial and number, the place of residence and the notes.
class EditRuDrivingLicenseNewViewController
    : public TypedEditDocumentViewController<model::DRuDrivingLicenseNew, RuDrivingLicenseNewEditControls,
                                             EditCategorizedDrivingLicenseViewController> {
public:
    static std::shared_ptr<EditRuDrivingLicenseNewViewController> create() {
        return ui::make<EditRuDrivingLicenseNewViewController>();
    }

    static std::span<const EditorControlRow> rows();

    Types offeredCategoryTypes() const override;
    double navigationBarFontSize() const override { return kNavigationBarFontSize; }
    std::optional<std::string> createDocumentAnalyticsLabel() const override {
        return "Create RuDrivingLicenseNew";
    }
    void viewDidLoad() override;
    void addEditorBlocks(Blocks& blocks) override;

    static constexpr double kNavigationBarFontSize = 16;

protected:
    EditRuDrivingLicenseNewViewController() = default;
};
