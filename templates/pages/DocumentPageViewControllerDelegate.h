#pragma once

namespace templates {

class DocumentPageViewController;

// What a drawn page asks of the container that hosts it (the document viewer).
class DocumentPageViewControllerDelegate {
public:
    virtual ~DocumentPageViewControllerDelegate() = default;

    // Open the document's editor from this page.
    virtual void documentPageDidTapEdit(DocumentPageViewController& page) = 0;
    // Refresh the bar's title and buttons from this page; the container does so only while the
    // page is the visible one.
    virtual void documentPageRequestUpdateNavigationItem(DocumentPageViewController& page) = 0;
};

} // namespace templates
