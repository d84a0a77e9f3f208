/*
 * Feeds a document's scans to the image gallery and lets the person mail, save, copy or print the
 * one on screen. The gallery asks for pictures by index and gets them asynchronously, shrunk to
 * suit the screen. Each toolbar button opens a sheet whose choice starts an action; the actions
 * read the current scan again through readCurrentScan, without the shrinking, and continue in its
 * callback on the main thread. Callbacks hold the viewer weakly and give up quietly if it has
 * closed. Open sheets and alerts are kept in members so that the password prompt can close them.
 */
#include "viewing/DisplayScanGalleryViewController.h"

#include "foundation/core/ErrorExtensions.h"
#include "foundation/core/ImageHelpers.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/PageControlTitleView.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/UIUtility.h"
#include "model/documents/DDocument.h"
#include "model/documents/DScan.h"
#include "model/documents/DScanReading.h"
#include "platform/core/Format.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/NamedImages.h"
#include "platform/gfx/Screen.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Toolbar.h"
#include "viewing/ZFCameraRoll.h"

namespace {

// What a person reads when the album took no photo: the full disk, or the folder that refused it.
std::string albumFailureMessage(const core::Error& error) {
    constexpr const char* failed = "screens.scan.gallery.save.to.gallery.error.message";
    // The full disk is tested first, because the loop below would answer any POSIX error in the
    // chain with the sentence about the folder.
    if (errors::isDiskFull(error))
        return errors::failureMessage(failed, error);
    // The error from the album may only wrap the one from the file system, so the whole chain of
    // underlying errors is searched.
    for (const core::Error* at = &error; at != nullptr; at = at->underlying.get())
        if (at->domain == core::kPosixErrorDomain)
            return LocalizedFormatForKey(
                "screens.scan.gallery.save.to.gallery.error.folder",
                {core::FormatArgument(services::PhotoAlbum::shared().folder().string())});
    return LocalizedStringForKey(failed);
}

// A step that failed because the scan's own file does not open: `text` (none for a step whose
// failure text would blame something else) followed by the sentence its grey tile shows.
std::string damagedScanMessage(std::string text) {
    const std::string cause = LocalizedStringForKey("screens.scan.gallery.unreadable.message");
    if (text.empty())
        return cause;
    // The full stop is added only where the text lacks one: "Not saved" and "Not saved." both
    // become "Not saved." followed by a space and the cause.
    if (!text.ends_with('.'))
        text.append(".");
    return text.append(" ").append(cause);
}

} // namespace

// This relies on shared_from_this, so it works only once a shared_ptr owns the viewer, never in a
// constructor.
std::shared_ptr<DisplayScanGalleryViewController> DisplayScanGalleryViewController::self() {
    return std::static_pointer_cast<DisplayScanGalleryViewController>(shared_from_this());
}

void DisplayScanGalleryViewController::init() {
    ZFImageGalleryViewController::init();
    setShowToolbar(true);
}

// Gives the picture at the size resizedSize chooses: the same object when nothing changes, the
// same pixels under a new scale when redrawing would add pixels, and otherwise a smaller redrawn
// copy. A null picture is returned as null.
DisplayScanGalleryViewController::ImagePointer
DisplayScanGalleryViewController::resizeImage(const ImagePointer& image, gfx::Size screen) {
    if (!image)
        return image;
    const gfx::Size size = image->size();
    const gfx::Size resized = resizedSize(size, screen);
    if (resized == size)
        return image;
    // Redrawn at the screen's scale it would have more pixels than it has: its own pixels shown
    // at the size asked look the same, without the cost and memory of an enlarged copy.
    const bool enlarges = resized.width * gfx::Screen::main().scale() >= image->pixelWidth();
    // Take 600 by 1000 pixels, size equal to pixels, on a 400 by 800 screen of scale 2. The new
    // width is 480, which would need 960 pixels, more than the 600 there are, so the picture gets
    // scale 600 / 480 = 1.25 instead. A picture with another orientation is redrawn even then.
    if (enlarges && image->orientation() == gfx::ImageOrientation::Up)
        return image->withScale(image->pixelWidth() / resized.width);
    return images::resizeWithSize(image, resized);
}

// Tells the decoder how many pixels are worth decoding for a scan of a given full size. On a 400
// by 800 screen of scale 2, a 2000 by 3000 scan is shown at 480 by 720 and so needs 960 by 1440.
// It must share resizedSize with resizeImage, or the decoder would keep too few or too many pixels
// for the size finally shown.
gfx::DecodeCover DisplayScanGalleryViewController::decodeCover(gfx::Size screen, double screenScale) {
    return [screen, screenScale](gfx::Size whole) {
        const gfx::Size shown = resizedSize(whole, screen);
        return shown == whole ? whole : gfx::Size{shown.width * screenScale, shown.height * screenScale};
    };
}

gfx::Size DisplayScanGalleryViewController::resizedSize(gfx::Size size, gfx::Size screen) {
    const double w = size.width, h = size.height;
    // Both sides must exceed the screen by more than a fifth. On a 400 by 800 screen a 2000 by 900
    // picture stays whole, since 900 is below 960.
    if (!(w > 1.2 * screen.width && h > 1.2 * screen.height))
        return size;
    // The shorter side ends at 1.2 times the matching screen side and the proportions are kept.
    // For 2000 by 3000 on 400 by 800, r is 5, then 5 / 1.2, giving 480 by 720; for 3000 by 2000 it
    // is 2.5 / 1.2, giving 1440 by 960.
    double r = w > h ? h / screen.height : w / screen.width;
    r /= 1.2;
    return {w / r, h / r};
}

void DisplayScanGalleryViewController::viewDidLoad() {
    ZFImageGalleryViewController::viewDidLoad();
    // The viewer's toolbar keeps these buttons and their handlers, so a strong pointer in them
    // would keep the viewer alive for good.
    const std::weak_ptr<DisplayScanGalleryViewController> weak = self();
    const auto button = [weak](const char* imageName, void (DisplayScanGalleryViewController::*action)()) {
        auto image = gfx::imageNamed(imageName);
        // Without this mode the bar would use the picture as a mask and paint it in the tint
        // colour.
        if (image)
            image = image->withRenderingMode(gfx::ImageRenderingMode::AlwaysOriginal);
        // The same picture in landscape, in its own colours.
        return ui::BarButtonItem::withImage(image, image, ui::BarButtonItemStyle::Plain,
                                            [weak, action](ui::BarButtonItem&) {
                                                if (auto viewer = weak.lock())
                                                    (viewer.get()->*action)();
                                            });
    };
    if (toolbar())
        toolbar()->setItems(
            {button("scanViewGallerySendIcon", &DisplayScanGalleryViewController::sendScanButtonTap),
             ui::BarButtonItem::flexibleSpace(),
             button("scanViewGallerySaveIcon", &DisplayScanGalleryViewController::saveScanButtonTap)});
    // The viewer is its own data source: the gallery methods further down answer for the count and
    // the pictures.
    setDataSource(std::static_pointer_cast<ZFImageGalleryDataSource>(self()));
}

unsigned DisplayScanGalleryViewController::supportedInterfaceOrientations() const {
    return ui::OrientationMask::AllButUpsideDown;
}

ui::InterfaceOrientation
DisplayScanGalleryViewController::preferredInterfaceOrientationForPresentation() const {
    return interfaceOrientation();
}

void DisplayScanGalleryViewController::onCurrentImageIndexChanged(int index) {
    // The index counts from zero and the title from one, so index 0 of three scans is given as 1
    // and 3.
    const std::string title = LocalizedFormatForKey(
        "screens.scan.gallery.title",
        {core::FormatArgument(index + 1), core::FormatArgument(static_cast<int>(m_documentScans.size()))});
    DorvellaViewController::setTitle(title);
    setTitleView(Theme::navigationBarTitleViewWithTitle(title, gfx::Color::white()), false);
}

// Closes whatever this viewer has put on top before the base class prepares for the password. The
// cancel index matters: the handler set in makeSheet ignores it, so closing a sheet this way
// starts no action.
void DisplayScanGalleryViewController::prepareForAskPassword() {
    for (auto* sheet : {&m_sendSheet, &m_saveSheet})
        if (*sheet) {
            // The member is emptied before the dismissal, so code run by it finds no sheet to
            // close twice. The local pointer keeps the sheet alive until the call returns.
            const auto shown = std::move(*sheet);
            *sheet = nullptr;
            shown->dismissWithClickedButtonIndex(shown->cancelButtonIndex(), false);
        }
    if (m_alert) {
        const auto shown = std::move(m_alert);
        m_alert = nullptr;
        shown->dismissWithClickedButtonIndex(shown->cancelButtonIndex(), false);
    }
    ZFImageGalleryViewController::prepareForAskPassword();
}

// -- gallery data

int DisplayScanGalleryViewController::countOfImagesInGallery(BaseZFImageGalleryViewController&) {
    return static_cast<int>(m_documentScans.size());
}

DisplayScanGalleryViewController::ImagePointer
DisplayScanGalleryViewController::galleryImageAtIndex(BaseZFImageGalleryViewController&, int) {
    // No picture is ready at once; they all come through galleryAsyncImageAtIndex.
    return nullptr;
}

void DisplayScanGalleryViewController::galleryAsyncImageAtIndex(
    BaseZFImageGalleryViewController&, int index, std::function<void(ImagePointer)> completion) {
    if (index < 0 || index >= static_cast<int>(m_documentScans.size()) || !m_documentScans[index]) {
        // Even this immediate answer is posted, so the completion never runs inside the caller's
        // own call.
        core::RunLoop::main().post([completion] { completion(nullptr); });
        return;
    }
    // The screen is measured here and passed on by value, so that the work on the picture need not
    // ask for it later.
    const gfx::Size screen = gfx::Screen::main().bounds().size;
    const double scale = gfx::Screen::main().scale();
    // Only the pixels the shrunk picture keeps are decoded.
    model::scan_reading::imageWithPreprocessing(
        *m_documentScans[static_cast<std::size_t>(index)], model::scan_reading::Use::ShownOnly,
        decodeCover(screen, scale),
        [screen](const model::DScan::Picture& picture) {
            auto shown = resizeImage(picture, screen);
            // Its first frames draw it from its halved copy until its drawing at rest is made
            // beside them: the copy is made here, off the frames.
            if (shown)
                shown->halved();
            return shown;
        },
        [completion](model::DScan::Picture picture, std::optional<core::Error>) {
            // The error is dropped here; the gallery is given only the picture, which may be null.
            completion(std::move(picture));
        });
}

// -- reading the current scan

std::shared_ptr<model::DScan> DisplayScanGalleryViewController::currentScan() const {
    // The gallery's index is checked against the list, so an empty document or an index out of
    // range gives null.
    const int index = imageIndex();
    if (index < 0 || index >= static_cast<int>(m_documentScans.size()))
        return nullptr;
    return m_documentScans[static_cast<std::size_t>(index)];
}

// Reads the scan on screen and calls done once. Success gives the picture, with JPEG data if
// withData is set. Failure gives neither, and the last argument tells why: true when the scan's
// picture could not be had, false when there is no current scan or the encoding failed. Callers
// use that flag to choose between blaming the file and blaming the step.
void DisplayScanGalleryViewController::readCurrentScan(bool withData, ReadScan done) {
    const auto scan = currentScan();
    if (!scan) {
        core::RunLoop::main().post([done] { done(nullptr, std::nullopt, false); });
        return;
    }
    // Decrypted on the account queue, encoded on the shared pool, answered on the main thread.
    scan->imageWithPreprocessing(nullptr,
                                 [withData, done](model::DScan::Picture picture, std::optional<core::Error>) {
                                     // A picture without width is treated like one that did not
                                     // open, since there is nothing to save or encode.
                                     if (!picture || picture->pixelWidth() == 0) {
                                         done(nullptr, std::nullopt, true);
                                         return;
                                     }
                                     if (!withData) {
                                         done(std::move(picture), std::nullopt, false);
                                         return;
                                     }
                                     // Encoding a full scan is slow, so it leaves the main thread;
                                     // the answer is posted back because callers touch the
                                     // interface.
                                     core::BackgroundPool::shared().async([picture, done] {
                                         auto jpeg = picture->encodeJpeg(kJpegQuality);
                                         std::optional<core::Bytes> data;
                                         if (jpeg.ok())
                                             data = std::move(*jpeg);
                                         core::RunLoop::main().post([picture, data, done] {
                                             // A failed encoding withholds the picture as well, so
                                             // a caller that asked for data never gets half a
                                             // result. The flag stays false because the scan
                                             // itself did open.
                                             done(data ? picture : nullptr, data, false);
                                         });
                                     });
                                 });
}

// -- sheets

std::shared_ptr<ui::ActionSheet> DisplayScanGalleryViewController::makeSheet(
    const std::string& title, std::vector<std::string> buttons,
    std::function<void(DisplayScanGalleryViewController&, int)> action) {
    cancelScheduledHideControls();
    auto sheet = ui::ActionSheet::create(title, LocalizedStringForKey("option.to.cancel"), std::nullopt,
                                         std::move(buttons));
    sheet->setStyle(ui::ActionSheetStyle::BlackTranslucent);
    // The handler is stored inside the sheet it refers to. Holding the sheet strongly there would
    // make it own itself, and holding the viewer strongly would tie the viewer to a sheet it keeps
    // in a member.
    const std::weak_ptr<DisplayScanGalleryViewController> weak = self();
    const std::weak_ptr<ui::ActionSheet> weakSheet = sheet;
    // The choice is acted on once the sheet has gone.
    sheet->onDidDismiss = [weak, weakSheet, action](int index) {
        auto viewer = weak.lock();
        auto shown = weakSheet.lock();
        if (!viewer || !shown || index == shown->cancelButtonIndex())
            return;
        // Actions count from the first button that is not cancel. If that button has index 1, a
        // tap on index 3 arrives as choice 2.
        action(*viewer, index - shown->firstOtherButtonIndex());
    };
    sheet->showInView(view());
    return sheet;
}

void DisplayScanGalleryViewController::sendScanButtonTap() {
    // The sheet is kept so that prepareForAskPassword can close it. It has one button besides
    // cancel, so the choice number is not looked at.
    m_sendSheet =
        makeSheet(LocalizedStringForKey("option.to.send"), {LocalizedStringForKey("option.to.send.email.1")},
                  [](DisplayScanGalleryViewController& viewer, int) { viewer.sendScanByEmail(); });
}

void DisplayScanGalleryViewController::saveScanButtonTap() {
    m_saveSheet = makeSheet(LocalizedStringForKey("option.to.save"),
                            {LocalizedStringForKey("option.to.save.gallery"),
                             LocalizedStringForKey("option.to.save.pasteboard"),
                             LocalizedStringForKey("option.to.print")},
                            [](DisplayScanGalleryViewController& viewer, int choice) {
                                // These numbers follow the order of the button titles above;
                                // moving a title means moving its branch too.
                                if (choice == 0)
                                    viewer.saveScanToPhotoGallery();
                                else if (choice == 1)
                                    viewer.saveScanToClipboard();
                                else if (choice == 2)
                                    viewer.printScan();
                            });
}

// -- actions

void DisplayScanGalleryViewController::sendScanByEmail() {
    // Checked before the scan is read, so no decoding or encoding is spent on a message that
    // cannot be sent.
    if (!services::MailComposeViewController::canSendMail()) {
        m_alert = UIUtility::alertViewForEmailServiceNotAvailable();
        if (m_alert)
            m_alert->show();
        return;
    }
    showProgressHUD();
    const std::weak_ptr<DisplayScanGalleryViewController> weak = self();
    readCurrentScan(true, [weak](ImagePointer, std::optional<core::Bytes> data, bool) {
        auto viewer = weak.lock();
        if (!viewer)
            return;
        viewer->hideProgressHUD();
        if (!data) {
            viewer->showFailure(LocalizedStringForKey("screens.scan.gallery.send.error.message"));
            return;
        }
        auto composer = services::MailComposeViewController::create();
        composer->setMailComposeDelegate(std::static_pointer_cast<services::MailComposeDelegate>(viewer));
        // Both the document and its name may be absent; the subject is then built with an empty
        // name.
        const std::string name =
            viewer->m_document && viewer->m_document->name() ? *viewer->m_document->name() : "";
        composer->setSubject(
            LocalizedFormatForKey("screens.scan.gallery.message.subject", {core::FormatArgument(name)}));
        composer->setMessageBody(UIUtility::sendMessageFooter(), true);
        // The bytes are moved, not copied, so data must not be used after this.
        composer->addAttachmentData(std::move(*data), "image/jpeg", kAttachmentName);
        viewer->presentViewController(composer, true);
    });
}

void DisplayScanGalleryViewController::mailComposeControllerDidFinish(
    services::MailComposeViewController& composer, services::MailComposeResult result,
    const std::optional<core::Error>&) {
    // The composer is dismissed whatever the result, before any message is shown. A result other
    // than the three below, such as a cancelled message, gets no word.
    dismissViewController(true);
    if (result == services::MailComposeResult::Sent)
        showCompleteProgressHUDWithMessage(LocalizedStringForKey("option.done"));
    else if (result == services::MailComposeResult::Failed)
        showFailure(LocalizedStringForKey("screens.scan.gallery.send.error.message"));
    else if (result == services::MailComposeResult::Saved)
        // A path is read at leisure: a popup that stays, not a passing note.
        UIUtility::showMessagePopup(UIUtility::savedMailMessage(composer));
}

void DisplayScanGalleryViewController::saveScanToPhotoGallery() {
    showProgressHUD();
    const std::weak_ptr<DisplayScanGalleryViewController> weak = self();
    // The album is handed the picture itself, so no JPEG data is asked for, and a null picture is
    // the sign of failure.
    readCurrentScan(false, [weak](ImagePointer image, std::optional<core::Bytes>, bool damaged) {
        auto viewer = weak.lock();
        if (!viewer)
            return;
        constexpr const char* failed = "screens.scan.gallery.save.to.gallery.error.message";
        if (!image) {
            viewer->showFailure(damaged ? damagedScanMessage(LocalizedStringForKey(failed))
                                        : LocalizedStringForKey(failed));
            return;
        }
        camera_roll::zf_addPhoto(image, [weak](std::optional<core::Error> error) {
            // The album answers later, and the viewer may have closed since the scan was read, so
            // it is looked up afresh.
            auto shown = weak.lock();
            if (!shown)
                return;
            if (error)
                shown->showFailure(albumFailureMessage(*error));
            else
                shown->showCompleteProgressHUDWithMessage(LocalizedStringForKey("option.done"));
        });
    });
}

void DisplayScanGalleryViewController::saveScanToClipboard() {
    showProgressHUD();
    const std::weak_ptr<DisplayScanGalleryViewController> weak = self();
    // The pasteboard takes JPEG bytes, so the scan is read with its data and failure is judged by
    // the data alone.
    readCurrentScan(true, [weak](ImagePointer, std::optional<core::Bytes> data, bool damaged) {
        auto viewer = weak.lock();
        if (!viewer)
            return;
        constexpr const char* failed = "screens.scan.gallery.copy.error.message";
        if (!data) {
            viewer->showFailure(damaged ? damagedScanMessage(LocalizedStringForKey(failed))
                                        : LocalizedStringForKey(failed));
            return;
        }
        auto& board = services::Pasteboard::general();
        // The account locked while the scan was read: the copy is not made, and the person is told
        // so once the PIN is given, rather than "done" for a copy that is not there.
        if (board.isSealed()) {
            viewer->showFailure(LocalizedStringForKey(failed));
            return;
        }
        board.setData(kJpegPasteboardType, std::move(*data));
        // Said after the PIN when the program went away meanwhile; by then the lock may have taken
        // the copy back, and "done" would send the person to paste nothing.
        viewer->sayCompletionWhenSeen([weak, copied = board.changeCount()](DorvellaViewController&) {
            const auto shown = weak.lock();
            if (!shown)
                return;
            if (services::Pasteboard::general().wasWithdrawn(copied))
                shown->showFailure(LocalizedStringForKey("screens.scan.gallery.copy.withdrawn.message"));
            else
                shown->showCompletionMessageNow(LocalizedStringForKey("option.done"));
        });
    });
}

void DisplayScanGalleryViewController::printScan() {
    showProgressHUD();
    const std::weak_ptr<DisplayScanGalleryViewController> weak = self();
    readCurrentScan(true, [weak](ImagePointer, std::optional<core::Bytes> data, bool damaged) {
        auto viewer = weak.lock();
        if (!viewer)
            return;
        // A scan that cannot be read is no fault of the printer: its cause is said instead.
        if (!data && damaged) {
            viewer->showFailure(damagedScanMessage(std::string()));
            return;
        }
        const auto printer = services::PrintInteractionController::sharedPrintController();
        // The order protects the call: the data is looked into only once it is known to exist. A
        // missing printer service, a failed encoding and data that cannot be printed all end in
        // the same message.
        if (!printer || !data ||
            !services::PrintInteractionController::canPrintData(core::ByteView(data->data(), data->size()))) {
            viewer->showFailure(LocalizedStringForKey("screens.scan.gallery.print.not.available"));
            return;
        }
        // The delegate is set before the panel opens because
        // printInteractionControllerDidFinishJob brings the bars back after a job.
        printer->setDelegate(std::static_pointer_cast<services::PrintInteractionControllerDelegate>(viewer));
        printer->setPrintInfo(
            {services::PrintInfo::OutputType::General, kPrintJobName, services::PrintInfo::Duplex::LongEdge});
        printer->setShowsPageRange(true);
        printer->setPrintingItem(std::move(*data));
        viewer->hideProgressHUD();
        // The bars go away just before the print panel comes up, so the failures above leave them
        // as they were.
        viewer->hideBars();
        printer->presentAnimated(true, [weak](bool completed, std::optional<core::Error>) {
            // Only a job that was not completed is handled here, by showing the bars again. For a
            // finished one that is left to the delegate method.
            if (!completed)
                if (auto shown = weak.lock())
                    shown->showBars();
        });
    });
}

void DisplayScanGalleryViewController::showFailure(const std::string& message) {
    // Kept, so that the password cover closes it.
    m_alert = showFailureAlert(message);
}

void DisplayScanGalleryViewController::printInteractionControllerDidFinishJob(
    services::PrintInteractionController&) {
    // The counterpart of hideBars in printScan, for a job that has ended.
    showBars();
}
