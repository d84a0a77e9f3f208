/*
 * The category list lives in m_selectedCategories beside the form, because the summary row is only
 * a button and holds no data. Filling the form from a document loads the list and titles the row.
 * Tapping the row hands a copy to the categories screen, which reports back through the two
 * delegate methods. Type reports only retitle the row, while the final list replaces the stored
 * one, and document() then writes it into the licence.
 */
#include "editing/editors/EditCategorizedDrivingLicenseViewController.h"

#include "editing/editors/DateFollowsDate.h"
#include "editing/editors/DrivingLicenseEditorRules.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"
#include "model/documents/DRuDrivingLicenseNew.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"

using model::DRuDrivingLicenseNew;

EditorControlRow::Factory DrivingLicenseCategoriesSummaryRow() {
    return [](const EditorControlContext& context) -> std::shared_ptr<ui::View> {
        auto row = Theme::editButton();
        row->setTitle(context.placeholder);
        return row;
    };
}

// The summary row is looked up after the table is built. When the table brought no such row, there
// is nothing to wire and the method stops there.
void EditCategorizedDrivingLicenseViewController::addCategorizedEditorBlocks(
    std::span<const EditorControlRow> rows, Blocks& blocks) {
    addEditorBlocksFromTable(rows, blocks);
    const auto controls = licenceEdit();
    if (!controls || !controls->categories.control())
        return;
    // The action holds the editor weakly: the editor's own controls hold the button, so a strong
    // capture would keep the editor alive through its own row.
    const auto weak = std::weak_ptr<EditCategorizedDrivingLicenseViewController>(
        std::dynamic_pointer_cast<EditCategorizedDrivingLicenseViewController>(
            std::static_pointer_cast<ui::ViewController>(shared_from_this())));
    controls->categories.control()->addTarget([weak] {
        if (const auto self = weak.lock())
            self->pushCategoriesViewController();
    });
    // The row starts out as empty; filling in a document retitles it later.
    fillWithCategoryTypes({});
}

gfx::Size EditCategorizedDrivingLicenseViewController::scaledPhotoSize() const {
    return drivinglicense::kPhotoSize;
}

void EditCategorizedDrivingLicenseViewController::pushCategoriesViewController() {
    const auto navigation = navigationController();
    // Without a navigation controller there is nowhere to push the screen, and a busy editor
    // ignores the tap.
    if (!navigation || isBusy())
        return;
    auto screen = EditDrivingLicenseCategoriesViewController::create(
        offeredCategoryTypes(), documentLanguageStrings(), documentLanguage().value_or("ru"));
    // The list has to be set before the push, since the screen spreads it over its rows when its
    // view loads. A missing list goes in as an empty one; the difference is restored when the
    // screen hands its result back.
    screen->setCategories(m_selectedCategories.value_or(Categories{}));
    screen->setDelegate(std::dynamic_pointer_cast<EditDrivingLicenseCategoriesViewControllerDelegate>(
        std::static_pointer_cast<ui::ViewController>(shared_from_this())));
    navigation->pushViewController(screen, true);
    done();
}

// Categories without a type are left out of the title, so the row can name fewer categories than
// the list holds. A list made only of such categories shows the placeholder, as a missing list
// does.
void EditCategorizedDrivingLicenseViewController::fillWithCategories(
    const std::optional<Categories>& categories) {
    Types types;
    if (categories)
        for (const auto& category : *categories)
            if (category.type())
                types.push_back(category.type());
    fillWithCategoryTypes(types);
}

void EditCategorizedDrivingLicenseViewController::fillWithCategoryTypes(const Types& types) {
    const auto controls = licenceEdit();
    const auto row = controls ? controls->categories.control() : nullptr;
    if (!row)
        return;
    if (types.empty()) {
        row->setTitle(documentLanguageStrings()->stringWithKey("drivinglicense.attribute.categories.1"));
        row->setTitleColor(Theme::textFieldPlaceholderColor());
        return;
    }
    row->setTitle(DRuDrivingLicenseNew::categoriesNamesWithTypes(types, ", "));
    row->setTitleColor(Theme::blueTintColor());
}

std::shared_ptr<model::DDocument> EditCategorizedDrivingLicenseViewController::document() {
    auto document = EditDocumentViewController::document();
    // The optional is passed on as it is, so a licence without a list stays distinct from one with
    // an empty list. A null document, or one of another kind, fails the cast and is returned as
    // the base built it.
    if (auto* licence = dynamic_cast<DRuDrivingLicenseNew*>(document.get()))
        licence->setCategories(m_selectedCategories);
    return document;
}

void EditCategorizedDrivingLicenseViewController::fillWithDocument(
    const std::shared_ptr<model::DDocument>& document) {
    EditDocumentViewController::fillWithDocument(document);
    const auto* licence = dynamic_cast<const DRuDrivingLicenseNew*>(document.get());
    // A null document or one of another kind resets the list, so categories of an earlier document
    // cannot reach the next save.
    m_selectedCategories = licence ? licence->categories() : std::nullopt;
    fillWithCategories(m_selectedCategories);
}

void EditCategorizedDrivingLicenseViewController::setDependentEditControlsValues() {
    EditDocumentViewController::setDependentEditControlsValues();
    // The controls are used unchecked here, so they must exist by the time this runs.
    auto& dates = documentEdit()->dates;
    FillEmptyDateYearsAfter(dates.delivery, dates.expiration, drivinglicense::kValidYears);
}

// Returning false refuses the edit. For the notes the length rule alone decides and the base is
// not asked; every other text view is left to the base.
bool EditCategorizedDrivingLicenseViewController::textViewShouldChangeText(ui::TextView& view,
                                                                           core::text::Range range,
                                                                           const std::string& replacement) {
    if (documentEdit()->notes.is(&view))
        return drivinglicense::notesChangeFits(view.text(), range, replacement);
    return EditDocumentViewController::textViewShouldChangeText(view, range, replacement);
}

// This is a live preview on the row's title. The stored list is not touched, because types alone
// carry none of the categories' dates and notes.
void EditCategorizedDrivingLicenseViewController::
    editDrivingLicenseCategoriesViewControllerDidSelectCategoryTypes(
        EditDrivingLicenseCategoriesViewController&, const Types& types) {
    fillWithCategoryTypes(types);
}

void EditCategorizedDrivingLicenseViewController::
    editDrivingLicenseCategoriesViewControllerDidSelectCategories(EditDrivingLicenseCategoriesViewController&,
                                                                  const Categories& list) {
    // A licence that had no list keeps none when nothing was chosen.
    if (list.empty() && !m_selectedCategories)
        return;
    // An emptied list is stored as empty, not as missing: if the licence had one category and it
    // was switched off, the save writes an empty list and so removes it.
    m_selectedCategories = list;
}
