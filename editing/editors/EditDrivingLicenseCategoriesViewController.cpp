/*
 * Turns a list of categories into expandable rows and the rows back into a list. Loading the view
 * builds the rows, puts each given category into its matching row and sets the others aside; from
 * then on the rows, not m_categories, are what counts. Switching a row opens or closes its fields
 * and reports the types at once, while the full list goes out when the screen closes. The form
 * view asks this screen for heights and focusable fields, and both answers depend on whether the
 * row is expanded.
 */
#include "editing/editors/EditDrivingLicenseCategoriesViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/AbsPickerTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

using model::DRuDLNCategory;

namespace {

// Types are compared by value, since equal types may be separate objects. Null matches nothing,
// not even another null, so a category without a type never finds a row and is set aside.
bool sameType(const model::DRuDLNCategoryType::Pointer& a, const model::DRuDLNCategoryType::Pointer& b) {
    return a && b && *a == *b;
}

} // namespace

EditDrivingLicenseCategoriesViewController::EditDrivingLicenseCategoriesViewController(
    Types categoryTypes, std::shared_ptr<ZTLocalizedStrings> strings, std::string language)
    : m_categoryTypes(std::move(categoryTypes)), m_strings(std::move(strings)),
      m_language(std::move(language)) {}

// Returns null until the view is loaded, and asking does not load it; callers that can run that
// early check the result.
std::shared_ptr<EditDocumentView> EditDrivingLicenseCategoriesViewController::editView() const {
    return std::dynamic_pointer_cast<EditDocumentView>(viewIfLoaded());
}

EditDrivingLicenseCategoriesViewController::Categories
EditDrivingLicenseCategoriesViewController::categories() const {
    // There are no rows before loading, so reading them would give an empty list and lose the
    // categories that were set.
    if (!isViewLoaded())
        return m_categories;
    Categories list;
    for (const auto& row : m_rows)
        if (auto category = row->category())
            list.push_back(std::move(*category));
    // The set-aside categories go last, so the order can change even without an edit: with A and B
    // offered and X, B, A given, the result is A, B, X.
    list.insert(list.end(), m_unshown.begin(), m_unshown.end());
    return list;
}

// Types of set-aside categories are included, so the delegate also hears of those that have no row
// here. Categories without a type are skipped.
EditDrivingLicenseCategoriesViewController::Types
EditDrivingLicenseCategoriesViewController::selectedCategoryTypes() const {
    Types types;
    for (const auto& category : categories())
        if (category.type())
            types.push_back(category.type());
    return types;
}

void EditDrivingLicenseCategoriesViewController::loadView() {
    auto self = std::static_pointer_cast<DorvellaViewController>(shared_from_this());
    auto view =
        DorvellaBackgroundView::initAndBuildLayoutWithDelegate<EditDocumentView>(self, IsIpad() ? 1 : 0);
    // The delegate is set before the view is installed, because the form needs it for row heights
    // as soon as it has blocks.
    view->setEditDelegate(std::dynamic_pointer_cast<EditDocumentViewDelegate>(self));
    setView(std::move(view));
}

void EditDrivingLicenseCategoriesViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    setTitle(LocalizedStringForKey("drivinglicense.attribute.categories.2"));
    navigationItem()->setBackBarButtonItem(Theme::backButton());
    const auto weak = std::weak_ptr<EditDrivingLicenseCategoriesViewController>(
        std::dynamic_pointer_cast<EditDrivingLicenseCategoriesViewController>(shared_from_this()));
    // The bar is a member of this screen, so its callbacks hold the screen weakly to avoid a
    // cycle. It must exist before addEditorBlocks, which gives it to every row.
    m_keyboardBar = KeyboardAccessoryInputView::createWithNavigation(
        [weak](ui::SegmentedControl& sender) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (sender.selectedSegmentIndex() == KeyboardAccessoryInputView::kPreviousSegment)
                self->toPreviousEdit();
            else if (sender.selectedSegmentIndex() == KeyboardAccessoryInputView::kNextSegment)
                self->toNextEdit();
        },
        [weak] {
            if (const auto self = weak.lock())
                self->done();
        });
    m_keyboardBar->setTranslucent(false);
    EditorLayout::Blocks blocks;
    addEditorBlocks(blocks);
    m_unshown.clear();
    // Each row takes at most one category. With A and B offered and B1, B2, X given (B1 and B2
    // both of type B), row B takes B1; B2 finds the row filled and X finds none, so both go to
    // m_unshown and survive the round trip.
    std::vector<bool> filled(m_rows.size(), false);
    for (const auto& category : m_categories) {
        bool shown = false;
        for (std::size_t i = 0; i < m_rows.size() && !shown; ++i)
            if (!filled[i] && sameType(m_rows[i]->categoryType(), category.type())) {
                m_rows[i]->setCategory(category);
                filled[i] = shown = true;
            }
        if (!shown)
            m_unshown.push_back(category);
    }
    // The blocks are handed over only after the rows are filled, so the form's layout works from
    // rows that already have their categories.
    editView()->setEditorBlocks(std::move(blocks), false, false);
}

void EditDrivingLicenseCategoriesViewController::addEditorBlocks(EditorLayout::Blocks& blocks) {
    m_rows.clear();
    // The rows are owned by this screen and get it back only as a weak delegate.
    const auto delegate = std::weak_ptr<DrivingLicenseCategoryEditControlsDelegate>(
        std::dynamic_pointer_cast<DrivingLicenseCategoryEditControlsDelegate>(
            std::static_pointer_cast<DorvellaViewController>(shared_from_this())));
    for (const auto& type : m_categoryTypes)
        m_rows.push_back(DrivingLicenseCategoryEditControls::create(type, delegate, m_strings, m_language));
    // Each row becomes an untitled block of its own, holding its switch and fields together.
    for (const auto& row : m_rows) {
        blocks.push_back(EditorBlock::initWithTitle(std::string(), row->editControls()));
        row->setInputAccessoryView(m_keyboardBar);
    }
}

void EditDrivingLicenseCategoriesViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    if (const auto view = editView())
        ZFKeyboardObserver::sharedKeyboardObserver().addDelegate(view);
}

void EditDrivingLicenseCategoriesViewController::viewWillDisappear(bool animated) {
    // The keyboard goes with the screen; the fields refuse it from now on (see
    // textFieldShouldBeginEditing).
    if (const auto view = editView()) {
        view->endEditing(true);
        // Pairs with addDelegate in viewWillAppear, so a form that is off screen does not react to
        // the keyboard of another screen.
        ZFKeyboardObserver::sharedKeyboardObserver().removeDelegate(view.get());
    }
    DorvellaViewController::viewWillDisappear(animated);
}

void EditDrivingLicenseCategoriesViewController::viewWillLayoutSubviews() {
    DorvellaViewController::viewWillLayoutSubviews();
    if (const auto view = editView())
        view->updateLayout();
}

// The list is sent even if nothing was changed. If the view never loaded, categories() gives back
// the list exactly as it was set.
void EditDrivingLicenseCategoriesViewController::didClose() {
    DorvellaViewController::didClose();
    if (const auto delegate = m_delegate.lock())
        delegate->editDrivingLicenseCategoriesViewControllerDidSelectCategories(*this, categories());
}

void EditDrivingLicenseCategoriesViewController::prepareForAskPassword() {
    if (const auto view = viewIfLoaded())
        view->endEditing(true);
    DorvellaViewController::prepareForAskPassword();
}

void EditDrivingLicenseCategoriesViewController::done() {
    if (const auto view = viewIfLoaded())
        view->endEditing(true);
}

void EditDrivingLicenseCategoriesViewController::toNextEdit() {
    const auto view = editView();
    if (!view)
        return;
    // With no further field in that direction the focus stays where it is; toPreviousEdit works
    // the same way.
    if (const auto next = view->nextResponderWithDelegate())
        becomeFirstResponderFromBar(*next);
}

void EditDrivingLicenseCategoriesViewController::toPreviousEdit() {
    const auto view = editView();
    if (!view)
        return;
    if (const auto previous = view->previousResponderWithDelegate())
        becomeFirstResponderFromBar(*previous);
}

// Finds the row a control belongs to, be it the row's switch or one of its fields; null for a
// control of no row.
std::shared_ptr<DrivingLicenseCategoryEditControls>
EditDrivingLicenseCategoriesViewController::rowOfControl(const ui::View* control) const {
    for (const auto& row : m_rows)
        if (row->on().get() == control || row->holdsField(control))
            return row;
    return nullptr;
}

void EditDrivingLicenseCategoriesViewController::categoryEditControlsDidExpand(
    DrivingLicenseCategoryEditControls& row, bool expanded) {
    const auto view = editView();
    if (!view)
        return;
    // The row's state changes before the layout is updated, because the heights are computed from
    // isExpanded(). Doing both inside the animation makes the fields slide open or shut instead of
    // jumping.
    ui::View::animate(kExpandDuration, [&] {
        row.setExpanded(expanded);
        view->updateLayout();
        view->setNeedsLayout();
    });
    // A row's fields have just become focusable or stopped being so, which means the bar is
    // refreshed for the field being edited. With no field in focus, the form scrolls for the row's
    // notes instead.
    if (const auto responder = view->firstResponder())
        view->updateKeyboardAccessoryInputView(*m_keyboardBar, responder.get());
    else
        view->adjustLayoutContentOffsetForBottomEditControl(row.notes.control());
    // The types are collected after the row has changed, so the report takes this switch into
    // account.
    if (const auto delegate = m_delegate.lock())
        delegate->editDrivingLicenseCategoriesViewControllerDidSelectCategoryTypes(*this,
                                                                                   selectedCategoryTypes());
}

void EditDrivingLicenseCategoriesViewController::adjustOffset() {
    if (const auto view = editView())
        view->adjustLayoutContentOffset();
}

// Once the screen is on its way out, no field may take the focus and bring the keyboard back.
bool EditDrivingLicenseCategoriesViewController::textFieldShouldBeginEditing(ui::TextField&) {
    return !willDisappear();
}

void EditDrivingLicenseCategoriesViewController::textFieldDidBeginEditing(ui::TextField& field) {
    const auto view = editView();
    if (!view)
        return;
    view->updateKeyboardAccessoryInputView(*m_keyboardBar, &field);
    // The offset is adjusted here only if the keyboard is already up, as when moving between
    // fields; otherwise the form hears of its arrival through the observer.
    if (ZFKeyboardObserver::sharedKeyboardObserver().keyboardDidShow())
        view->adjustLayoutContentOffset();
}

// Every change is accepted; the hook only serves to keep the form's offset right while typing.
// Clearing and picking do the same.
bool EditDrivingLicenseCategoriesViewController::textFieldShouldChangeCharacters(ui::TextField&,
                                                                                 core::text::Range,
                                                                                 const std::string&) {
    adjustOffset();
    return true;
}

bool EditDrivingLicenseCategoriesViewController::textFieldShouldClear(ui::TextField&) {
    adjustOffset();
    return true;
}

void EditDrivingLicenseCategoriesViewController::pickerTextFieldDidPickObject(ui::TextField&,
                                                                              const PickerValue&) {
    adjustOffset();
}

// Return acts as Next, except on the form's last focusable field, where it ends the editing.
bool EditDrivingLicenseCategoriesViewController::textFieldShouldReturn(ui::TextField& field) {
    const auto view = editView();
    if (!view || view->bottomResponderWithDelegate().get() == &field)
        done();
    else
        toNextEdit();
    return true;
}

// Fields of a closed row stay in the form at height 0, so opening needs only a new layout, not new
// blocks. A row with a switch and three fields would take 44 closed and 44 + 3 × 44 = 176 open. A
// control of no row also gets 44.
double EditDrivingLicenseCategoriesViewController::editDocumentViewPrefferedHeightForEditControl(
    const EditDocumentView&, const EditorBlock&, const std::shared_ptr<ui::View>& control, double) {
    const auto row = rowOfControl(control.get());
    if (!row || row->on() == control)
        return kRowHeight;
    return row->isExpanded() ? kRowHeight : 0;
}

// Closed rows still have their fields in the form, so without the isExpanded() test the focus
// could move to a field of zero height. The switch is ruled out by holdsField().
bool EditDrivingLicenseCategoriesViewController::editDocumentViewEditControlShouldBecomeFirstResponder(
    const EditDocumentView&, const EditorBlock&, const std::shared_ptr<ui::View>& control) {
    const auto row = rowOfControl(control.get());
    return row && row->isExpanded() && row->holdsField(control.get()) && control->canBecomeFirstResponder();
}
