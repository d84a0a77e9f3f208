/*
 * Builds a choice of photo sources, turns the pressed button into a call on the photo picker and
 * hands the picked photo to the delegate. Sources are looked up anew at every showing and
 * remembered in button order, so that an index can be turned back into a source. Callbacks hold
 * this object weakly, so its owner must keep it while a sheet or picker is open.
 */
#include "viewing/ZFPhotoActionSheet.h"

#include "foundation/core/LocalizedStrings.h"
#include "platform/core/Format.h"
#include "platform/services/PicturesFolder.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/system/ImagePickerController.h"

std::shared_ptr<ZFPhotoActionSheet>
ZFPhotoActionSheet::create(const std::shared_ptr<ui::ViewController>& viewController) {
    auto sheet = std::make_shared<ZFPhotoActionSheet>(ZFPhotoPicker::create(viewController));
    // The picker needs a shared pointer to the sheet, which does not exist yet inside the
    // constructor, hence the two steps here.
    sheet->m_photoPicker->setDelegate(std::static_pointer_cast<ZFPhotoPickerDelegate>(sheet));
    sheet->title = "Choose photo";
    return sheet;
}

ZFPhotoActionSheet::ZFPhotoActionSheet(std::shared_ptr<ZFPhotoPicker> picker)
    : m_photoPicker(std::move(picker)) {}

void ZFPhotoActionSheet::showWithDestructiveButton(bool destructive) {
    // The presenting screen may be gone by now, and then nothing is shown.
    const auto presenter = m_photoPicker->viewController();
    if (!presenter)
        return;
    using services::ImagePickerController;
    using services::ImagePickerSourceType;
    // Emptied first, because entries of an earlier showing would shift the index by which a button
    // finds its source.
    m_offeredSources.clear();
    std::vector<std::string> others;
    for (const auto& [source, buttonTitle] :
         {std::pair{ImagePickerSourceType::PhotoLibrary, photoLibraryButtonTitle},
          std::pair{ImagePickerSourceType::Camera, cameraButtonTitle}})
        if (ImagePickerController::isSourceTypeAvailable(source)) {
            // Both lists grow together, so place n in one belongs to place n in the other; a
            // source that is not available takes no place.
            m_offeredSources.push_back(source);
            others.push_back(buttonTitle);
        }
    // Without any source the sheet must say why instead of offering nothing: with nothing to
    // remove either, a plain message does; otherwise the sheet carries it under its title.
    const std::string why =
        others.empty()
            ? LocalizedFormatForKey("actionsheet.photo.no.library",
                                    {core::FormatArgument(services::PicturesFolder::path().string())})
            : std::string();
    if (others.empty() && !destructive) {
        m_noSourceAlert = ui::AlertView::create(title, why, okButtonTitle);
        m_noSourceAlert->show();
        return;
    }
    // The button titles are moved away here, so the checks for an empty list have to come before.
    m_actionSheet = ui::ActionSheet::create(
        title, cancelButtonTitle,
        destructive ? std::optional<std::string>(destructiveButtonTitle) : std::nullopt, std::move(others));
    m_actionSheet->setMessage(why);
    // This object owns the action sheet, and a strong pointer in its callback would make the two
    // keep each other alive.
    const std::weak_ptr<ZFPhotoActionSheet> weak = weak_from_this();
    m_actionSheet->onClicked = [weak](int index) {
        if (auto self = weak.lock())
            self->actionSheetClickedButtonAtIndex(index);
    };
    m_actionSheet->showInView(presenter->view());
}

void ZFPhotoActionSheet::cancel() {
    // The member is emptied before the alert closes, so a second cancel finds nothing to dismiss.
    if (const auto alert = std::exchange(m_noSourceAlert, nullptr))
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    if (!m_actionSheet)
        return;
    // Taken out of the member before dismissing: a click reported by the dismissal then finds no
    // sheet and returns, which keeps the delegate out of it.
    const auto sheet = std::move(m_actionSheet);
    m_actionSheet = nullptr;
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
}

void ZFPhotoActionSheet::actionSheetClickedButtonAtIndex(int index) {
    // The local pointer keeps the sheet for the index comparisons below, while the emptied member
    // makes a repeated click do nothing.
    const auto sheet = std::move(m_actionSheet);
    m_actionSheet = nullptr;
    if (!sheet)
        return;
    if (index == sheet->destructiveButtonIndex()) {
        if (const auto receiver = delegate())
            receiver->photoActionSheetDidDestructPhoto(*this);
        return;
    }
    if (index == sheet->cancelButtonIndex())
        return;
    // A remove button stands before the sources and shifts them by one: with it index 1 means the
    // first source, without it index 0 does.
    const int other = index - (sheet->destructiveButtonIndex() >= 0 ? 1 : 0);
    // An index outside the remembered sources is ignored, which also protects the access below.
    if (other < 0 || other >= static_cast<int>(m_offeredSources.size()))
        return;
    if (m_offeredSources[static_cast<std::size_t>(other)] == services::ImagePickerSourceType::PhotoLibrary)
        m_photoPicker->pickFromPhotoLibrary();
    else
        m_photoPicker->pickFromCamera();
}

// Passes the picker's result on with this sheet as the sender; if the delegate no longer exists,
// the photo is dropped.
void ZFPhotoActionSheet::photoPickerDidPickPhoto(ZFPhotoPicker&, std::shared_ptr<const gfx::Image> photo) {
    if (const auto receiver = delegate())
        receiver->photoActionSheetDidPickPhoto(*this, std::move(photo));
}

// Prepares the sheet with localized texts but does not show it. The returned pointer has to be
// kept by the caller, as the delegate link and the click callback do not own the sheet.
std::shared_ptr<ZFPhotoActionSheet>
PhotoActionSheetForController(const std::shared_ptr<ui::ViewController>& controller,
                              std::weak_ptr<ZFPhotoActionSheetDelegate> delegate) {
    auto sheet = ZFPhotoActionSheet::create(controller);
    sheet->title = LocalizedStringForKey("actionsheet.photo.title");
    sheet->photoLibraryButtonTitle = LocalizedStringForKey("actionsheet.photo.option.gallery");
    sheet->cameraButtonTitle = LocalizedStringForKey("actionsheet.photo.option.camera");
    sheet->destructiveButtonTitle = LocalizedStringForKey("option.to.remove");
    sheet->cancelButtonTitle = LocalizedStringForKey("option.cancel");
    sheet->okButtonTitle = LocalizedStringForKey("option.ok");
    sheet->setDelegate(std::move(delegate));
    sheet->setCropToolbarTintColor(gfx::Color::white());
    return sheet;
}
