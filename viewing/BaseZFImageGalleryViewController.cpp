/*
 * Runs a paged picture gallery in which scroll offsets decide which pages exist and which index is
 * current. A page's picture is sought in order from the data source at once, the cache, the list
 * of unreadable indexes and finally an asynchronous load. Loaded pictures go into the cache first
 * and reach the current page later, from the main run loop or when scrolling stops. The loading,
 * waiting and preparing fields share one set of rules, so each completion must clear its own state
 * before more work starts. Everything here assumes the main thread, since no state is locked.
 */
#include "viewing/BaseZFImageGalleryViewController.h"

#include "foundation/core/LocalizedStrings.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ScrollPhysics.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

// shared_from_this needs an existing shared_ptr owner, so this cannot be used from the
// constructor. That is why the delegate is attached in init instead.
std::shared_ptr<BaseZFImageGalleryViewController> BaseZFImageGalleryViewController::self() {
    return std::static_pointer_cast<BaseZFImageGalleryViewController>(shared_from_this());
}

void BaseZFImageGalleryViewController::init() {
    DorvellaViewController::init();
    m_decompressor = SerialImageDecompressor::create();
    m_decompressor->setDelegate(std::static_pointer_cast<SerialImageDecompressorDelegate>(self()));
}

// A data source that has gone away or reports a negative count gives 0, so callers need only
// handle an empty gallery.
int BaseZFImageGalleryViewController::imageCount() {
    const auto source = dataSource();
    return source ? std::max(0, source->countOfImagesInGallery(*this)) : 0;
}

std::optional<BaseZFImageGalleryViewController::ImagePointer>
BaseZFImageGalleryViewController::cachedImage(int index) const {
    if (!m_cache.contains(index))
        return std::nullopt;
    return m_cache.peek(index);
}

void BaseZFImageGalleryViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    const auto root = view();
    root->setBackgroundColor(gfx::Color::black());
    // The scroll view reaches one padding past the screen on both sides, because paging moves by
    // its own width. With a 320 wide root and padding 20 it starts at -20 and is 360 wide, which
    // leaves a gap of 40 between pages that is off screen at rest.
    gfx::Rect frame = root->bounds();
    frame.origin.x -= m_imagePadding;
    frame.size.width += 2 * m_imagePadding;
    m_scrollView = ui::ScrollView::create(frame);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    m_scrollView->setDecelerationRate(ui::scrollphysics::kDecelerationFast);
    m_scrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
    root->addSubview(m_scrollView);

    // The gallery owns the scroll view, which holds the recognizers, so a strong capture in their
    // callbacks would form a cycle and keep the gallery alive.
    const std::weak_ptr<BaseZFImageGalleryViewController> weak = self();
    auto doubleTap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
        if (tap.state() == ui::GestureRecognizer::State::Ended)
            if (auto gallery = weak.lock())
                gallery->didDoubleTapOnPage(tap.locationInView(nullptr));
    });
    doubleTap->setNumberOfTapsRequired(2);
    auto singleTap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
        if (tap.state() == ui::GestureRecognizer::State::Ended)
            if (auto gallery = weak.lock())
                gallery->didSingleTapOnPage();
    });
    // Without this, the first tap of a double tap would also fire the single tap hook.
    singleTap->requireGestureRecognizerToFail(doubleTap);
    m_scrollView->addGestureRecognizer(singleTap);
    m_scrollView->addGestureRecognizer(doubleTap);
    m_cache.clear();
    m_delayedIndexes.clear();
    // The initial index is taken unchecked here; reloadData clamps it once the count is known.
    m_currentIndex = m_initialImageIndex;
}

// Reopening after a close must lift m_closed before reloading, or completions would discard their
// pictures. The current index is kept, so a gallery that reappears returns to the same page.
void BaseZFImageGalleryViewController::viewWillAppear(bool animated) {
    DorvellaViewController::viewWillAppear(animated);
    m_closed = false;
    reloadData();
}

void BaseZFImageGalleryViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    becomeFirstResponder();
}

void BaseZFImageGalleryViewController::viewWillDisappear(bool animated) {
    DorvellaViewController::viewWillDisappear(animated);
    resignFirstResponder();
}

bool BaseZFImageGalleryViewController::keyDown(const ui::KeyPress& press) {
    // Escape goes back to the scans, as the bar's back button does.
    if (press.key == ui::Key::Escape && !press.control && !press.alt) {
        cancel();
        return true;
    }
    // Alt combinations and other keys go to the base class, while Ctrl is let through so that Ctrl
    // with plus or minus zooms too.
    if (press.key != ui::Key::Character || press.alt)
        return DorvellaViewController::keyDown(press);
    int steps = 0;
    switch (press.character) {
    case '=':
    case '+':
        steps = 1;
        break;
    case '-':
        steps = -1;
        break;
    default:
        return DorvellaViewController::keyDown(press);
    }
    // The zoom keys count as handled even when there is no picture to zoom.
    if (m_currentPage && m_currentPage->hasImage())
        m_currentPage->zoomBySteps(steps);
    return true;
}

// The order matters: page frames derive from the scroll view's new width, and the final offset
// derives from the current page's new frame. Layout can run before the scroll view exists, hence
// the early return.
void BaseZFImageGalleryViewController::viewWillLayoutSubviews() {
    DorvellaViewController::viewWillLayoutSubviews();
    if (!m_scrollView)
        return;
    const gfx::Rect box = view()->bounds();
    m_scrollView->setFrame(gfx::Rect(box.x() - m_imagePadding, m_scrollView->frame().y(),
                                     box.width() + 2 * m_imagePadding, m_scrollView->frame().height()));
    const double width = m_scrollView->bounds().width();
    m_scrollView->setContentSize({width * imageCount(), m_scrollView->contentSize().height});
    layoutPages();
    for (const auto* page : {&m_previousPage, &m_currentPage, &m_nextPage})
        if (*page)
            (*page)->configureZoomScale();
    // The page's x less the padding is index times width, the resting offset of the current page,
    // so a resize keeps the same picture in view.
    if (m_currentPage)
        m_scrollView->setContentOffset({m_currentPage->frame().x() - m_imagePadding, 0}, false);
}

// Pages keep the pictures they already show; only the cached copies go. Neighbours already tried
// for this index are not prepared again until the index changes.
void BaseZFImageGalleryViewController::didReceiveMemoryWarning() {
    DorvellaViewController::didReceiveMemoryWarning();
    m_cache.clear();
}

void BaseZFImageGalleryViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                                        double duration) {
    DorvellaViewController::willRotateToInterfaceOrientation(orientation, duration);
    // Offsets are ignored while the width changes, since an old offset measured against a new
    // width looks like a swipe. At index 3 an offset of 1080 rests at width 360, but at width 680
    // the resting place is 2040 and 1080 would count as a whole page back.
    m_rotating = true;
}

void BaseZFImageGalleryViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    DorvellaViewController::didRotateFromInterfaceOrientation(from);
    m_rotating = false;
}

// A non-null parent means the screen was added, so nothing is released. On closing, the loading
// and preparing marks stay set until their completions run and clear them. Forgetting the
// unreadable indexes lets a reopened gallery try them again.
void BaseZFImageGalleryViewController::didMoveToParentViewController(ui::ViewController* parent) {
    DorvellaViewController::didMoveToParentViewController(parent);
    if (parent)
        return;
    // Closed: nothing decoded outlives the screen, and loads still under way are not kept.
    m_closed = true;
    m_cache.clear();
    m_unreadable.clear();
    m_nextIndexToLoad.reset();
    for (const auto* page : {&m_previousPage, &m_currentPage, &m_nextPage})
        if (*page)
            (*page)->setImage(nullptr, false);
}

void BaseZFImageGalleryViewController::dropPage(std::shared_ptr<ZFImageGalleryPage>& page) {
    if (!page)
        return;
    page->setImage(nullptr, false);
    page->removeFromSuperview();
    page = nullptr;
}

// Rebuilds from the current page alone; neighbours are created by scrolling. An empty gallery
// returns before the clamp, whose upper bound would otherwise be -1.
void BaseZFImageGalleryViewController::reloadData() {
    if (!m_scrollView)
        return;
    const int count = imageCount();
    const double width = m_scrollView->bounds().width();
    m_scrollView->setContentSize({width * count, m_scrollView->contentSize().height});
    for (auto* page : {&m_previousPage, &m_currentPage, &m_nextPage})
        if (*page) {
            (*page)->removeFromSuperview();
            *page = nullptr;
        }
    if (count == 0)
        return;
    // With 5 pictures, a requested index of 9 becomes 4.
    m_currentIndex = std::clamp(m_currentIndex, 0, count - 1);
    m_currentPage = createPageWithIndex(m_currentIndex, nullptr);
    m_scrollView->addSubview(m_currentPage);
    // The offset is not set here: the layout pass asked for moves the scroll view to the current
    // page.
    view()->setNeedsLayout();
    layoutPage(*m_currentPage, m_currentIndex);
    setImageForPage(*m_currentPage, m_currentIndex);
    onCurrentImageIndexChanged(m_currentIndex);
    prepareNeighbours();
}

// A reused page comes back untouched, with its zoom callback still installed, so the caller must
// have cleared its picture and must lay it out for the new index.
std::shared_ptr<ZFImageGalleryPage>
BaseZFImageGalleryViewController::createPageWithIndex(int /*index*/,
                                                      std::shared_ptr<ZFImageGalleryPage> reusable) {
    if (reusable)
        return reusable;
    auto page = ZFImageGalleryPage::create(gfx::Rect({0, 0}, m_scrollView->bounds().size));
    const std::weak_ptr<BaseZFImageGalleryViewController> weak = self();
    page->setZoomingTarget([weak](ZFImageGalleryPage&) {
        if (auto gallery = weak.lock())
            gallery->userDidZoom();
    });
    return page;
}

void BaseZFImageGalleryViewController::layoutPages() {
    if (m_previousPage)
        layoutPage(*m_previousPage, m_currentIndex - 1);
    if (m_currentPage)
        layoutPage(*m_currentPage, m_currentIndex);
    if (m_nextPage)
        layoutPage(*m_nextPage, m_currentIndex + 1);
}

// Each page takes one scroll view width, inset by the padding on both sides. At width 360 and
// padding 20, index 2 gets x = 740 and width 320.
void BaseZFImageGalleryViewController::layoutPage(ZFImageGalleryPage& page, int index) {
    const gfx::Rect box = m_scrollView->bounds();
    const gfx::Rect frame(box.width() * index + m_imagePadding, 0, box.width() - 2 * m_imagePadding,
                          box.height());
    if (page.frame() != frame)
        page.setFrame(frame);
}

void BaseZFImageGalleryViewController::setImageForPage(ZFImageGalleryPage& page, int index) {
    if (const auto source = dataSource())
        if (auto image = source->galleryImageAtIndex(*this, index)) {
            page.setImage(std::move(image), false);
            return;
        }
    if (auto cached = m_cache.find(index)) {
        page.setImage(std::move(cached), false);
        return;
    }
    if (m_unreadable.count(index)) {
        page.showUnavailable(LocalizedStringForKey("screens.scan.gallery.unreadable.message"));
        return;
    }
    page.showActivityIndicator();
    // Marks the picture as already requested, so that scrollViewDidScroll does not ask again on
    // every scroll event while the page is still empty.
    m_delayedIndexes.insert(index);
    loadAsyncImageWithIndex(index);
}

void BaseZFImageGalleryViewController::loadAsyncImageWithIndex(int index) {
    // A neighbour already being prepared is that page's load: its picture is placed as it comes.
    if (m_prefetching && *m_prefetching == index)
        return;
    // A newer request overwrites the waiting one. If 3 is loading and 4 then 5 are asked for, only
    // 5 is remembered.
    if (m_loading) {
        m_nextIndexToLoad = index;
        return;
    }
    askDataSource(index, true);
}

// Page loads and neighbour preparation have separate marks, so a page load can start while a
// neighbour is being prepared. With no data source neither mark is set, as no completion would
// come to clear it.
void BaseZFImageGalleryViewController::askDataSource(int index, bool forPageInView) {
    const auto source = dataSource();
    if (!source)
        return;
    if (forPageInView)
        m_loading = true;
    else
        m_prefetching = index;
    const std::weak_ptr<BaseZFImageGalleryViewController> weak = self();
    source->galleryAsyncImageAtIndex(*this, index, [weak, index, forPageInView](ImagePointer image) {
        auto gallery = weak.lock();
        if (!gallery)
            return;
        if (image && !gallery->m_closed)
            gallery->deliverImage(std::move(image), index);
        else if (!gallery->m_closed)
            gallery->markUnreadable(index);
        if (!forPageInView) {
            gallery->m_prefetching.reset();
        } else {
            gallery->m_loading = false;
            // The waiting index is copied and cleared first, because prepareNeighbours does
            // nothing while one is set.
            const auto waiting = gallery->m_nextIndexToLoad;
            gallery->m_nextIndexToLoad.reset();
            // Only a wait for the page now in view is worth a load; the others were passed by.
            if (waiting && *waiting == gallery->m_currentIndex && !gallery->m_closed) {
                // The picture may have reached the cache while it waited, for instance through
                // preparation, and then needs no second load.
                if (auto cached = gallery->m_cache.peek(*waiting))
                    gallery->deliverImage(std::move(cached), *waiting);
                else
                    gallery->loadAsyncImageWithIndex(*waiting);
            }
        }
        // This call continues the chain: when one neighbour is done, the other gets its turn.
        gallery->prepareNeighbours();
    });
}

// Starts at most one load per call and relies on that load's completion to call it again. A
// pending page load, a waiting index or a preparation under way makes it do nothing.
void BaseZFImageGalleryViewController::prepareNeighbours() {
    if (m_closed || m_loading || m_nextIndexToLoad || m_prefetching || !m_currentPage)
        return;
    // The record of tried neighbours belongs to one index. Within it, a neighbour that failed or
    // was evicted is not requested again, which keeps the completion chain from looping.
    if (m_preparedAround != m_currentIndex) {
        m_preparedAround = m_currentIndex;
        m_preparedForCurrent.clear();
    }
    // Only once the page in view has its picture, whose size stands for its neighbours'.
    auto shown = m_cache.peek(m_currentIndex);
    if (!shown && m_currentPage->hasImage())
        shown = m_currentPage->imageView()->image();
    if (!shown)
        return;
    const std::size_t each = PageImageCache::bytesOf(*shown);
    const int count = imageCount();
    // Counts the page in view and its cached neighbours against the limit. With 64 MB and pictures
    // of 25 MB, the first neighbour fits (25 + 25 = 50) but the second does not (50 + 25 = 75); at
    // 20 MB both fit (60).
    std::size_t kept = each;
    for (const int step : {-1, 1})
        if (const auto neighbour = m_cache.peek(m_currentIndex + step))
            kept += PageImageCache::bytesOf(*neighbour);
    for (const int step : {m_lastMove, -m_lastMove}) {
        const int index = m_currentIndex + step;
        if (index < 0 || index >= count || m_cache.contains(index) || m_preparedForCurrent.count(index))
            continue;
        // Within the bound: preparing must never push out the pictures around the page in view.
        if (kept + each > m_cache.byteLimit())
            return;
        m_preparedForCurrent.insert(index);
        askDataSource(index, false);
        return;
    }
}

// Tests only the distance from the current index; a neighbour's page may not exist even when this
// is true.
bool BaseZFImageGalleryViewController::pageLoadedAtIndex(int index) const {
    return m_currentIndex - 1 <= index && index <= m_currentIndex + 1;
}

// Both the loads and the decompressor end here. The picture is cached even when its page is far
// away, and only the current page is filled directly; neighbours take theirs from the cache when
// setImageForPage runs for them.
void BaseZFImageGalleryViewController::deliverImage(ImagePointer image, int index) {
    if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0)
        return;
    m_cache.insert(index, image);
    if (!pageLoadedAtIndex(index))
        return;
    const std::weak_ptr<BaseZFImageGalleryViewController> weak = self();
    // Placed only once the loop is back in its default mode, never in the middle of a drag.
    // The block holds the picture itself: the cache may let it go before the block runs.
    core::RunLoop::main().postForDefaultMode([weak, index, image = std::move(image)] {
        auto gallery = weak.lock();
        if (!gallery || !gallery->m_scrollView || !gallery->m_currentPage)
            return;
        // Nothing is lost by giving up here: scrollDidStop looks in the cache again for a current
        // page that is still empty.
        if (gallery->m_scrollView->isDragging() || gallery->m_scrollView->isDecelerating())
            return;
        // The checks are repeated because the index, the page's picture or the closed state may
        // have changed between posting and running.
        if (gallery->m_closed || index != gallery->m_currentIndex || gallery->m_currentPage->hasImage())
            return;
        gallery->m_currentPage->setImage(image, true);
    });
}

// The index is recorded before setImageForPage runs, so that call finds it and shows the message
// instead of starting another load. Pages that already have a picture are left alone.
void BaseZFImageGalleryViewController::markUnreadable(int index) {
    m_unreadable.insert(index);
    const std::pair<int, ZFImageGalleryPage*> pages[] = {{m_currentIndex - 1, m_previousPage.get()},
                                                         {m_currentIndex, m_currentPage.get()},
                                                         {m_currentIndex + 1, m_nextPage.get()}};
    for (const auto& [at, page] : pages)
        if (at == index && page && !page->hasImage())
            setImageForPage(*page, index);
}

// Compares the offset with the resting place of the current page and keeps a neighbour only on the
// side being uncovered. At width 360 and index 2 the resting place is 720: just beyond it page 3
// is created, beyond 760 its picture is sought, and at 1080 it becomes current. One event moves
// the index by at most one page.
void BaseZFImageGalleryViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (m_rotating || &scrollView != m_scrollView.get())
        return;
    const int i = m_currentIndex;
    const int count = imageCount();
    const double width = scrollView.bounds().width();
    const double X = std::floor(i * width);
    const double x = scrollView.contentOffset().x;
    if (x > X) {
        if (!m_nextPage) {
            // The page on the far side is recycled rather than building a new one. Its picture is
            // removed first, or it would show up under the new index.
            auto reusable = std::move(m_previousPage);
            m_previousPage = nullptr;
            if (reusable) {
                reusable->setImage(nullptr, false);
                reusable->removeFromSuperview();
                // The page for that index is gone, so its request mark goes too; otherwise a
                // return to it would not ask for the picture.
                m_delayedIndexes.erase(i - 1);
            }
            // Past the last picture there is no page to create, and the recycled one is simply
            // released.
            if (i + 1 < count) {
                m_nextPage = createPageWithIndex(i + 1, reusable);
                layoutPage(*m_nextPage, i + 1);
                m_scrollView->addSubview(m_nextPage);
            }
        } else {
            dropPage(m_previousPage);
        }
        // The page's edge enters the screen only after twice the padding, since both the page
        // inset and the scroll view's overhang must pass. Until then a slight nudge causes no
        // load.
        if (x > X + 2 * m_imagePadding && m_nextPage && !m_nextPage->hasImage() &&
            !m_delayedIndexes.count(i + 1))
            setImageForPage(*m_nextPage, i + 1);
        // The old current page becomes the previous one, with its picture intact, and the next
        // slot is left empty for further scrolling to fill. The index must change together with
        // the pages, before pageInViewChanged reads it.
        if (x >= X + width && m_nextPage) {
            m_previousPage = std::move(m_currentPage);
            m_currentPage = std::move(m_nextPage);
            m_nextPage = nullptr;
            m_currentIndex = i + 1;
            m_lastMove = 1;
            pageInViewChanged();
        }
    } else if (x < X) {
        // Mirror image of the forward case: the next page is recycled as the previous one, and
        // index 0 has none before it.
        if (!m_previousPage) {
            auto reusable = std::move(m_nextPage);
            m_nextPage = nullptr;
            if (reusable) {
                reusable->setImage(nullptr, false);
                reusable->removeFromSuperview();
                m_delayedIndexes.erase(i + 1);
            }
            if (i > 0) {
                m_previousPage = createPageWithIndex(i - 1, reusable);
                layoutPage(*m_previousPage, i - 1);
                m_scrollView->addSubview(m_previousPage);
            }
        } else {
            dropPage(m_nextPage);
        }
        if (x < X - 2 * m_imagePadding && m_previousPage && !m_previousPage->hasImage() &&
            !m_delayedIndexes.count(i - 1))
            setImageForPage(*m_previousPage, i - 1);
        if (x <= X - width && m_previousPage) {
            m_nextPage = std::move(m_currentPage);
            m_currentPage = std::move(m_previousPage);
            m_previousPage = nullptr;
            m_currentIndex = i - 1;
            m_lastMove = -1;
            pageInViewChanged();
        }
    }
}

void BaseZFImageGalleryViewController::pageInViewChanged() {
    onCurrentImageIndexChanged(m_currentIndex);
    // The picture in view is the most recently used one.
    m_cache.find(m_currentIndex);
    prepareNeighbours();
}

void BaseZFImageGalleryViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    userDidScroll();
}

// When the scroll view will decelerate, the stop is handled by scrollViewDidEndDecelerating
// instead, so the work waits for the real end of the movement.
void BaseZFImageGalleryViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView,
                                                                bool willDecelerate) {
    if (&scrollView == m_scrollView.get() && !willDecelerate)
        scrollDidStop();
}

void BaseZFImageGalleryViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView == m_scrollView.get())
        scrollDidStop();
}

// Fills a current page that is still empty, from the cache if its picture came during the drag. If
// another page load is running, this makes the current index the waiting one, so it is loaded
// next.
void BaseZFImageGalleryViewController::scrollDidStop() {
    if (m_currentPage && !m_currentPage->hasImage()) {
        setImageForPage(*m_currentPage, m_currentIndex);
        m_delayedIndexes.erase(m_currentIndex);
    }
    // With the marks cleared, a neighbour that is still empty can ask again on the next drag.
    m_delayedIndexes.clear();
    prepareNeighbours();
}

// Any zoom above the minimum returns to the minimum, so with limits 1 and 3 a page at 1.4 goes to
// 1, and only a page at 1 goes to 3. The window point is converted to page coordinates to serve as
// the centre.
void BaseZFImageGalleryViewController::didDoubleTapOnPage(gfx::Point windowLocation) {
    if (!m_currentPage)
        return;
    auto& page = *m_currentPage;
    page.zoomToScale(page.zoomScale() > page.minimumZoomScale() ? page.minimumZoomScale()
                                                                : page.maximumZoomScale(),
                     page.convertPointFromView(windowLocation, nullptr), true);
}

// The context number is used as the picture's index, so whoever queues a picture must pass its
// index there.
void BaseZFImageGalleryViewController::decompressorDidDecompressImage(SerialImageDecompressor&,
                                                                      ImagePointer image, int context) {
    deliverImage(std::move(image), context);
}
