/*
 * Keeps a document's scan list in two copies, a working one that edits change and a remembered one
 * to go back to, and prepares it for up to two listeners. The first prepareData posts a build to
 * the main thread, where thumbnails come from the cache, from a picture the scan holds or from a
 * background decode. A shared Build counts the answers, and the last one leads to the stop message
 * and then to finishBuild, which swaps in the lists, sends them and lowers the preparing flag.
 * Edits replace the working lists at once and answer their caller without telling the listeners.
 */
#include "viewing/DocumentScanGalleryDataSource.h"

#include "foundation/core/Dispatch.h"
#include "model/documents/DDocument.h"
#include "model/documents/DScan.h"
#include "model/documents/DScanReading.h"
#include "platform/core/Queues.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Screen.h"
#include "viewing/ScanThumbnailCache.h"

#include <algorithm>
#include <set>

// The thumbnails of one build, filled in as the scans answer (main thread only).
class DocumentScanGalleryDataSource::Build {
public:
    // The size is read from the member because the parameter of the same name has been moved from
    // by then. Members are initialised in the order they are declared, so scans must stay above
    // thumbnails.
    explicit Build(Scans scans) : scans(std::move(scans)), thumbnails(this->scans.size()) {}

    Scans scans;
    std::vector<DocumentScanCollectionViewCellModel::ImagePointer> thumbnails;
    // Null answers count too, so a scan that cannot be read does not hold up the build.
    std::size_t answered{0};
};

namespace {

// The getters return references, so the empty lists they give before preparing must outlive the
// call.
const DocumentScanGalleryDataSource::Scans kNoScans;
const DocumentScanGalleryDataSource::CellModels kNoCellModels;
const DocumentScanGalleryDataSource::IndexPaths kNoIndexPaths;

} // namespace

std::shared_ptr<DocumentScanGalleryDataSource>
DocumentScanGalleryDataSource::create(std::shared_ptr<model::DDocument> document, gfx::Size thumbnailSize,
                                      std::shared_ptr<ScanThumbnailCache> thumbnails) {
    return std::make_shared<DocumentScanGalleryDataSource>(std::move(document), thumbnailSize,
                                                           std::move(thumbnails));
}

const DocumentScanGalleryDataSource::Scans& DocumentScanGalleryDataSource::scans() const {
    return m_working ? m_working->scans : kNoScans;
}

const DocumentScanGalleryDataSource::CellModels& DocumentScanGalleryDataSource::cellModels() const {
    return m_working ? m_working->cellModels : kNoCellModels;
}

const DocumentScanGalleryDataSource::IndexPaths& DocumentScanGalleryDataSource::indexPaths() const {
    return m_working ? m_working->indexPaths : kNoIndexPaths;
}

DocumentScanGalleryDataSource::IndexPaths DocumentScanGalleryDataSource::indexPathsFor(std::size_t count) {
    IndexPaths paths;
    paths.reserve(count);
    for (std::size_t row = 0; row < count; ++row)
        paths.push_back(ui::IndexPath::forRow(static_cast<int>(row), 0));
    return paths;
}

// The locked pointers also keep both listeners alive until the message has been delivered.
template <class Call> void DocumentScanGalleryDataSource::tellDelegates(const Call& call) {
    // Both are taken before either hears anything, so a listener that changes the pair while it
    // is told does not change who hears this message.
    const auto first = m_delegate1.lock();
    const auto second = m_delegate2.lock();
    if (first)
        call(*first);
    if (second)
        call(*second);
}

void DocumentScanGalleryDataSource::sendStart() {
    tellDelegates([](Delegate& delegate) { delegate.startPreparingData(); });
}

void DocumentScanGalleryDataSource::sendStop() {
    tellDelegates([](Delegate& delegate) { delegate.stopPreparingData(); });
}

void DocumentScanGalleryDataSource::sendLists() {
    // Copies: a listener may edit the source while it is told.
    const CellModels models = cellModels();
    const IndexPaths paths = indexPaths();
    tellDelegates([&](Delegate& delegate) { delegate.cellModels(models, paths); });
}

void DocumentScanGalleryDataSource::prepareData() {
    if (m_preparingData) {
        sendStart();
        return;
    }
    // Raised here and not in the posted blocks, so a second call made before they run already
    // takes the branch above.
    m_preparingData = true;
    // The posted blocks hold the source weakly, so pending work does not keep it alive after its
    // screens are gone.
    const std::weak_ptr<DocumentScanGalleryDataSource> weak = weak_from_this();
    // Lists that already exist are handed out again without a start or stop message.
    if (m_working) {
        dispatch::doOnUi([weak] {
            if (auto self = weak.lock()) {
                self->sendLists();
                self->m_preparingData = false;
            }
        });
        return;
    }
    // Without a document the build ends at once with empty lists, which still reach the listeners
    // and become the remembered state.
    if (!m_document) {
        dispatch::doOnUi([weak] {
            if (auto self = weak.lock())
                self->finishBuild({});
        });
        return;
    }
    dispatch::doOnUi([weak] {
        if (auto self = weak.lock()) {
            self->sendStart();
            self->buildFromDocument();
        }
    });
}

void DocumentScanGalleryDataSource::buildFromDocument() {
    // The build has its own copy of the scan list, so index i means the same scan until the end,
    // even if the document's list changes meanwhile.
    auto build = std::make_shared<Build>(m_document->scans());
    const std::weak_ptr<DocumentScanGalleryDataSource> weak = weak_from_this();
    const auto finish = [weak, build] {
        // Stop first, then the lists in a later turn.
        dispatch::doOnUi([weak, build] {
            // The source may go away between the two turns, so each block locks it anew; if it is
            // gone, the build ends silently.
            auto self = weak.lock();
            if (!self)
                return;
            self->sendStop();
            dispatch::doOnUi([weak, build] {
                auto self = weak.lock();
                if (!self)
                    return;
                Lists built;
                built.scans = build->scans;
                // Models are made in list order, whatever order the answers came in. A null
                // thumbnail becomes a placeholder model here.
                for (std::size_t i = 0; i < build->scans.size(); ++i)
                    built.cellModels.push_back(DocumentScanCollectionViewCellModel::initWithScan(
                        build->scans[i], build->thumbnails[i], self->m_thumbnailSize));
                built.indexPaths = indexPathsFor(built.scans.size());
                self->finishBuild(std::move(built));
            });
        });
    };
    // With no scans nothing would ever call deliver, so the end has to be triggered by hand.
    if (build->scans.empty()) {
        finish();
        return;
    }
    const gfx::Size size = m_thumbnailSize;
    const double scale = gfx::Screen::main().scale();
    // The cache is asked by size in pixels: a 100 x 100 thumbnail at scale 2 is looked up and
    // stored as 200 x 200.
    const gfx::Size tile{size.width * scale, size.height * scale};
    // Held weakly, so a decode still running does not keep the cache alive; if it is gone, the
    // thumbnail is delivered without being kept.
    const std::weak_ptr<ScanThumbnailCache> cache = m_thumbnails;
    for (std::size_t i = 0; i < build->scans.size(); ++i) {
        // Main thread: one scan's thumbnail (none when it cannot be read) has arrived.
        auto deliver = [build, i, finish](DocumentScanCollectionViewCellModel::ImagePointer thumbnail) {
            // Each scan must deliver exactly once: a missing answer would leave the preparing flag
            // up for good, and an extra one would upset the count. With three scans the third
            // answer calls finish, whichever scan it belongs to. Running on the main thread alone,
            // the counter needs no lock.
            build->thumbnails[i] = std::move(thumbnail);
            if (++build->answered == build->scans.size())
                finish();
        };
        const auto& scan = build->scans[i];
        const auto held = scan && scan->image() ? scan->image()->image() : nullptr;
        if (held) {
            // A picture not saved yet: shrink it on the shared pool, unless the program ends first.
            core::BackgroundPool::shared().asyncDiscardable([held, size, scale, deliver] {
                auto thumbnail = DocumentScanCollectionViewCellModel::thumbnailWithImage(held, size, scale);
                dispatch::doOnUi([deliver, thumbnail = std::move(thumbnail)] { deliver(thumbnail); });
            });
        } else if (scan) {
            const auto stored = scan->image() ? scan->image()->ref() : std::nullopt;
            if (stored && m_thumbnails) {
                // A hit is delivered inside the loop. If it is the last answer, finish runs right
                // here, which does no harm because it posts its work to a later turn.
                if (auto kept = m_thumbnails->find(*stored, tile)) {
                    deliver(std::move(kept));
                    continue;
                }
            }
            // A stored picture is decrypted and reduced on the shared pool, many at once; only its
            // thumbnail comes back, and is kept for the next time. Only the pixels the thumbnail
            // keeps are decoded.
            model::scan_reading::imageWithPreprocessing(
                *scan, model::scan_reading::Use::ShownOnly,
                [size, scale](gfx::Size whole) {
                    return DocumentScanCollectionViewCellModel::decodedPixelsForThumbnail(whole, size, scale);
                },
                [size, scale](const model::DScan::Picture& picture) -> model::DScan::Picture {
                    return DocumentScanCollectionViewCellModel::thumbnailWithImage(picture, size, scale);
                },
                [deliver, cache, stored, tile](model::DScan::Picture thumbnail, std::optional<core::Error>) {
                    // A failed read is not cached, so the next build tries that scan again.
                    if (const auto kept = cache.lock(); kept && stored && thumbnail)
                        kept->insert(*stored, tile, thumbnail);
                    deliver(thumbnail);
                });
        } else {
            // An empty entry in the list still has to answer, or the count would never be reached.
            dispatch::doOnUi([deliver] { deliver(nullptr); });
        }
    }
}

void DocumentScanGalleryDataSource::finishBuild(Lists built) {
    // For stored scans A and B and a scan C added during the build, the working list becomes A, B,
    // C while the remembered one is A, B, so dropChanges takes C away again.
    Lists working = built;
    if (m_working) {
        // Scans added while the build ran stay, after the stored ones.
        const std::set<const model::DScan*> stored = [&] {
            std::set<const model::DScan*> set;
            for (const auto& scan : built.scans)
                set.insert(scan.get());
            return set;
        }();
        // Scans are matched by pointer, so one that is in both lists is not entered twice.
        for (std::size_t i = 0; i < m_working->scans.size(); ++i) {
            if (stored.count(m_working->scans[i].get()))
                continue;
            working.scans.push_back(m_working->scans[i]);
            working.cellModels.push_back(m_working->cellModels[i]);
        }
        // The scans taken over had rows counted from their old list, so all rows are numbered
        // afresh.
        working.indexPaths = indexPathsFor(working.scans.size());
    }
    m_remembered = std::move(built);
    m_working = std::move(working);
    sendLists();
    // Lowered after the lists are sent: a listener that calls prepareData while being told gets a
    // start message and not a second round of lists.
    m_preparingData = false;
}

void DocumentScanGalleryDataSource::rememberChanges() {
    // Copies the lists but shares the scans and models they point to, so no picture is duplicated.
    m_remembered = m_working;
    m_changed = false;
}

void DocumentScanGalleryDataSource::dropChanges() {
    // If nothing has been remembered yet, this clears the working lists too: the source counts as
    // unprepared and the listeners receive empty lists.
    m_working = m_remembered;
    m_changed = false;
    sendLists();
}

DocumentScanCollectionViewCellModel::Pointer
DocumentScanGalleryDataSource::scanGalleryDidAddScanImage(std::shared_ptr<const gfx::Image> image) {
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0)
        return nullptr;
    if (!m_working)
        m_working.emplace();
    // The model is made before the picture is moved into the new scan below; the other way round
    // it would get a null image.
    auto model = DocumentScanCollectionViewCellModel::initWithImage(image, m_thumbnailSize);
    // The change is made on a copy and swapped in whole, so a failure halfway cannot leave the
    // three lists with different lengths.
    Lists next = *m_working;
    next.scans.push_back(model::DScan::initWithImage(std::move(image)));
    // The row is the number of models before the new one is added, so this must come before the
    // push below: with two models the new row is 2.
    next.indexPaths.push_back(ui::IndexPath::forRow(static_cast<int>(next.cellModels.size()), 0));
    next.cellModels.push_back(model);
    m_working = std::move(next);
    m_changed = true;
    return model;
}

DocumentScanGalleryDataSource::CellModels
DocumentScanGalleryDataSource::scanGalleryDidDeleteScansAtIndexPaths(
    const std::vector<ui::IndexPath>& indexPaths) {
    if (!m_working)
        m_working.emplace();
    // A set ignores rows named twice, and rows outside the list match nothing.
    std::set<int> rows;
    for (const auto& path : indexPaths)
        if (path.section == 0)
            rows.insert(path.row());
    Lists next;
    // Rows are compared with places in the old list, so one removal does not shift the next.
    // Removing rows 0 and 2 from A, B, C, D leaves B and D, which then become rows 0 and 1.
    for (std::size_t i = 0; i < m_working->scans.size(); ++i) {
        if (rows.count(static_cast<int>(i)))
            continue;
        next.scans.push_back(m_working->scans[i]);
        next.cellModels.push_back(m_working->cellModels[i]);
    }
    next.indexPaths = indexPathsFor(next.scans.size());
    m_working = std::move(next);
    m_changed = true;
    return m_working->cellModels;
}
