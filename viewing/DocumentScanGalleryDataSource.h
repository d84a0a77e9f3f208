#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "viewing/DocumentScanCollectionViewCellModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ScanThumbnailCache;
namespace gfx {
class Image;
}
namespace model {
class DDocument;
class DScan;
} // namespace model

// What the screens that show a scan list hear from it, always on the main thread.
class DocumentScanGalleryDataSourceDelegate {
public:
    using CellModels = std::vector<DocumentScanCollectionViewCellModel::Pointer>;
    using IndexPaths = std::vector<ui::IndexPath>;

    virtual ~DocumentScanGalleryDataSourceDelegate() = default;
    virtual void startPreparingData() {}
    virtual void stopPreparingData() {}
    // The working list: one model per scan and its place (row i of section 0).
    virtual void cellModels(const CellModels& models, const IndexPaths& indexPaths) = 0;
};

// The edits a scan gallery editor makes to a scan list.
class ScanGalleryDataSource {
public:
    virtual ~ScanGalleryDataSource() = default;
    // Appends a new scan of the picture; its thumbnail is made at once.
    virtual DocumentScanCollectionViewCellModel::Pointer
    scanGalleryDidAddScanImage(std::shared_ptr<const gfx::Image> image) = 0;
    // Removes the scans at those rows (places before the call); answers the new model list.
    virtual DocumentScanGalleryDataSourceDelegate::CellModels
    scanGalleryDidDeleteScansAtIndexPaths(const std::vector<ui::IndexPath>& indexPaths) = 0;
};

// The scans of one document, in order, each with a ready thumbnail, shared by every screen that
// shows or edits them. It keeps a working copy and a remembered copy, so scan edits are committed
// (rememberChanges) or thrown away (dropChanges) together with the edit of the whole document.
//
// Preparing decodes the stored scans away from the main thread (a thumbnail kept in the cache it
// is given is used as it is, and each one decoded is kept there) and hands the lists to both
// listeners on the main thread (delegate1 first, then delegate2; a missing one is skipped). The
// preparing flag is raised on the main thread before any work starts, so two requests never build
// at once; the built lists are swapped in on the main thread, after any scan added meanwhile,
// which stays at the end of the list. Everything is called on the main thread.
class DocumentScanGalleryDataSource final
    : public ScanGalleryDataSource,
      public std::enable_shared_from_this<DocumentScanGalleryDataSource> {
public:
    using Delegate = DocumentScanGalleryDataSourceDelegate;
    using CellModels = Delegate::CellModels;
    using IndexPaths = Delegate::IndexPaths;
    using Scans = std::vector<std::shared_ptr<model::DScan>>;

    // No document: a document being created, whose list starts empty. No cache: every thumbnail
    // is decoded.
    static std::shared_ptr<DocumentScanGalleryDataSource>
    create(std::shared_ptr<model::DDocument> document, gfx::Size thumbnailSize,
           std::shared_ptr<ScanThumbnailCache> thumbnails = nullptr);

    // -- preparing
    // Builds the lists once; later calls hand the working lists out again. While a build runs, a
    // call only repeats startPreparingData.
    void prepareData();
    bool preparingData() const { return m_preparingData; }

    // -- commit and discard
    void rememberChanges();
    // Restores the remembered lists and hands them to both listeners at once.
    void dropChanges();
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

    // -- edits
    DocumentScanCollectionViewCellModel::Pointer
    scanGalleryDidAddScanImage(std::shared_ptr<const gfx::Image> image) override;
    CellModels scanGalleryDidDeleteScansAtIndexPaths(const std::vector<ui::IndexPath>& indexPaths) override;

    // -- state; the lists are empty until prepared
    const std::shared_ptr<model::DDocument>& document() const { return m_document; }
    gfx::Size thumbnailSize() const { return m_thumbnailSize; }
    const Scans& scans() const;
    const CellModels& cellModels() const;
    const IndexPaths& indexPaths() const;
    bool isPrepared() const { return m_working.has_value(); }

    // -- listeners (weak)
    std::shared_ptr<Delegate> delegate1() const { return m_delegate1.lock(); }
    void setDelegate1(const std::shared_ptr<Delegate>& delegate) { m_delegate1 = delegate; }
    std::shared_ptr<Delegate> delegate2() const { return m_delegate2.lock(); }
    void setDelegate2(const std::shared_ptr<Delegate>& delegate) { m_delegate2 = delegate; }

    DocumentScanGalleryDataSource(std::shared_ptr<model::DDocument> document, gfx::Size thumbnailSize,
                                  std::shared_ptr<ScanThumbnailCache> thumbnails)
        : m_document(std::move(document)), m_thumbnailSize(thumbnailSize), m_thumbnails(std::move(thumbnails)) {}

private:
    struct Lists {
        Scans scans;
        CellModels cellModels;
        IndexPaths indexPaths;
    };
    class Build;

    static IndexPaths indexPathsFor(std::size_t count);
    void buildFromDocument();
    void finishBuild(Lists built);
    void sendStart();
    void sendStop();
    void sendLists();
    template <class Call> void tellDelegates(const Call& call);

    std::shared_ptr<model::DDocument> m_document;
    gfx::Size m_thumbnailSize;
    std::shared_ptr<ScanThumbnailCache> m_thumbnails;
    std::optional<Lists> m_working;
    std::optional<Lists> m_remembered;
    bool m_changed{false};
    bool m_preparingData{false};
    std::weak_ptr<Delegate> m_delegate1;
    std::weak_ptr<Delegate> m_delegate2;
};
