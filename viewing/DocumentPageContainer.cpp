#include "viewing/DocumentPageContainer.h"

#include "foundation/core/Dispatch.h"
#include "foundation/core/LocalizedStrings.h"
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

// -- geometry

std::vector<double> DocumentPageGeometry::fullWidths() const {
    std::vector<double> widths;
    widths.reserve(pageWidths.size() + 1);
    if (!fullWidthFirstPage)
        widths.push_back(width);
    for (std::size_t i = 0; i < pageWidths.size(); ++i)
        widths.push_back(i == 0 && fullWidthFirstPage ? width : pageWidths[i]);
    return widths;
}

double DocumentPageGeometry::fullX(const std::vector<double>& widths, int index) const {
    double x = 0;
    for (int i = 1; i <= index; ++i) {
        const double previous = widths[static_cast<std::size_t>(i - 1)];
        x += previous + (width - previous) * 0.5;
        if (i == 1)
            x += (width - widths[1]) * 0.5;
        else if (emerging)
            x -= emergingWidth;
    }
    return x;
}

double DocumentPageGeometry::pageWidth(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pageWidths.size())
        return 0;
    return index == 0 && fullWidthFirstPage ? width : pageWidths[static_cast<std::size_t>(index)];
}

double DocumentPageGeometry::xForPage(int index) const {
    const auto widths = fullWidths();
    return fullX(widths, index + shift()) - shift() * width;
}

double DocumentPageGeometry::contentOffsetForPage(int index) const {
    return xForPage(index) - (width - pageWidth(index)) * 0.5;
}

double DocumentPageGeometry::contentWidth() const {
    if (pageWidths.empty())
        return 0;
    const int last = static_cast<int>(pageWidths.size()) - 1;
    const double w = pageWidth(last);
    return xForPage(last) + w + (width - w) * 0.5;
}

// -- the pager

std::shared_ptr<DocumentPageContainer>
DocumentPageContainer::create(std::shared_ptr<ui::ScrollView> scrollView, int initialPageIndex,
                              bool fullWidthFirstPage) {
    auto container =
        std::make_shared<DocumentPageContainer>(std::move(scrollView), initialPageIndex, fullWidthFirstPage);
    container->m_scrollView->setDelegate(container);
    return container;
}

void DocumentPageContainer::setPages(std::vector<std::shared_ptr<ui::View>> pages, double emergingWidth) {
    m_pages = std::move(pages);
    for (const auto& page : m_pages)
        m_scrollView->addSubview(page);
    m_emergingWidth = emergingWidth;
    layoutContainer();
}

double DocumentPageContainer::maxDimmingOffset() const {
    return IsIpad() ? kPadMaxDimmingOffset : kPhoneMaxDimmingOffset;
}

DocumentPageGeometry DocumentPageContainer::geometry() const {
    DocumentPageGeometry geometry;
    geometry.width = m_scrollView->bounds().size.width;
    // The tablet always lets a fifth of the screen show of the next page, in whole points: the page
    // then comes to rest on whole device pixels, where its slide in showed it, and the picture kept
    // of it on the way serves at rest, not every view of it drawn anew a fraction of a pixel aside.
    geometry.emergingWidth = IsIpad() ? std::round(geometry.width * 0.2) : m_emergingWidth;
    geometry.fullWidthFirstPage = m_fullWidthFirstPage;
    geometry.emerging = true;
    for (const auto& page : m_pages)
        geometry.pageWidths.push_back(page->frame().size.width);
    return geometry;
}

void DocumentPageContainer::layoutContainer() {
    const auto pageGeometry = geometry();
    const double height = m_scrollView->bounds().size.height;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const int index = static_cast<int>(i);
        m_pages[i]->setFrame({pageGeometry.xForPage(index), 0, pageGeometry.pageWidth(index), height});
    }
    m_scrollView->setContentSize({pageGeometry.contentWidth(), height});
    m_scrollView->setContentOffset({pageGeometry.contentOffsetForPage(m_currentPageIndex), 0});
    if (!m_emerging)
        setPage2Emerging(false);
}

void DocumentPageContainer::setPage2Emerging(bool emerging) {
    m_emerging = emerging;
    if (m_pages.size() < 3)
        return;
    auto pageGeometry = geometry();
    pageGeometry.emerging = emerging;
    const int first = m_fullWidthFirstPage ? 2 : 1;
    for (int i = first; i < static_cast<int>(m_pages.size()); ++i) {
        auto frame = m_pages[static_cast<std::size_t>(i)]->frame();
        frame.origin.x = pageGeometry.xForPage(i);
        m_pages[static_cast<std::size_t>(i)]->setFrame(frame);
    }
}

void DocumentPageContainer::setNotCurrentPagesHidden(bool hidden) {
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (static_cast<int>(i) != m_currentPageIndex)
            m_pages[i]->setHidden(hidden);
}

void DocumentPageContainer::updatePagesAlphaWithContentOffsetX(double x) {
    const double maximum = maxDimmingOffset();
    const auto size = m_scrollView->bounds().size;
    const gfx::Rect visible{x, 0, size.width, size.height};
    const auto delegate = m_delegate.lock();
    for (const auto& page : m_pages) {
        const auto frame = page->frame();
        const double left = std::max(visible.origin.x, frame.origin.x);
        const double right =
            std::min(visible.origin.x + visible.size.width, frame.origin.x + frame.size.width);
        const double shown = std::max(0.0, right - left);
        if (shown > maximum)
            page->setAlpha(1);
        else if (delegate)
            page->setAlpha(delegate->documentPageContainerPageAlpha(*this, 1, shown, maximum));
    }
}

bool DocumentPageContainer::isBouncingLeft() const {
    return m_scrollView->contentOffset().x < 0;
}

bool DocumentPageContainer::isBouncingRight() const {
    return m_scrollView->contentOffset().x >
           m_scrollView->contentSize().width - m_scrollView->bounds().size.width;
}

void DocumentPageContainer::scrollViewDidScroll(ui::ScrollView& scrollView) {
    updatePagesAlphaWithContentOffsetX(scrollView.contentOffset().x);
}

void DocumentPageContainer::scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point,
                                                      gfx::Point& target) {
    const double x = scrollView.contentOffset().x;
    const double width = scrollView.bounds().size.width;
    if (isBouncingLeft() && target.x == 0)
        return;
    if (isBouncingRight() && target.x == width)
        return;
    if (!isBouncingLeft() && !isBouncingRight()) {
        // No glide of the scroll view's own: the page animation that follows moves the pager.
        target = scrollView.contentOffset();
        return;
    }
    const double first = contentOffsetForPageWithIndex(0);
    const double last = contentOffsetForPageWithIndex(static_cast<int>(m_pages.size()) - 1);
    if (target.x > x && x < first)
        target.x = first;
    else if (target.x <= x && x > last)
        target.x = last;
}

void DocumentPageContainer::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (isBouncingLeft() || isBouncingRight()) {
        // A fling past the first or the last page: the scroll view springs back to its edge, which
        // is that page. It is the current page from now on, or the dots would stay behind and the
        // next swipe would count from the page the fling left.
        const int edgePage = isBouncingLeft() ? 0 : static_cast<int>(m_pages.size()) - 1;
        if (edgePage >= 0 && edgePage != m_currentPageIndex)
            makePageCurrent(edgePage);
        return;
    }
    // The scroll view settles its release after telling of it: the page move starts on the next
    // turn, from where the finger left the pager.
    const double velocity = scrollView.panGestureRecognizer()->velocityInView(&scrollView).x;
    const std::weak_ptr<DocumentPageContainer> weak = shared_from_this();
    dispatch::doOnUi([weak, velocity] {
        if (const auto self = weak.lock())
            self->settleAfterDrag(velocity);
    });
}

void DocumentPageContainer::settleAfterDrag(double velocity) {
    auto& scrollView = *m_scrollView;
    // A fling moves one page from the current one. Toward no page (back before the first page or
    // on past the last, released between pages) it settles as a slow drag does: the page animation
    // would not run, and the pager would rest where the finger left it.
    if (velocity > kSwipeVelocity && m_currentPageIndex > 0) {
        onSwipeToLeftWithVelocity(velocity);
        return;
    }
    if (velocity < -kSwipeVelocity && m_currentPageIndex + 1 < static_cast<int>(m_pages.size())) {
        onSwipeToRightWithVelocity(velocity);
        return;
    }
    // The page that shows most; the first of equals; the first page when none shows.
    const auto size = scrollView.bounds().size;
    const double left = scrollView.contentOffset().x;
    int best = 0;
    double widest = 0;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const auto frame = m_pages[i]->frame();
        const double shown =
            std::min(left + size.width, frame.origin.x + frame.size.width) - std::max(left, frame.origin.x);
        if (shown > widest) {
            widest = shown;
            best = static_cast<int>(i);
        }
    }
    animatePageWithIndex(best, kSwipeVelocity);
}

void DocumentPageContainer::onSwipeToLeftWithVelocity(double velocity) {
    animatePageWithIndex(m_currentPageIndex - 1, velocity);
}

void DocumentPageContainer::onSwipeToRightWithVelocity(double velocity) {
    animatePageWithIndex(m_currentPageIndex + 1, velocity);
}

void DocumentPageContainer::animatePageWithIndex(int index, double velocity) {
    if (index < 0 || index >= static_cast<int>(m_pages.size()) || velocity == 0)
        return;
    const double target = contentOffsetForPageWithIndex(index);
    const double current = m_scrollView->contentOffset().x;
    const double duration = std::abs((std::abs(target) - std::abs(current)) / velocity);
    const std::weak_ptr<DocumentPageContainer> weak = shared_from_this();
    const std::weak_ptr<ui::ScrollView> weakScroll = m_scrollView;
    ui::View::animate(
        duration, 0, ui::AnimationOption::CurveEaseIn,
        [weakScroll, target] {
            if (const auto scroll = weakScroll.lock())
                scroll->setContentOffset({target, scroll->contentOffset().y}, false);
        },
        [weak, index](bool) {
            if (const auto self = weak.lock())
                self->makePageCurrent(index);
        });
}

void DocumentPageContainer::makePageCurrent(int index) {
    const int previous = std::exchange(m_currentPageIndex, index);
    if (const auto delegate = m_delegate.lock())
        delegate->documentPageContainerCurrentPageChanged(*this, index, previous);
}
