#pragma once

#include "editing/EditDocumentViewController.h"
#include "editing/editors/EditDrivingLicenseCategoriesViewController.h"
#include "editing/editors/RuDrivingLicenseNewEditControls.h"

#include <optional>
#include <vector>

// What the editors of the licences with a list of categories (the new-format Russian and the
// Ukrainian one) share: the summary row naming the chosen categories, which opens the categories
// screen with the editor's offered types; the list itself, kept here until the save writes it;
// the holder's photo size; the expiry ten years after the issue until the user picks one; notes
// of at most 150 characters.
class EditCategorizedDrivingLicenseViewController
    : public EditDocumentViewController,
      public EditDrivingLicenseCategoriesViewControllerDelegate {
public:
    using Categories = std::vector<model::DRuDLNCategory>;
    using Types = std::vector<model::DRuDLNCategoryType::Pointer>;

    // The types the categories screen offers, in its order.
    virtual Types offeredCategoryTypes() const = 0;

    const std::optional<Categories>& selectedCategories() const { return m_selectedCategories; }
    // Opens the categories screen over the editor with the list.
    void pushCategoriesViewController();
    // Names the categories' types on the summary row.
    void fillWithCategories(const std::optional<Categories>& categories);
    // The types' names joined by ", " in the blue tint; without any, the row's own title in the
    // placeholder colour.
    void fillWithCategoryTypes(const Types& types);

    std::shared_ptr<RuDrivingLicenseNewEditControls> licenceEdit() const {
        return std::dynamic_pointer_cast<RuDrivingLicenseNewEditControls>(documentEdit());
    }

    gfx::Size scaledPhotoSize() const override;
    std::shared_ptr<model::DDocument> document() override;
    void fillWithDocument(const std::shared_ptr<model::DDocument>& document) override;
    void setDependentEditControlsValues() override;
    bool textViewShouldChangeText(ui::TextView& view, core::text::Range range,
                                  const std::string& replacement) override;

    void editDrivingLicenseCategoriesViewControllerDidSelectCategoryTypes(
        EditDrivingLicenseCategoriesViewController&, const Types& types) override;
    void
    editDrivingLicenseCategoriesViewControllerDidSelectCategories(EditDrivingLicenseCategoriesViewController&,
                                                                  const Categories& list) override;

protected:
    EditCategorizedDrivingLicenseViewController() = default;
    // Builds the rows after the base ones, then gives the summary row its action.
    void addCategorizedEditorBlocks(std::span<const EditorControlRow> rows, Blocks& blocks);

private:
    std::optional<Categories> m_selectedCategories;
};

// The summary row of the categories, titled with the row's placeholder text; the editor adds its
// action.
EditorControlRow::Factory DrivingLicenseCategoriesSummaryRow();
