#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "viewing/PageImageCache.h"
#include "viewing/SerialImageDecompressor.h"
#include "viewing/ZFImageGalleryPage.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace ui {
class ScrollView;
class TapGestureRecognizer;
} // namespace ui

class BaseZFImageGalleryViewController;

// Where the gallery gets its pictures.
class ZFImageGalleryDataSource {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;
    virtual ~ZFImageGalleryDataSource() = default;
    virtual int countOfImagesInGallery(BaseZFImageGalleryViewController& gallery) = 0;
    // A picture at once, or none.
    virtual ImagePointer galleryImageAtIndex(BaseZFImageGalleryViewController& gallery, int index) = 0;
    // Starts a load; the completion runs later, on the main thread, with the picture or none.
    virtual void galleryAsyncImageAtIndex(BaseZFImageGalleryViewController& gallery, int index,
                                          std::function<void(ImagePointer)> completion) = 0;
};

// A black, horizontally paged screen of pictures, one zoomable page each, with only the current
// page and its neighbours alive. Pictures come from the data source one load for a page at a
// time; of the requests that arrive meanwhile only the latest is kept, and only while it is for
// the current page. A picture that arrives during a drag waits in the cache until the scroll stops.
//
// A picture the data source cannot give (a damaged file) leaves its page with a grey tile that
// says so, never a spinner that waits for ever.
//
// Decoded pictures are kept in a cache bounded by bytes (least recently used go first), emptied
// when the screen leaves its parent. Once the page in view has its picture, the neighbours' are
// prepared into the cache one at a time (the next one in the direction of the last move first),
// as long as the cache holds them beside the page in view; a load for the page in view never
// waits for one of these.
class BaseZFImageGalleryViewController : public DorvellaViewController,
                                         public ui::ScrollViewDelegate,
                                         public SerialImageDecompressorDelegate {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;

    static constexpr double kDefaultImagePadding = 20;
    // About six photographs shown at a phone's full resolution.
    static constexpr std::size_t kDefaultImageCacheBytes = 64u << 20;

    std::shared_ptr<ZFImageGalleryDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(std::weak_ptr<ZFImageGalleryDataSource> source) { m_dataSource = std::move(source); }
    double imagePadding() const { return m_imagePadding; }
    void setImagePadding(double padding) { m_imagePadding = padding; }
    int initialImageIndex() const { return m_initialImageIndex; }
    void setInitialImageIndex(int index) { m_initialImageIndex = index; }
    int imageIndex() const { return m_currentIndex; }

    // -- the pages alive (tests and subclasses)
    const std::shared_ptr<ZFImageGalleryPage>& previousPage() const { return m_previousPage; }
    const std::shared_ptr<ZFImageGalleryPage>& currentPage() const { return m_currentPage; }
    const std::shared_ptr<ZFImageGalleryPage>& nextPage() const { return m_nextPage; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    bool isLoading() const { return m_loading; }
    // The index whose neighbour picture is being prepared, if any.
    std::optional<int> preparingIndex() const { return m_prefetching; }
    std::optional<ImagePointer> cachedImage(int index) const;
    const PageImageCache& imageCache() const { return m_cache; }
    void setImageCacheByteLimit(std::size_t bytes) { m_cache.setByteLimit(bytes); }

    // -- screen
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // While shown it takes the keys: "+" (Shift and "=", or the keypad's) and "=" zoom the page in
    // view in, "-" out, with or without Ctrl, one wheel notch a press, about the page's middle;
    // Escape goes back, as the back button does.
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool keyDown(const ui::KeyPress& press) override;
    void viewWillLayoutSubviews() override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotate() const override { return true; }
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    // Leaving the parent (closed): the pictures are let go.
    void didMoveToParentViewController(ui::ViewController* parent) override;

    // -- hooks
    virtual void didSingleTapOnPage() {}
    // Zooms the current page to its maximum about the tapped spot (a point of the window), or
    // back to its fitted size.
    virtual void didDoubleTapOnPage(gfx::Point windowLocation);
    virtual void userDidScroll() {}
    virtual void userDidZoom() {}
    virtual void onCurrentImageIndexChanged(int /*index*/) {}

    void reloadData();

    // -- scrolling
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    void decompressorDidDecompressImage(SerialImageDecompressor& decompressor, ImagePointer image,
                                        int context) override;

protected:
    BaseZFImageGalleryViewController() = default;
    int imageCount();

private:
    std::shared_ptr<BaseZFImageGalleryViewController> self();
    std::shared_ptr<ZFImageGalleryPage> createPageWithIndex(int index,
                                                            std::shared_ptr<ZFImageGalleryPage> reusable);
    void layoutPages();
    void layoutPage(ZFImageGalleryPage& page, int index);
    void setImageForPage(ZFImageGalleryPage& page, int index);
    void loadAsyncImageWithIndex(int index);
    void askDataSource(int index, bool forPageInView);
    // Starts preparing a neighbour of the page in view when nothing else is loading.
    void prepareNeighbours();
    // The current index has moved by a swipe.
    void pageInViewChanged();
    void deliverImage(ImagePointer image, int index);
    // The data source had no picture for the index: its page says so instead of waiting on.
    void markUnreadable(int index);
    bool pageLoadedAtIndex(int index) const;
    void scrollDidStop();
    void dropPage(std::shared_ptr<ZFImageGalleryPage>& page);

    std::weak_ptr<ZFImageGalleryDataSource> m_dataSource;
    double m_imagePadding{kDefaultImagePadding};
    int m_initialImageIndex{0};
    int m_currentIndex{0};
    std::shared_ptr<ZFImageGalleryPage> m_previousPage;
    std::shared_ptr<ZFImageGalleryPage> m_currentPage;
    std::shared_ptr<ZFImageGalleryPage> m_nextPage;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    PageImageCache m_cache{kDefaultImageCacheBytes};
    std::set<int> m_delayedIndexes;
    // Indexes whose picture could not be read; not asked for again while the screen is open.
    std::set<int> m_unreadable;
    bool m_loading{false};
    std::optional<int> m_nextIndexToLoad;
    // The neighbour being prepared, and those already tried for the page in view (each once).
    std::optional<int> m_prefetching;
    std::set<int> m_preparedForCurrent;
    int m_preparedAround{-1};
    // +1 after a move forward, -1 after a move back.
    int m_lastMove{1};
    bool m_closed{false};
    bool m_rotating{false};
    std::shared_ptr<SerialImageDecompressor> m_decompressor;
};
