#pragma once

#include "editing/EditDocumentView.h"
#include "editing/editors/DrivingLicenseCategoryEditControls.h"
#include "foundation/ui/DorvellaViewController.h"
#include "model/documents/DRuDLNCategory.h"
#include "model/documents/DRuDLNCategoryType.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class EditDrivingLicenseCategoriesViewController;
class KeyboardAccessoryInputView;
class ZTLocalizedStrings;

// Hears the categories screen: every switch change at once, the finished list when it closes.
class EditDrivingLicenseCategoriesViewControllerDelegate {
public:
    virtual ~EditDrivingLicenseCategoriesViewControllerDelegate() = default;
    // The types the list now holds, in its order.
    virtual void editDrivingLicenseCategoriesViewControllerDidSelectCategoryTypes(
        EditDrivingLicenseCategoriesViewController& screen,
        const std::vector<model::DRuDLNCategoryType::Pointer>& types) = 0;
    virtual void editDrivingLicenseCategoriesViewControllerDidSelectCategories(
        EditDrivingLicenseCategoriesViewController& screen,
        const std::vector<model::DRuDLNCategory>& list) = 0;
};

// The categories of a new-format driving licence: one row per offered category type, in the order
// given, each opening (0.25 s) to its dates and notes while switched on. The list handed back holds
// the switched-on rows' categories in row order, then, unchanged, every given category that no row
// shows (a type the screen does not offer), so leaving the screen never drops a category.
class EditDrivingLicenseCategoriesViewController : public DorvellaViewController,
                                                   public EditDocumentViewDelegate,
                                                   public DrivingLicenseCategoryEditControlsDelegate {
public:
    using Types = std::vector<model::DRuDLNCategoryType::Pointer>;
    using Categories = std::vector<model::DRuDLNCategory>;

    static std::shared_ptr<EditDrivingLicenseCategoriesViewController>
    create(Types categoryTypes, std::shared_ptr<ZTLocalizedStrings> strings, std::string language) {
        return ui::make<EditDrivingLicenseCategoriesViewController>(std::move(categoryTypes),
                                                                    std::move(strings), std::move(language));
    }

    const Types& categoryTypes() const { return m_categoryTypes; }
    // The list to show; set before the screen loads.
    void setCategories(Categories categories) { m_categories = std::move(categories); }
    // Before the screen loads, the list set; afterwards the list the rows make.
    Categories categories() const;
    // The types of categories(), in order.
    Types selectedCategoryTypes() const;
    void setDelegate(std::weak_ptr<EditDrivingLicenseCategoriesViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    const std::vector<std::shared_ptr<DrivingLicenseCategoryEditControls>>& rows() const { return m_rows; }
    std::shared_ptr<EditDocumentView> editView() const;
    const std::shared_ptr<KeyboardAccessoryInputView>& keyboardAccessoryInputView() const {
        return m_keyboardBar;
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void didClose() override;
    void prepareForAskPassword() override;

    void done();
    void toNextEdit();
    void toPreviousEdit();

    // -- the rows
    void categoryEditControlsDidExpand(DrivingLicenseCategoryEditControls& row, bool expanded) override;
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void pickerTextFieldDidPickObject(ui::TextField& field, const PickerValue& value) override;

    // -- the form view
    double editDocumentViewPrefferedHeightForEditControl(const EditDocumentView& view,
                                                         const EditorBlock& block,
                                                         const std::shared_ptr<ui::View>& control,
                                                         double atY) override;
    bool
    editDocumentViewEditControlShouldBecomeFirstResponder(const EditDocumentView& view,
                                                          const EditorBlock& block,
                                                          const std::shared_ptr<ui::View>& control) override;
    void editDocumentViewDidTapDeleteOption(EditDocumentView&) override {}

    static constexpr double kRowHeight = 44;
    static constexpr double kExpandDuration = 0.25;

protected:
    EditDrivingLicenseCategoriesViewController(Types categoryTypes,
                                               std::shared_ptr<ZTLocalizedStrings> strings,
                                               std::string language);

private:
    std::shared_ptr<DrivingLicenseCategoryEditControls> rowOfControl(const ui::View* control) const;
    void addEditorBlocks(EditorLayout::Blocks& blocks);
    // The given categories that no row shows, in their order.
    void adjustOffset();

    Types m_categoryTypes;
    std::shared_ptr<ZTLocalizedStrings> m_strings;
    std::string m_language;
    Categories m_categories;
    // The given categories that no row shows (set when the rows are filled), in their order.
    Categories m_unshown;
    std::vector<std::shared_ptr<DrivingLicenseCategoryEditControls>> m_rows;
    std::shared_ptr<KeyboardAccessoryInputView> m_keyboardBar;
    std::weak_ptr<EditDrivingLicenseCategoriesViewControllerDelegate> m_delegate;
};
