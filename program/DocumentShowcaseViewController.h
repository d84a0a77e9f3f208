#pragma once

#include "foundation/ui/DorvellaViewController.h"
#include "templates/pages/DocumentPageViewControllerDelegate.h"

#include <memory>
#include <vector>

class DocumentShowcaseView;
namespace model {
class DDocument;
}
namespace templates {
class DocumentPageViewController;
class DocumentTemplate;
} // namespace templates

// The demo's document screen until the document viewer is built: the template's drawn pages side
// by side, the next one showing at the edge by the template's emerging width, the pages aside
// faded; arrows and the wheel turn pages; the bar shows the page's title and edit button.
class DocumentShowcaseViewController : public DorvellaViewController,
                                       public templates::DocumentPageViewControllerDelegate {
public:
    // Opens on page `firstPage` (from 0), or on the last when the template has fewer.
    static std::shared_ptr<DocumentShowcaseViewController> create(std::shared_ptr<model::DDocument> document,
                                                                  std::size_t firstPage = 0);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Shows the pages of the document's template (after an install, say).
    void reloadPages();
    void showPage(std::size_t index, bool animated);
    std::size_t currentPage() const { return m_current; }
    const std::vector<std::shared_ptr<templates::DocumentPageViewController>>& pages() const {
        return m_pages;
    }

    void documentPageDidTapEdit(templates::DocumentPageViewController& page) override;
    void documentPageRequestUpdateNavigationItem(templates::DocumentPageViewController& page) override;

protected:
    DocumentShowcaseViewController(std::shared_ptr<model::DDocument> document, std::size_t firstPage)
        : m_document(std::move(document)), m_firstPage(firstPage) {}

private:
    void layoutPages();
    void updateNavigationItem();

    std::shared_ptr<model::DDocument> m_document;
    std::size_t m_firstPage{0};
    std::shared_ptr<DocumentShowcaseView> m_strip;
    std::vector<std::shared_ptr<templates::DocumentPageViewController>> m_pages;
    double m_emergingWidth{0};
    std::size_t m_current{0};
};
