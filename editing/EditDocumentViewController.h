#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/EditAutoFillOptionsView.h"
#include "editing/EditDocumentView.h"
#include "editing/EditDocumentViewControllerDelegate.h"
#include "editing/EditorBlockTable.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/PickerTextFieldDelegate.h"
#include "model/documents/DDocumentType.h"
#include "platform/ui/TextViewDelegate.h"
#include "viewing/EditScanGalleryViewControllerDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class EditorPhotoSheet;
class EditorScans;
class KeyboardAccessoryInputView;
class ZTLocalizedStrings;
namespace gfx {
class Image;
}
namespace model {
class DFolder;
class DFuture;
class DStatistics;
} // namespace model
namespace ui {
class AlertView;
class TextField;
class TextView;
} // namespace ui

// The one screen on which a document is created (no document given) or edited, and the base of
// every per-type editor. It owns the form (blocks in an EditDocumentView), the edit controls, the
// name field and scans row of every form, the holder's photo field, the keyboard bar, input
// suggestions, save, delete and cancel; a per-type editor supplies the hooks.
//
// Save, delete and cancel report to the delegate. A save or delete that fails keeps the editor
// open with everything typed and says why; from Add/Save or a confirmed delete until the store
// answers, the bar and the form take no touches.
class EditDocumentViewController : public DorvellaViewController,
                                   public PickerTextFieldDelegate,
                                   public ui::TextViewDelegate,
                                   public EditDocumentViewDelegate,
                                   public EditAutoFillOptionsViewDelegate,
                                   public EditScanGalleryViewControllerDelegate {
public:
    using Blocks = std::vector<std::shared_ptr<EditorBlock>>;
    using Picture = std::shared_ptr<const gfx::Image>;

    static std::shared_ptr<EditDocumentViewController> create() {
        return ui::make<EditDocumentViewController>();
    }

    // -- set by the presenter before the view loads
    const std::shared_ptr<model::DDocument>& editDocument() const { return m_editDocument; }
    void setEditDocument(std::shared_ptr<model::DDocument> document) { m_editDocument = std::move(document); }
    std::shared_ptr<EditDocumentViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<EditDocumentViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // A delegate made for this editor alone (an adapter to its presenter), kept while the editor lives.
    void setOwnedDelegate(std::shared_ptr<EditDocumentViewControllerDelegate> delegate) {
        m_ownedDelegate = std::move(delegate);
        m_delegate = m_ownedDelegate;
    }
    const std::shared_ptr<EditorScans>& sharedScansDataSource() const { return m_sharedScans; }
    void setSharedScansDataSource(std::shared_ptr<EditorScans> scans) { m_sharedScans = std::move(scans); }
    // The folder a new document goes to (the default folder once the view loaded).
    const std::shared_ptr<model::DFolder>& folder() const { return m_folder; }
    void setFolder(std::shared_ptr<model::DFolder> folder) { m_folder = std::move(folder); }
    bool isCreateMode() const { return m_editDocument == nullptr; }

    const std::shared_ptr<DocumentEditControls>& documentEdit() const { return m_documentEdit; }
    std::shared_ptr<EditDocumentView> editView() const;
    std::shared_ptr<ui::View> firstResponder() const { return m_firstResponder.lock(); }
    const Picture& photo() const { return m_photo; }
    const std::shared_ptr<KeyboardAccessoryInputView>& keyboardAccessoryInputView() const {
        return m_keyboardBar;
    }
    const std::shared_ptr<EditAutoFillOptionsView>& autoFillOptionsView() const {
        return m_autoFillOptionsView;
    }
    // Whether a save or delete is waiting for the store.
    bool isBusy() const { return m_busy; }

    // -- hooks of the per-type editors
    // The photo size (and crop ratio) of the photo field; zero without one.
    virtual gfx::Size scaledPhotoSize() const { return {}; }
    // The document kind: its type, a new instance and the name a new one gets.
    virtual model::DDocumentType::Pointer documentType() const { return nullptr; }
    virtual std::shared_ptr<model::DDocument> newDocument() const { return nullptr; }
    virtual std::optional<std::string> defaultName() const { return std::nullopt; }
    // The text a new document's name field starts with.
    virtual std::string defaultDocumentNameInput() const { return defaultName().value_or(std::string()); }
    virtual double navigationBarFontSize() const;
    // The label of the creation event sent by a save in create mode; none sends nothing.
    virtual std::optional<std::string> createDocumentAnalyticsLabel() const { return std::nullopt; }
    // The document to save: the edited one, or a new one, with the form written into it.
    virtual std::shared_ptr<model::DDocument> document();
    // Fills the form; overrides call the base first.
    virtual void fillWithDocument(const std::shared_ptr<model::DDocument>& document);
    virtual void save();
    // Once before the form is filled.
    virtual void prepareEditFields() {}
    // At the start of every save and after every field ends editing.
    virtual void setDependentEditControlsValues() {}
    virtual std::shared_ptr<DocumentEditControls> documentEditControls() {
        return DocumentEditControls::create();
    }
    // Makes the name field and the scans row; overrides call the base first and append theirs.
    virtual void addEditorBlocks(Blocks& blocks);
    virtual double prefferedHeightForEditControl(const EditorBlock& block,
                                                 const std::shared_ptr<ui::View>& control, double atY);

    // The document language's strings and code (none: the device language).
    std::shared_ptr<ZTLocalizedStrings> documentLanguageStrings() const;
    std::optional<std::string> documentLanguage() const;
    // Builds a block table's controls into the edit controls and appends their blocks.
    void addEditorBlocksFromTable(std::span<const EditorControlRow> rows, Blocks& blocks);

    // -- operations
    void fillScanTextFieldWithScanCount(long count);
    void askAndDeleteDocument();
    void cancel() override;
    void toNextEdit();
    void toPreviousEdit();
    void done();
    // Tab and Shift+Tab from a field of the form move on and back as the bar's arrows do; with no
    // field in focus they go to the first and the last field. Escape ends the field's editing, as
    // the bar's Done does; with no field in focus it is the Cancel button.
    bool keyDown(const ui::KeyPress& press) override;
    // While the form is on screen and no field is edited, the screen itself takes the keys.
    bool canBecomeFirstResponder() const override { return m_onScreen; }
    void updatePreviousNextButtonsForEditControl(const ui::View& control);
    void toScanEditGallery();
    void prepareForAskPassword() override;

    // -- what the scan gallery and the photo sheet tell
    void scanGalleryDidChangeScansWithCount(long count);
    bool respondsToDidChangeScansWithCount() const override { return true; }
    void editScanGalleryViewControllerDidChangeScansWithCount(EditScanGalleryViewController& editor,
                                                              int count) override;
    void photoActionSheetDidPickPhoto(Picture photo);
    void photoActionSheetDidDestructPhoto();

    // -- life cycle
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // -- field delegates
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, core::text::Range range,
                                         const std::string& replacement) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void pickerTextFieldDidPickObject(ui::TextField& field, const PickerValue& value) override;
    bool textViewShouldBeginEditing(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidChangeSelection(ui::TextView& view) override;

    // -- form view and strip
    double editDocumentViewPrefferedHeightForEditControl(const EditDocumentView& view,
                                                         const EditorBlock& block,
                                                         const std::shared_ptr<ui::View>& control,
                                                         double atY) override;
    bool
    editDocumentViewEditControlShouldBecomeFirstResponder(const EditDocumentView& view,
                                                          const EditorBlock& block,
                                                          const std::shared_ptr<ui::View>& control) override;
    void editDocumentViewDidTapDeleteOption(EditDocumentView& view) override;
    void editAutoFillOptionsViewDidAutoFillOption(EditAutoFillOptionsView& view,
                                                  const PickerValue& option) override;

    static constexpr double kPhotoImageWidth = 28;
    static constexpr double kPhotoImageHeight = 40;
    static constexpr double kNotesHeight = 88;

protected:
    EditDocumentViewController() = default;
    // The suggestions of the signed-in account; null without one.
    virtual std::shared_ptr<const model::DStatistics> statistics() const;
    // Shows a failed step's message, and after it what the store's error tells a person (a full
    // disk).
    virtual void showFailure(const std::string& messageKey, const std::optional<core::Error>& error);

private:
    template <typename T> std::weak_ptr<T> weakSelf();
    void setBusy(bool busy);
    bool isPhotoField(const ui::View* view) const;
    void showPhotoImage();
    void startSuggestions(ui::TextField& field, const PickerValue& filter);
    void cancelSuggestions();
    void ensureAutoFillOptionsView();
    void saveDidComplete(const std::shared_ptr<model::DDocument>& document, bool createMode, bool scansTaken,
                         const std::optional<core::Error>& failure);
    void deleteDocument();
    // A failure is said with its cause (a full disk).
    void deleteDidComplete(const std::shared_ptr<model::DDocument>& document, std::size_t index, bool saved,
                           const std::optional<core::Error>& error);
    void restoreStoredDocument();

    Picture m_photo;
    // The photo was picked or removed by the user: only then does a save touch the holder's photo.
    bool m_photoChanged{false};
    std::shared_ptr<ui::AlertView> m_deleteAlert;
    std::shared_ptr<model::DFolder> m_folder;
    std::shared_ptr<EditorScans> m_sharedScans;
    std::shared_ptr<DocumentEditControls> m_documentEdit;
    std::shared_ptr<KeyboardAccessoryInputView> m_keyboardBar;
    std::shared_ptr<EditorPhotoSheet> m_photoActionSheet;
    std::shared_ptr<model::DFuture> m_statisticsFuture;
    std::uint64_t m_statisticsRequest{0};
    std::shared_ptr<EditAutoFillOptionsView> m_autoFillOptionsView;
    std::shared_ptr<model::DDocument> m_editDocument;
    std::weak_ptr<ui::View> m_firstResponder;
    std::weak_ptr<EditDocumentViewControllerDelegate> m_delegate;
    std::shared_ptr<EditDocumentViewControllerDelegate> m_ownedDelegate;
    bool m_busy{false};
    // Between the form's appearance and its disappearance (under a pushed screen or closing).
    bool m_onScreen{false};
    // The edited document as stored, taken before a save writes the form into it; put back by
    // Cancel after a save that failed.
    std::function<void()> m_restoreStored;
};
