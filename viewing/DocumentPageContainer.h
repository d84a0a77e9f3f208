#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>
#include <vector>

class DocumentPageContainer;

class DocumentPageContainerDelegate {
public:
    virtual ~DocumentPageContainerDelegate() = default;
    virtual void documentPageContainerCurrentPageChanged(DocumentPageContainer& container, int pageIndex,
                                                         int previousPageIndex) = 0;
    // The alpha of a page `offset` points into view (at most `maxOffset`).
    virtual double documentPageContainerPageAlpha(DocumentPageContainer& container, int pageIndex,
                                                  double offset, double maxOffset) = 0;
};

// Where the pages of one document lie side by side in a pager of width W: the first page (the
// scans page) takes a whole screen width, the page after it is centred in the second one, and each
// later page starts half a free margin after the one before, pulled left by the emerging width e
// so that it peeks in at the right edge. Without the full-width first page the pages are placed as
// if it were there, one screen width to the left.
struct DocumentPageGeometry {
    double width{0};
    double emergingWidth{0};
    // The widths of the pages, in order.
    std::vector<double> pageWidths;
    bool fullWidthFirstPage{true};
    // Pages from index 2 of the full layout pulled in by e (false: pushed out, before they emerge).
    bool emerging{true};

    double xForPage(int index) const;
    double contentOffsetForPage(int index) const;
    double contentWidth() const;
    // The width page `index` is given: a full screen for the scans page, else its own.
    double pageWidth(int index) const;

private:
    // The widths as if the full-width first page were there.
    std::vector<double> fullWidths() const;
    double fullX(const std::vector<double>& widths, int index) const;
    int shift() const { return fullWidthFirstPage ? 0 : 1; }
};

// Drives the pager's scroll view: places the pages, snaps to a page after a drag, follows a swipe
// faster than 1000 points per second to the neighbouring page, dims the pages by how much of them
// shows and reports the page that becomes current.
class DocumentPageContainer : public ui::ScrollViewDelegate,
                              public std::enable_shared_from_this<DocumentPageContainer> {
public:
    static constexpr double kSwipeVelocity = 1000; // points per second
    static constexpr double kPhoneMaxDimmingOffset = 80;
    static constexpr double kPadMaxDimmingOffset = 160;

    static std::shared_ptr<DocumentPageContainer> create(std::shared_ptr<ui::ScrollView> scrollView,
                                                         int initialPageIndex, bool fullWidthFirstPage);

    void setPages(std::vector<std::shared_ptr<ui::View>> pages, double emergingWidth);
    const std::vector<std::shared_ptr<ui::View>>& pages() const { return m_pages; }
    void layoutContainer();
    DocumentPageGeometry geometry() const;
    double contentWidth() const { return geometry().contentWidth(); }
    double contentOffsetForPageWithIndex(int index) const { return geometry().contentOffsetForPage(index); }
    double xForPageWithIndex(int index) const { return geometry().xForPage(index); }
    void setPage2Emerging(bool emerging);
    void setNotCurrentPagesHidden(bool hidden);
    void updatePagesAlphaWithContentOffsetX(double x);
    void onSwipeToLeftWithVelocity(double velocity);
    void onSwipeToRightWithVelocity(double velocity);
    void animatePageWithIndex(int index, double velocity);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    int currentPageIndex() const { return m_currentPageIndex; }
    void setDelegate(std::weak_ptr<DocumentPageContainerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point velocity,
                                   gfx::Point& targetContentOffset) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    DocumentPageContainer(std::shared_ptr<ui::ScrollView> scrollView, int initialPageIndex,
                          bool fullWidthFirstPage)
        : m_scrollView(std::move(scrollView)), m_currentPageIndex(initialPageIndex),
          m_fullWidthFirstPage(fullWidthFirstPage) {}

private:
    bool isBouncingLeft() const;
    bool isBouncingRight() const;
    double maxDimmingOffset() const;
    // After a drag: a swipe faster than the threshold moves one page, else the widest page wins.
    void settleAfterDrag(double velocity);
    // Sets the current page and tells the delegate (also when it was current already).
    void makePageCurrent(int index);

    std::shared_ptr<ui::ScrollView> m_scrollView;
    int m_currentPageIndex{0};
    bool m_fullWidthFirstPage{true};
    std::vector<std::shared_ptr<ui::View>> m_pages;
    double m_emergingWidth{0};
    bool m_emerging{true};
    std::weak_ptr<DocumentPageContainerDelegate> m_delegate;
};
