#pragma once

#include "platform/gfx/ImageDecoding.h"
#include "platform/ui/system/MailComposeViewController.h"
#include "platform/ui/system/PrintInteractionController.h"
#include "viewing/ZFImageGalleryViewController.h"

#include <memory>
#include <vector>

namespace model {
class DDocument;
class DScan;
} // namespace model
namespace ui {
class ActionSheet;
class AlertView;
} // namespace ui

// The scans of one document full screen, one per page, with zoom and paging; its toolbar sends
// the scan in view by mail, saves it into the album, copies it or prints it. Each of these reads
// the scan first and says so when it cannot be read, instead of going on with nothing.
class DisplayScanGalleryViewController : public ZFImageGalleryViewController,
                                         public ZFImageGalleryDataSource,
                                         public services::MailComposeDelegate,
                                         public services::PrintInteractionControllerDelegate {
public:
    using Scans = std::vector<std::shared_ptr<model::DScan>>;
    using ImagePointer = std::shared_ptr<const gfx::Image>;

    static constexpr int kJpegQuality = 100;
    static constexpr const char* kAttachmentName = "DocumentCopy.jpg";
    static constexpr const char* kPrintJobName = "Dorvella. Document copy print job";
    static constexpr const char* kJpegPasteboardType = "public.jpeg";

    static std::shared_ptr<DisplayScanGalleryViewController> create() {
        return ui::make<DisplayScanGalleryViewController>();
    }
    void init() override;

    const std::shared_ptr<model::DDocument>& document() const { return m_document; }
    void setDocument(std::shared_ptr<model::DDocument> document) { m_document = std::move(document); }
    const Scans& documentScans() const { return m_documentScans; }
    void setDocumentScans(Scans scans) { m_documentScans = std::move(scans); }

    // The picture shrunk for display: only when both sides exceed 1.2 screens, to 1.2 screen
    // widths (heights for a landscape scan), the shape kept. An upright picture with fewer pixels
    // than that size at the screen's scale keeps its pixels, given that size in points.
    static ImagePointer resizeImage(const ImagePointer& image, gfx::Size screen);
    // The size in points resizeImage gives a picture of `size` points.
    static gfx::Size resizedSize(gfx::Size size, gfx::Size screen);
    // What a stored scan's decode must keep for resizeImage: the shrunk picture's pixels at the
    // screen scale (the store decodes at scale 1, a point of the whole picture being one pixel).
    static gfx::DecodeCover decodeCover(gfx::Size screen, double screenScale);

    // -- screen
    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    void onCurrentImageIndexChanged(int index) override;
    void prepareForAskPassword() override;

    // -- gallery data
    int countOfImagesInGallery(BaseZFImageGalleryViewController& gallery) override;
    ImagePointer galleryImageAtIndex(BaseZFImageGalleryViewController& gallery, int index) override;
    void galleryAsyncImageAtIndex(BaseZFImageGalleryViewController& gallery, int index,
                                  std::function<void(ImagePointer)> completion) override;

    // -- the toolbar's buttons and the sheets' actions
    void sendScanButtonTap();
    void saveScanButtonTap();
    void sendScanByEmail();
    void saveScanToPhotoGallery();
    void saveScanToClipboard();
    void printScan();
    const std::shared_ptr<ui::ActionSheet>& sendSheet() const { return m_sendSheet; }
    const std::shared_ptr<ui::ActionSheet>& saveSheet() const { return m_saveSheet; }
    const std::shared_ptr<ui::AlertView>& alert() const { return m_alert; }

    void mailComposeControllerDidFinish(services::MailComposeViewController& controller,
                                        services::MailComposeResult result,
                                        const std::optional<core::Error>& error) override;
    void printInteractionControllerDidFinishJob(services::PrintInteractionController& controller) override;

protected:
    DisplayScanGalleryViewController() = default;

private:
    std::shared_ptr<DisplayScanGalleryViewController> self();
    std::shared_ptr<model::DScan> currentScan() const;
    // The current scan's full picture (and its JPEG data when asked), read off the main thread and
    // handed back on it; none when it cannot be read, and then `damaged` says whether the scan's own
    // file is what failed (its tile is the grey one) rather than the encoding.
    using ReadScan = std::function<void(ImagePointer, std::optional<core::Bytes>, bool damaged)>;
    void readCurrentScan(bool withData, ReadScan done);
    std::shared_ptr<ui::ActionSheet>
    makeSheet(const std::string& title, std::vector<std::string> buttons,
              std::function<void(DisplayScanGalleryViewController&, int)> action);
    void showFailure(const std::string& message);

    std::shared_ptr<model::DDocument> m_document;
    Scans m_documentScans;
    std::shared_ptr<ui::ActionSheet> m_sendSheet;
    std::shared_ptr<ui::ActionSheet> m_saveSheet;
    std::shared_ptr<ui::AlertView> m_alert;
};
