#pragma once

#include <memory>

class DocumentScanGalleryDataSource;
class DorvellaViewController;

// Opens the scan gallery editor from whichever screen asks: pushed over a document editor or on
// the phone, a form sheet with a close button over any other screen of the tablet. Screens reach
// it through DorvellaViewController::transitions(), which sets the source to the asking screen.
class ScreenTransition final {
public:
    std::shared_ptr<DorvellaViewController> sourceViewController() const { return m_source.lock(); }
    void setSourceViewController(std::weak_ptr<DorvellaViewController> source) {
        m_source = std::move(source);
    }

    // Nothing happens without a source screen or a gallery to make.
    void presentScanGalleryForEditWithScansDataSource(
        const std::shared_ptr<DocumentScanGalleryDataSource>& dataSource);

private:
    std::weak_ptr<DorvellaViewController> m_source;
};
