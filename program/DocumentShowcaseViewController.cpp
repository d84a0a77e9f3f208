/*
 * Shows a document's template pages side by side on one wide strip and turns between them by
 * sliding that strip. viewDidLoad builds the strip and calls reloadPages, which swaps in the
 * template's pages, picks the current one, lays them out and fills the navigation bar. Keys and
 * wheel reach showPage through the strip's onStep. The current index is the shared state: layout,
 * fading and the bar all read it, so it has to be set before they run.
 */
#include "DocumentShowcaseViewController.h"

#include "DocumentShowcaseView.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/ViewExtensions.h"
#include "model/documents/DDocument.h"
#include "templates/core/DocumentTemplateManager.h"
#include "templates/pages/DocumentPageViewController.h"

#include <algorithm>

std::shared_ptr<DocumentShowcaseViewController>
DocumentShowcaseViewController::create(std::shared_ptr<model::DDocument> document, std::size_t firstPage) {
    return ui::make<DocumentShowcaseViewController>(std::move(document), firstPage);
}

void DocumentShowcaseViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::hex(0xE9E4DA));
    m_strip = DocumentShowcaseView::create(view()->bounds());
    m_strip->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // The strip belongs to this controller, so a strong pointer in its handler would form a cycle
    // and keep both alive.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    m_strip->onStep = [weakSelf](int step) {
        const auto self = std::dynamic_pointer_cast<DocumentShowcaseViewController>(weakSelf.lock());
        if (!self || self->m_pages.empty())
            return;
        // Signed arithmetic lets a step of -1 on page 0 clamp to 0 instead of wrapping; showPage
        // then ignores the unchanged index.
        const auto last = static_cast<long>(self->m_pages.size()) - 1;
        const auto next = std::clamp(static_cast<long>(self->m_current) + step, 0L, last);
        self->showPage(static_cast<std::size_t>(next), true);
    };
    view()->addSubview(m_strip);
    reloadPages();
}

void DocumentShowcaseViewController::viewDidAppear(bool animated) {
    DorvellaViewController::viewDidAppear(animated);
    m_strip->becomeFirstResponder();
}

void DocumentShowcaseViewController::reloadPages() {
    // Without a strip the view has not loaded yet; viewDidLoad reloads the pages itself later.
    if (!m_strip)
        return;
    for (const auto& page : m_pages) {
        page->view()->removeFromSuperview();
        page->removeFromParentViewController();
    }
    m_pages.clear();
    const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*m_document);
    if (documentTemplate && documentTemplate->isUpToDate()) {
        m_emergingWidth = documentTemplate->pageEmergingWidth();
        for (auto page : {documentTemplate->page1ViewController(), documentTemplate->page2ViewController(),
                          documentTemplate->page3ViewController()}) {
            // The first missing page ends the list, so a third page without a second is not shown.
            if (!page)
                break;
            page->setDocument(m_document);
            page->setDelegate(std::dynamic_pointer_cast<DocumentShowcaseViewController>(shared_from_this()));
            addChildViewController(page);
            m_strip->addSubview(page->view());
            page->didMoveToParentViewController(this);
            page->fillWithDocument(m_document);
            m_pages.push_back(std::move(page));
        }
    }
    // A reload goes back to the requested first page, not the one last shown. Asking for page 5 of
    // three gives index 2; the empty case is tested first because size() - 1 would wrap.
    m_current = m_pages.empty() ? 0 : std::min(m_firstPage, m_pages.size() - 1);
    if (!m_pages.empty())
        m_pages[m_current]->pageDidAppear();
    layoutPages();
    updateNavigationItem();
}

void DocumentShowcaseViewController::viewWillLayoutSubviews() {
    DorvellaViewController::viewWillLayoutSubviews();
    layoutPages();
}

// Each page sits in a cell of the widest page's width, the current one centred; the next starts
// the emerging width before the screen's right edge.
void DocumentShowcaseViewController::layoutPages() {
    if (!m_strip)
        return;
    const double width = views::width(*view());
    const double height = views::height(*view());
    double pageWidth = 0;
    for (const auto& page : m_pages)
        pageWidth = std::max(pageWidth, views::width(*page->view()));
    const double margin = (width - pageWidth) / 2;
    // With a width of 1000, pages of 600 and an emerging width of 100, the margin is 200 and the
    // stride 700: the next page starts at 900, 100 before the right edge. The lower bound of one
    // page width keeps neighbours from overlapping.
    const double stride = std::max(pageWidth, width - m_emergingWidth - margin);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const auto& root = m_pages[i]->view();
        const double own = views::width(*root);
        root->setFrame(
            gfx::Rect(margin + stride * static_cast<double>(i) + (pageWidth - own) / 2, 0, own, height));
        root->setAlpha(i == m_current ? 1.0 : m_pages[i]->minNonVisibleStateAlpha());
        root->setNeedsLayout();
        root->layoutIfNeeded();
    }
    // Pages keep their places on the strip and the strip moves instead: in the example above, page
    // 1 at 900 lands on 200 once the strip sits at -700.
    m_strip->setFrame(gfx::Rect(-stride * static_cast<double>(m_current), 0,
                                width + stride * static_cast<double>(m_pages.size()), height));
}

void DocumentShowcaseViewController::showPage(std::size_t index, bool animated) {
    if (index >= m_pages.size() || index == m_current)
        return;
    // The old page is told before the index changes, as it is found through that index. The guard
    // above also covers an empty list.
    m_pages[m_current]->pageDidDisappear();
    m_current = index;
    m_pages[m_current]->pageDidAppear();
    const auto change = [this] { layoutPages(); };
    if (animated)
        ui::View::animate(0.3, change);
    else
        change();
    updateNavigationItem();
}

void DocumentShowcaseViewController::updateNavigationItem() {
    if (m_pages.empty()) {
        setTitle(m_document->name().value_or(""));
        return;
    }
    const auto& page = m_pages[m_current];
    setTitle(page->preferredNavigationTitle());
    auto items = page->preferredNavigationButtonItems();
    if (IsIpad())
        setLeftBarButtonItems(std::move(items), false);
    else
        setRightBarButtonItems(std::move(items), false);
}

void DocumentShowcaseViewController::documentPageDidTapEdit(templates::DocumentPageViewController& page) {
    // The template is looked up at each tap; when there is none, the tap does nothing.
    if (const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*m_document))
        documentTemplate->presentEditDocumentEditor(m_document, shared_from_this(),
                                                    page.scanGalleryDataSource());
}

void DocumentShowcaseViewController::documentPageRequestUpdateNavigationItem(
    templates::DocumentPageViewController& page) {
    // The bar describes the current page, so a request from a page out of view is dropped; its
    // items are read anew when showPage turns to it.
    if (page.pageVisible())
        updateNavigationItem();
}
