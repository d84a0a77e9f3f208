/*
 * Runs the document editor screen: it builds the form, fills it from a stored document or with
 * defaults, moves the focus between fields, offers suggestions from statistics, and saves, deletes
 * or cancels. The control set must exist before the blocks are added, and the values go in when
 * the view first appears. Keyboard bar, Tab and Return share the same walks through the form view,
 * starting from the control remembered in m_firstResponder. Save and delete change the model in
 * memory first, then store it asynchronously, and the completion deals with a failure. While that
 * runs, m_busy holds off further input, and the completions keep just a weak reference to the
 * controller.
 */
#include "editing/EditDocumentViewController.h"

#include "editing/EditorServices.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/AbsPickerTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ViewExtensions.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DDocument.h"
#include "model/documents/DFolder.h"
#include "model/documents/DImage.h"
#include "model/store/DFuture.h"
#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Plural.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"

#include <algorithm>

namespace {

void reportEmptySlot(std::string_view slot) {
    // A string_view cannot be joined to a literal with +, so the slot name is copied into a string
    // first.
    core::logLine("EditDocumentViewController: the editor service slot " + std::string(slot) +
                  " is not filled; the step does nothing");
}

} // namespace

// shared_from_this returns a pointer to a base type, and the delegate interfaces are separate
// bases, so the last step has to be a dynamic cast across the class. The controller must already
// be owned by a shared_ptr, which rules out calling this from a constructor. If the object is not
// a T, the result is an empty weak pointer.
template <typename T> std::weak_ptr<T> EditDocumentViewController::weakSelf() {
    return std::dynamic_pointer_cast<T>(std::static_pointer_cast<ui::ViewController>(shared_from_this()));
}

// Gives null while there is no view or when the view is of another type, so code that can run
// outside the view's lifetime tests the result before using it.
std::shared_ptr<EditDocumentView> EditDocumentViewController::editView() const {
    return std::dynamic_pointer_cast<EditDocumentView>(viewIfLoaded());
}

double EditDocumentViewController::navigationBarFontSize() const {
    return Theme::navigationBarDefaultFontSize();
}

// The form's labels follow the language of the document's template. A type that is missing, or
// that has no template, falls back to the general strings, so callers can use the result at once.
std::shared_ptr<ZTLocalizedStrings> EditDocumentViewController::documentLanguageStrings() const {
    if (const auto type = documentType())
        if (const auto documentTemplate = templates::DocumentTemplateManager::templateForDocumentType(type))
            return documentTemplate->documentLanguageStrings();
    return ZTLocalizedStrings::localizedStrings();
}

// Unlike the strings, the language has no fallback: nullopt is passed on as it is to the control
// table's context and to the suggestion strip.
std::optional<std::string> EditDocumentViewController::documentLanguage() const {
    if (const auto type = documentType())
        if (const auto documentTemplate = templates::DocumentTemplateManager::templateForDocumentType(type))
            return documentTemplate->documentLanguage();
    return std::nullopt;
}

// Domain, signed-in account and statistics may each be missing. A null result is normal here:
// startSuggestions then sends no request and empties the strip.
std::shared_ptr<const model::DStatistics> EditDocumentViewController::statistics() const {
    const auto domain = this->domain();
    const auto account = domain ? domain->signedInAccount() : nullptr;
    return account ? account->statistics() : nullptr;
}

// -- life cycle

void EditDocumentViewController::loadView() {
    auto view = DorvellaBackgroundView::initAndBuildLayoutWithDelegate<EditDocumentView>(
        std::static_pointer_cast<DorvellaViewController>(shared_from_this()), IsIpad() ? 1 : 0);
    // The controller owns the view through setView, so the view gets a weak pointer back; a strong
    // one would keep both alive for good.
    view->setEditDelegate(weakSelf<EditDocumentViewDelegate>());
    setView(std::move(view));
}

void EditDocumentViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    navigationItem()->setBackBarButtonItem(Theme::backButton());
    // The button and bar handlers below are stored in objects this controller holds, so they
    // capture a weak pointer and do nothing once the controller is gone.
    const auto weak = weakSelf<EditDocumentViewController>();
    setLeftBarButtonItems(Theme::barCancelButton(
                              [weak] {
                                  if (const auto self = weak.lock())
                                      self->cancel();
                              },
                              navigationBarFontSize()),
                          false);
    // The hook may supply its own control set; otherwise a plain one is made. This has to come
    // before addEditorBlocks, which dereferences m_documentEdit to store the controls it creates.
    m_documentEdit = documentEditControls();
    if (!m_documentEdit)
        m_documentEdit = DocumentEditControls::create();
    Blocks blocks;
    addEditorBlocks(blocks);
    // The delete button is part of the form in both modes but is enabled just for an existing
    // document, since a new one has nothing to delete.
    editView()->setEditorBlocks(std::move(blocks), true, !isCreateMode());
    const auto saveAction = [weak] {
        if (const auto self = weak.lock())
            self->save();
    };
    setRightBarButtonItems(isCreateMode() ? Theme::barAddButton(saveAction, navigationBarFontSize())
                                          : Theme::barSaveButton(saveAction, navigationBarFontSize()),
                           false);
    // A folder set beforehand wins over the default. It can still be null afterwards, which is why
    // save and deleteDocument test it again.
    if (!m_folder)
        m_folder = defaultFolder();
    // One bar serves all fields: the begin-editing callbacks attach it to the field that is about
    // to be edited and refresh its previous and next buttons for that field.
    m_keyboardBar = KeyboardAccessoryInputView::createWithNavigation(
        [weak](ui::SegmentedControl& sender) {
            if (const auto self = weak.lock()) {
                if (sender.selectedSegmentIndex() == KeyboardAccessoryInputView::kPreviousSegment)
                    self->toPreviousEdit();
                else if (sender.selectedSegmentIndex() == KeyboardAccessoryInputView::kNextSegment)
                    self->toNextEdit();
            }
        },
        [weak] {
            if (const auto self = weak.lock())
                self->done();
        });
    m_keyboardBar->setTranslucent(false);
}

void EditDocumentViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    // Registered on each appearance, ahead of the first-time check below, because
    // viewWillDisappear removes the view each time. Placed after that check, the form would stop
    // following the keyboard once the user came back from another screen.
    if (const auto view = editView())
        ZFKeyboardObserver::sharedKeyboardObserver().addDelegate(view);
    if (!willAppearFirstTime())
        return;
    // Filled once: coming back from the scan gallery or the photo picker keeps what was typed.
    prepareEditFields();
    if (m_editDocument) {
        fillWithDocument(m_editDocument);
    } else {
        // A new document starts with the default name, and the count of 0 gives the scans row its
        // add title and placeholder colour.
        m_documentEdit->name.setValue(defaultDocumentNameInput());
        fillScanTextFieldWithScanCount(0);
    }
}

void EditDocumentViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    m_onScreen = true;
    // With no field being edited, the controller takes the focus itself so that keyDown receives
    // Tab and Escape. A field that already has the focus keeps it.
    if (!firstResponder())
        becomeFirstResponder();
}

void EditDocumentViewController::viewWillDisappear(bool animated) {
    if (const auto view = editView())
        ZFKeyboardObserver::sharedKeyboardObserver().removeDelegate(view.get());
    // A screen pushed over the form (the scans, the categories) hears its own keys.
    resignFirstResponder();
    m_onScreen = false;
    DorvellaViewController::viewWillDisappear(animated);
}

void EditDocumentViewController::viewWillLayoutSubviews() {
    DorvellaViewController::viewWillLayoutSubviews();
    if (const auto view = editView())
        view->updateLayout();
}

// -- hooks

void EditDocumentViewController::addEditorBlocks(Blocks& blocks) {
    // The order of the pushes is the order of the rows on screen. Both controls are also recorded
    // in m_documentEdit, which is how filling, saving and the scan count find them later.
    const auto strings = documentLanguageStrings();
    auto name = Theme::nameTextFieldWithDelegate(weakSelf<ui::TextFieldDelegate>());
    const auto weak = weakSelf<EditDocumentViewController>();
    auto scans = Theme::editButtonWithTitle(strings->stringWithKey("option.to.add"), [weak] {
        if (const auto self = weak.lock())
            self->toScanEditGallery();
    });
    m_documentEdit->name.setControl(name);
    m_documentEdit->scans = scans;
    blocks.push_back(EditorBlock::initWithTitle(strings->stringWithKey("document.attribute.name"), {name}));
    blocks.push_back(EditorBlock::initWithTitle(strings->stringWithKey("document.attribute.scans"), {scans}));
}

// Builds rows from a table instead of by hand. The context carries what the new controls need from
// this screen: weak delegates, so the controls do not own the controller, and the strings and
// language of the document's template. m_documentEdit must be set, as it is from viewDidLoad on.
void EditDocumentViewController::addEditorBlocksFromTable(std::span<const EditorControlRow> rows,
                                                          Blocks& blocks) {
    EditorControlContext context;
    context.fieldDelegate = weakSelf<ui::TextFieldDelegate>();
    context.textViewDelegate = weakSelf<ui::TextViewDelegate>();
    context.strings = documentLanguageStrings();
    context.language = documentLanguage();
    AddEditorBlocksFromTable(rows, *m_documentEdit, context, blocks);
}

double EditDocumentViewController::prefferedHeightForEditControl(const EditorBlock&,
                                                                 const std::shared_ptr<ui::View>& control,
                                                                 double) {
    // The notes control is recognised by identity, not by its type, so another multi-line control
    // would get the default height.
    if (m_documentEdit && m_documentEdit->notes.is(control.get()))
        return kNotesHeight;
    return EditorBlock::kDefaultControlHeight;
}

// Writes the form into the model. In edit mode this changes m_editDocument itself and not a copy,
// so save takes its snapshot before calling it. The result is null when newDocument supplies
// nothing, and save then stops.
std::shared_ptr<model::DDocument> EditDocumentViewController::document() {
    auto document = m_editDocument ? m_editDocument : newDocument();
    if (document && m_documentEdit)
        m_documentEdit->toDocument(*document, defaultName());
    return document;
}

void EditDocumentViewController::fillWithDocument(const std::shared_ptr<model::DDocument>& document) {
    if (!document)
        return;
    m_documentEdit->fillWithDocument(*document);
    fillScanTextFieldWithScanCount(static_cast<long>(document->scans().size()));
    const auto& person = document->person();
    // The full image is loaded only if there is a photo and the form has a field to show it in.
    if (!person || !person->photo() || !m_documentEdit->person.photo.control())
        return;
    const auto weak = weakSelf<EditDocumentViewController>();
    person->photo()->fullImageWithCompletion(
        [weak](model::DImage::Picture image, std::optional<core::Error> error) {
            const auto self = weak.lock();
            // A photo the user picked or removed meanwhile wins; one that does not open leaves the
            // field empty and the stored photo in place.
            if (!self || self->m_photoChanged || !image || error)
                return;
            // m_photoChanged stays false here: this is the stored photo being shown, so a later
            // save does not write it again.
            self->m_photo = std::move(image);
            self->showPhotoImage();
        });
}

// -- scans row

void EditDocumentViewController::fillScanTextFieldWithScanCount(long count) {
    // The row may not exist, either because the controls are not made yet or because the form has
    // no scans row; the count is then ignored.
    const auto& row = m_documentEdit ? m_documentEdit->scans : nullptr;
    if (!row)
        return;
    if (count > 0) {
        // The key is chosen by the plural form for the count, and the number is then put into that
        // text. Should formatting fail for a count of 3, the title is simply "3". The tint colour
        // marks a value, the placeholder colour below an empty row.
        const auto format = LocalizedStringForKey(core::pluralKey(count, "PhotoCount"));
        const auto text = core::formatString(format, {core::FormatArgument(static_cast<long long>(count))});
        row->setTitle(text ? *text : std::to_string(count));
        row->setTitleColor(Theme::blueTintColor());
    } else {
        row->setTitle(documentLanguageStrings()->stringWithKey("option.to.add"));
        row->setTitleColor(Theme::textFieldPlaceholderColor());
    }
}

void EditDocumentViewController::scanGalleryDidChangeScansWithCount(long count) {
    fillScanTextFieldWithScanCount(count);
}

void EditDocumentViewController::editScanGalleryViewControllerDidChangeScansWithCount(
    EditScanGalleryViewController&, int count) {
    fillScanTextFieldWithScanCount(count);
}

void EditDocumentViewController::toScanEditGallery() {
    auto& services = EditorServices::shared();
    // The scan set is made on the first visit and kept, so reopening the gallery shows the changes
    // made before. While it is null the gallery was never opened, and save leaves the document's
    // scans alone.
    if (!m_sharedScans) {
        if (!services.makeScans)
            return reportEmptySlot("makeScans");
        m_sharedScans = services.makeScans(m_editDocument, Theme::editScanThumbnailSize());
    }
    // Editing ends before the gallery opens, and the remembered control is cleared so that a later
    // Tab does not continue from a field that has lost the focus.
    if (const auto responder = firstResponder())
        responder->resignFirstResponder();
    m_firstResponder.reset();
    if (!services.presentScanGallery)
        return reportEmptySlot("presentScanGallery");
    services.presentScanGallery(std::static_pointer_cast<EditDocumentViewController>(
                                    std::static_pointer_cast<ui::ViewController>(shared_from_this())),
                                m_sharedScans);
}

// -- photo field

bool EditDocumentViewController::isPhotoField(const ui::View* view) const {
    return m_documentEdit && m_documentEdit->person.photo.is(view);
}

void EditDocumentViewController::showPhotoImage() {
    if (const auto& field = m_documentEdit->person.photo.control())
        field->setLeftImage(m_photo, static_cast<int>(kPhotoImageWidth), static_cast<int>(kPhotoImageHeight));
}

void EditDocumentViewController::photoActionSheetDidPickPhoto(Picture photo) {
    if (!photo)
        return;
    // m_photo and m_photoChanged together tell save what to do: unchanged means leave the person
    // alone, changed with a photo means store it, changed without one means remove the stored
    // photo.
    m_photo = std::move(photo);
    m_photoChanged = true;
    showPhotoImage();
}

void EditDocumentViewController::photoActionSheetDidDestructPhoto() {
    // An empty m_photo with the changed flag set means removal. The flag also keeps a stored photo
    // that is still loading from reappearing in the field.
    m_photo.reset();
    m_photoChanged = true;
    if (const auto& field = m_documentEdit->person.photo.control())
        field->setLeftImage(nullptr);
}

// -- focus and keyboard bar

bool EditDocumentViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (m_busy)
        return false;
    // The photo field works as a button: a tap ends the current editing and opens the photo sheet,
    // and returning false on each path keeps the field from taking the focus itself.
    if (isPhotoField(&field)) {
        if (const auto responder = firstResponder())
            responder->resignFirstResponder();
        m_firstResponder.reset();
        const auto& show = EditorServices::shared().showPhotoSheet;
        if (!show) {
            reportEmptySlot("showPhotoSheet");
            return false;
        }
        // The sheet is kept so that prepareForAskPassword can cancel it. The last argument tells
        // it whether there is a photo at present.
        m_photoActionSheet = show(std::static_pointer_cast<EditDocumentViewController>(
                                      std::static_pointer_cast<ui::ViewController>(shared_from_this())),
                                  scaledPhotoSize(), m_photo != nullptr);
        return false;
    }
    // The bar is shared, so its buttons are set for this field before it is attached. The field is
    // remembered weakly because the form owns it; if it goes away, the focus steps find nothing to
    // start from.
    updatePreviousNextButtonsForEditControl(field);
    field.setInputAccessoryView(m_keyboardBar);
    m_firstResponder = field.weak_from_this();
    return true;
}

bool EditDocumentViewController::textViewShouldBeginEditing(ui::TextView& view) {
    if (m_busy)
        return false;
    updatePreviousNextButtonsForEditControl(view);
    view.setInputAccessoryView(m_keyboardBar);
    m_firstResponder = view.weak_from_this();
    return true;
}

void EditDocumentViewController::updatePreviousNextButtonsForEditControl(const ui::View& control) {
    if (const auto view = editView(); view && m_keyboardBar)
        view->updateKeyboardAccessoryInputView(*m_keyboardBar, &control);
}

// Starts from the remembered control. When the walk finds no further control, the focus stays
// where it is.
void EditDocumentViewController::toNextEdit() {
    const auto view = editView();
    const auto current = firstResponder();
    if (!view || !current)
        return;
    if (const auto next = view->nextResponderAfter(current.get()))
        becomeFirstResponderFromBar(*next);
}

void EditDocumentViewController::toPreviousEdit() {
    const auto view = editView();
    const auto current = firstResponder();
    if (!view || !current)
        return;
    if (const auto previous = view->previousResponderBefore(current.get()))
        becomeFirstResponderFromBar(*previous);
}

bool EditDocumentViewController::keyDown(const ui::KeyPress& press) {
    // Shift is left out of this test on purpose, as it turns Tab into a step backwards. Keys with
    // Control or Alt, and all keys other than Tab and Escape, go on to the base class.
    if (press.control || press.alt || (press.key != ui::Key::Tab && press.key != ui::Key::Escape))
        return DorvellaViewController::keyDown(press);
    const bool editing = firstResponder() != nullptr;
    // Escape works in two steps. With a field being edited, done ends the editing and clears
    // m_firstResponder; the next press therefore finds no field and cancels the screen.
    if (press.key == ui::Key::Escape) {
        if (editing)
            done();
        else
            cancel();
        return true;
    }
    if (editing) {
        if (press.shift)
            toPreviousEdit();
        else
            toNextEdit();
    } else if (const auto view = editView(); view && !m_busy) {
        // With no field active, Tab enters the form at the top and Shift+Tab at the bottom.
        if (const auto field =
                press.shift ? view->bottomResponderWithDelegate() : view->topResponderWithDelegate())
            becomeFirstResponderFromBar(*field);
    }
    // Tab counts as handled even when there is no field to go to, so the base class does not act
    // on it as well.
    return true;
}

void EditDocumentViewController::done() {
    if (const auto view = viewIfLoaded())
        view->endEditing(true);
    m_firstResponder.reset();
    // The keys stay with the form (Tab back in, Escape to close) rather than reaching nothing.
    becomeFirstResponder();
}

bool EditDocumentViewController::textFieldShouldReturn(ui::TextField& field) {
    // Two controls are compared because the last one in the form may not accept the focus, as with
    // the photo field. The last one that does accept it then has to finish the editing too.
    const auto view = editView();
    // The field with Done on its return key ends editing; every other one moves on.
    if (!view || view->lastEditControl().get() == &field ||
        view->bottomResponderWithDelegate().get() == &field)
        done();
    else
        toNextEdit();
    return true;
}

bool EditDocumentViewController::editDocumentViewEditControlShouldBecomeFirstResponder(
    const EditDocumentView&, const EditorBlock&, const std::shared_ptr<ui::View>& control) {
    // This answer steers the walks of the form's layout: text fields and text views are stops,
    // while buttons such as the scans row are passed over, and so is the photo field although it
    // is a text field.
    const bool editable =
        dynamic_cast<ui::TextField*>(control.get()) || dynamic_cast<ui::TextView*>(control.get());
    return editable && !isPhotoField(control.get());
}

double EditDocumentViewController::editDocumentViewPrefferedHeightForEditControl(
    const EditDocumentView&, const EditorBlock& block, const std::shared_ptr<ui::View>& control, double atY) {
    return prefferedHeightForEditControl(block, control, atY);
}

// -- suggestions

void EditDocumentViewController::ensureAutoFillOptionsView() {
    // The strip is made when a field is first edited and then reused, so the calls after that
    // return here.
    if (m_autoFillOptionsView)
        return;
    const auto view = editView();
    m_autoFillOptionsView = EditAutoFillOptionsView::create(
        {0, 0, view ? view->bounds().width() : 0, EditAutoFillOptionsView::kHeight});
    m_autoFillOptionsView->setDelegate(weakSelf<EditAutoFillOptionsViewDelegate>());
    m_autoFillOptionsView->setLanguage(documentLanguage());
    m_autoFillOptionsView->setAlpha(0);
    m_autoFillOptionsView->setAutoresizingMask(ui::FlexibleWidth);
    // The strip stores this handler, so capturing it strongly would make it own itself.
    const std::weak_ptr<EditAutoFillOptionsView> weakStrip = m_autoFillOptionsView;
    views::setTapThroughBlock(*m_autoFillOptionsView, [weakStrip](ui::View&, ui::View& found) {
        // A tap on something that can take the focus gives it the focus, a tap on a label does
        // nothing here, and a tap elsewhere on the strip ends editing of the field the strip
        // belongs to.
        if (found.canBecomeFirstResponder()) {
            found.becomeFirstResponder();
            return;
        }
        if (dynamic_cast<ui::Label*>(&found))
            return;
        if (const auto strip = weakStrip.lock())
            if (const auto control = strip->editControl())
                control->resignFirstResponder();
    });
}

void EditDocumentViewController::cancelSuggestions() {
    // The number goes up before the cancel, so an answer delivered during the cancel is already
    // out of date. For example, an answer to request 5 finds the counter at 6 and is dropped by
    // the check in startSuggestions.
    ++m_statisticsRequest;
    if (m_statisticsFuture)
        m_statisticsFuture->cancel();
    m_statisticsFuture.reset();
}

void EditDocumentViewController::startSuggestions(ui::TextField& field, const PickerValue& filter) {
    cancelSuggestions();
    if (!m_autoFillOptionsView)
        return;
    const auto stats = statistics();
    // Read after cancelSuggestions has raised the counter, so this number belongs to the new
    // request until the next cancel.
    const auto request = m_statisticsRequest;
    const auto weak = weakSelf<EditDocumentViewController>();
    if (stats)
        m_statisticsFuture = m_documentEdit->statistics(
            *stats, &field, filter,
            [weak, request](std::optional<model::DStatistics::Values> values,
                            std::optional<core::Error> error) {
                const auto self = weak.lock();
                // Only the latest request's answer is shown; a superseded one reports cancellation.
                if (!self || request != self->m_statisticsRequest || !self->m_autoFillOptionsView)
                    return;
                if (error && error->isUserCancelled())
                    return;
                // An error other than a cancellation ends in an empty list, which clears
                // suggestions left from the earlier text.
                std::vector<PickerValue> options;
                if (!error && values)
                    for (const auto& value : *values)
                        options.push_back(std::visit([](const auto& v) { return PickerValue(v); }, value));
                self->m_autoFillOptionsView->setOptions(std::move(options));
            });
    // Without statistics, or when no request was started for this field, no answer will come, so
    // the strip is emptied here.
    if (!m_statisticsFuture)
        m_autoFillOptionsView->setOptions({});
}

void EditDocumentViewController::textFieldDidBeginEditing(ui::TextField& field) {
    // Moving from one field to another with the keyboard already up needs a scroll at once. If the
    // keyboard is still to come, the view hears of it as a delegate of the keyboard observer.
    if (ZFKeyboardObserver::sharedKeyboardObserver().keyboardDidShow())
        if (const auto view = editView())
            view->adjustLayoutContentOffset();
    cancelSuggestions();
    ensureAutoFillOptionsView();
    auto* edit = dynamic_cast<EditTextField*>(&field);
    // The dynamic cast above has proved the type, so static casts are enough to turn the shared
    // base pointer into the field's type. A plain text field gives the strip no control to fill.
    m_autoFillOptionsView->setEditControl(
        edit ? std::static_pointer_cast<EditTextField>(
                   std::static_pointer_cast<ui::View>(edit->shared_from_this()))
             : nullptr);
    // An edit field is looked up by its value object, which need not be text; a plain field is
    // looked up by what it shows.
    startSuggestions(field, edit ? edit->object() : PickerValue(field.text()));
}

bool EditDocumentViewController::textFieldShouldChangeCharacters(ui::TextField& field,
                                                                 core::text::Range range,
                                                                 const std::string& replacement) {
    if (const auto view = editView())
        view->adjustLayoutContentOffset();
    // The field still holds the old text at this point, so the text after the change is worked out
    // first: typing "a" after "Ann" looks up "Anna". A masked field works out its own result,
    // since its mask has a say in what the text becomes.
    std::string text;
    if (auto* masked = dynamic_cast<InputMaskTextField*>(&field))
        text = masked->textAfterChangeCharactersInRange(range, replacement);
    else
        text = core::text::replaceRange(field.text(), range, replacement);
    startSuggestions(field, PickerValue(std::move(text)));
    return true;
}

bool EditDocumentViewController::textFieldShouldClear(ui::TextField& field) {
    if (const auto view = editView())
        view->adjustLayoutContentOffset();
    // The field is not empty yet, so the empty value it is about to have is passed as the filter.
    startSuggestions(field, PickerValue());
    return true;
}

void EditDocumentViewController::pickerTextFieldDidPickObject(ui::TextField&, const PickerValue&) {
    if (const auto view = editView())
        view->adjustLayoutContentOffset();
    // A value turned on a wheel is chosen: a suggestion offered for the value before would only
    // cover the row above.
    cancelSuggestions();
    if (m_autoFillOptionsView)
        m_autoFillOptionsView->setOptions({});
}

void EditDocumentViewController::textFieldDidEndEditing(ui::TextField&) {
    // The request is cancelled before the strip is cleared, so a late answer cannot fill it again
    // after the field has lost the focus.
    cancelSuggestions();
    if (m_autoFillOptionsView) {
        m_autoFillOptionsView->setEditControl(nullptr);
        m_autoFillOptionsView->setOptions({});
    }
    setDependentEditControlsValues();
}

void EditDocumentViewController::textViewDidBeginEditing(ui::TextView&) {
    if (ZFKeyboardObserver::sharedKeyboardObserver().keyboardDidShow())
        if (const auto view = editView())
            view->adjustLayoutContentOffset();
}

void EditDocumentViewController::textViewDidChange(ui::TextView&) {
    if (const auto view = editView())
        view->adjustLayoutContentOffset();
}

// The caret can move without the text changing, for instance with the arrow keys, and
// textViewDidChange does not cover that case.
void EditDocumentViewController::textViewDidChangeSelection(ui::TextView& text) {
    if (const auto view = editView())
        view->keepCaretInSight(text);
}

void EditDocumentViewController::editAutoFillOptionsViewDidAutoFillOption(EditAutoFillOptionsView&,
                                                                          const PickerValue&) {
    if (const auto view = editView())
        view->adjustLayoutContentOffset();
}

// -- save

void EditDocumentViewController::setBusy(bool busy) {
    // Switching off interaction stops touches, on the navigation bar as well because it lies
    // outside the form's view. Keys and delegate calls can still arrive, so save, cancel, delete
    // and the begin-editing callbacks also test this flag.
    m_busy = busy;
    if (const auto navigation = navigationController())
        navigation->navigationBar()->setUserInteractionEnabled(!busy);
    if (const auto view = viewIfLoaded())
        view->setUserInteractionEnabled(!busy);
}

void EditDocumentViewController::showFailure(const std::string& messageKey,
                                             const std::optional<core::Error>& error) {
    auto alert = ui::AlertView::create(std::string(), errors::failureMessage(messageKey, error),
                                       LocalizedStringForKey("option.ok"));
    alert->show();
}

void EditDocumentViewController::save() {
    if (m_busy)
        return;
    // Editing ends before the form is read, so the edited field can finish its value first. The
    // dependent values are then set once more, which also covers a save made with no field active.
    done();
    setDependentEditControlsValues();
    const bool createMode = isCreateMode();
    if (createMode && !m_folder) {
        // Nowhere to add the document: saying so beats losing it silently.
        showFailure("screens.documenteditor.no.folder.message", std::nullopt);
        return;
    }
    if (createMode)
        if (const auto label = createDocumentAnalyticsLabel())
            if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
                analytics->trackCreateDocumentEventWithLabel(*label);
    // The snapshot is taken once and survives a failed save, because by then m_editDocument
    // already holds the form's values. With "A" stored, a failed save of "B" and another try with
    // "C", cancel still brings back "A"; a second snapshot would have recorded "B".
    if (!createMode && !m_restoreStored) {
        const auto restore = m_documentEdit->snapshotOfDocument(*m_editDocument);
        m_restoreStored = [restore, document = m_editDocument] { restore(*document); };
    }
    const auto document = this->document();
    if (!document)
        return;
    setBusy(true);
    bool scansTaken = false;
    // Scans are replaced only after a change in the gallery. scansTaken records that this save
    // carried them, so the completion marks the right changes as stored.
    if (m_sharedScans && m_sharedScans->changed()) {
        showProgressHUD();
        document->setScans(m_sharedScans->scans());
        scansTaken = true;
    }
    if (m_photoChanged) {
        // A new holder object, so the stored one stays as it was until the save went through.
        auto person =
            std::make_shared<model::DPerson>(document->person() ? *document->person() : model::DPerson());
        person->setPhoto(m_photo ? model::DImage::initWithImage(m_photo) : nullptr);
        document->setPerson(std::move(person));
    }
    // A new document is stored by saving the folder it has just joined; an existing one is saved
    // on its own.
    std::shared_ptr<model::DObject> target = document;
    if (createMode) {
        m_folder->addDocuments({document});
        target = m_folder;
    }
    const auto weak = weakSelf<EditDocumentViewController>();
    // The completion holds the document strongly and the controller weakly: if the screen is gone
    // by then, a failure is still logged but nothing is shown.
    target->saveWithCompletion(
        [weak, document, createMode, scansTaken](bool saved, std::optional<core::Error> error) {
            if (error)
                core::logLine("EditDocumentViewController: the save failed: " + error->message);
            // A store that answers "not saved" without saying why failed all the same.
            if (!saved && !error)
                error = core::Error(core::kPosixErrorDomain, EIO, "the document was not saved");
            if (const auto self = weak.lock())
                self->saveDidComplete(document, createMode, scansTaken, error);
        });
}

void EditDocumentViewController::saveDidComplete(const std::shared_ptr<model::DDocument>& document,
                                                 bool createMode, bool scansTaken,
                                                 const std::optional<core::Error>& failure) {
    setBusy(false);
    hideProgressHUD();
    if (failure) {
        // Nothing was stored: the new document leaves the folder again; the form keeps everything.
        if (createMode && m_folder)
            m_folder->deleteDocuments({document});
        showFailure("screens.documenteditor.save.failed.message", failure);
        return;
    }
    if (scansTaken && m_sharedScans)
        m_sharedScans->rememberChanges();
    // What is in memory now matches what is stored, so the snapshot is dropped; kept, it would
    // make a later cancel undo a successful save.
    m_restoreStored = nullptr;
    // A photo picked before this save is now the stored one.
    m_photoChanged = false;
    // The delegate is told last, once the screen's own state is settled, since it may react by
    // closing the editor.
    const auto delegate = this->delegate();
    if (!delegate)
        return;
    if (createMode)
        delegate->editDocumentViewControllerDidAddDocument(*this, document);
    else
        delegate->editDocumentViewControllerDidUpdateDocument(*this, document);
}

// -- delete and cancel

void EditDocumentViewController::editDocumentViewDidTapDeleteOption(EditDocumentView&) {
    askAndDeleteDocument();
}

void EditDocumentViewController::askAndDeleteDocument() {
    // A new document has no m_editDocument, so there is nothing to ask about. A running save or
    // delete blocks the question too.
    if (m_busy || !m_editDocument)
        return;
    m_deleteAlert = ui::AlertView::create(
        std::string(), LocalizedStringForKey("screens.documenteditor.delete.popup.message"),
        LocalizedStringForKey("option.no"), {LocalizedStringForKey("option.yes")});
    // The cancel button is made the preferred one, so the default answer keeps the document.
    m_deleteAlert->setPreferredButtonIndex(m_deleteAlert->cancelButtonIndex());
    const auto weak = weakSelf<EditDocumentViewController>();
    // The alert stores this handler and m_deleteAlert stores the alert, so a strong capture would
    // keep the alert alive through itself.
    const std::weak_ptr<ui::AlertView> weakAlert = m_deleteAlert;
    m_deleteAlert->onClicked = [weak, weakAlert](int index) {
        const auto self = weak.lock();
        const auto alert = weakAlert.lock();
        if (!self || !alert)
            return;
        // The member is cleared before the answer is acted on; the local pointer keeps the alert
        // alive for the index comparison that follows.
        self->m_deleteAlert.reset();
        if (index == alert->firstOtherButtonIndex())
            self->deleteDocument();
    };
    m_deleteAlert->show();
}

void EditDocumentViewController::deleteDocument() {
    if (const auto analytics = DorvellaAnalytics::sharedAnalytics())
        analytics->trackButtonTapEventWithLabel("Tap on Delete button");
    if (!m_folder) {
        showFailure("screens.documenteditor.delete.failed.message", std::nullopt);
        return;
    }
    // The position is read before the document leaves the folder, as a failed delete needs it to
    // put the document back. If the document is not in the list, the index equals the number of
    // documents.
    const auto& documents = m_folder->documents();
    const auto found = std::find(documents.begin(), documents.end(), m_editDocument);
    const std::size_t index = static_cast<std::size_t>(found - documents.begin());
    setBusy(true);
    m_folder->deleteDocuments({m_editDocument});
    const auto weak = weakSelf<EditDocumentViewController>();
    m_folder->saveWithCompletion(
        [weak, document = m_editDocument, index](bool saved, std::optional<core::Error> error) {
            if (error)
                core::logLine("EditDocumentViewController: the delete failed: " + error->message);
            if (const auto self = weak.lock())
                self->deleteDidComplete(document, index, saved && !error, error);
        });
}

void EditDocumentViewController::deleteDidComplete(const std::shared_ptr<model::DDocument>& document,
                                                   std::size_t index, bool saved,
                                                   const std::optional<core::Error>& error) {
    setBusy(false);
    if (!saved) {
        // The document goes back where it stood in its folder.
        if (m_folder && std::find(m_folder->documents().begin(), m_folder->documents().end(), document) ==
                            m_folder->documents().end()) {
            m_folder->addDocuments({document});
            // Adding puts the document at the end, so it is then moved to its old place. Deleting
            // B from A, B, C gives index 1; adding it back gives A, C, B with last 2, and moving 2
            // to 1 restores the order. For C, index and last are both 2 and nothing moves.
            const std::size_t last = m_folder->documents().size() - 1;
            if (index < last)
                (void)m_folder->reorderDocumentWithIndexes(last, index);
        }
        showFailure("screens.documenteditor.delete.failed.message", error);
        return;
    }
    if (const auto delegate = this->delegate())
        delegate->editDocumentViewControllerDidDeleteDocument(*this, document);
}

void EditDocumentViewController::restoreStoredDocument() {
    // The member is emptied before the stored function runs, so the restore happens at most once
    // for each snapshot. Without a snapshot this does nothing.
    if (m_restoreStored)
        std::exchange(m_restoreStored, nullptr)();
}

void EditDocumentViewController::cancel() {
    if (m_busy)
        return;
    // After a save that failed, the document in memory goes back to what is stored.
    restoreStoredDocument();
    if (m_sharedScans)
        m_sharedScans->dropChanges();
    if (const auto delegate = this->delegate())
        delegate->editDocumentViewControllerDidCancelEditDocument(*this, m_editDocument);
}

// Clears the form of anything open on top of it before the password is asked for: editing ends
// first, then the delete question and the photo sheet are closed.
void EditDocumentViewController::prepareForAskPassword() {
    done();
    if (m_deleteAlert) {
        // Closing with the cancel index counts as "no", so the alert's click handler cannot take
        // it for a confirmed delete.
        m_deleteAlert->dismissWithClickedButtonIndex(m_deleteAlert->cancelButtonIndex(), false);
        m_deleteAlert.reset();
    }
    DorvellaViewController::prepareForAskPassword();
    if (m_photoActionSheet) {
        m_photoActionSheet->cancel();
        m_photoActionSheet.reset();
    }
    Theme::restoreStatusBar();
}
