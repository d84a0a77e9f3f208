/*
 * Shows a document's attributes in a scrolling table on a page picture, with a mask image at its
 * top and bottom edges. loadPageView builds the views with a fixed width, viewWillLayoutSubviews
 * gives them their height, and fillWithDocument turns the groups from the attribute block into a
 * new data source for the table. The block has to be set before the fill, or the table keeps what
 * it had.
 */
#include "viewing/DocumentTextPageViewController.h"

#include "foundation/core/ImageHelpers.h"
#include "foundation/core/LocalizedStrings.h"
#include "platform/gfx/NamedImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "templates/core/DocumentAttributeGroup.h"
#include "viewing/DocumentAttributeGroupDataSource.h"

#include <algorithm>

namespace {
constexpr double kMaskHeight = 50;
} // namespace

double DocumentTextPageViewController::topOffset() const {
    if (!IsIpad())
        return 6;
    return ui::isLandscape(interfaceOrientation()) ? 17 : 51;
}

double DocumentTextPageViewController::bottomOffset() const {
    if (!IsIpad())
        return 11;
    return ui::isLandscape(interfaceOrientation()) ? 50 : 150;
}

void DocumentTextPageViewController::loadPageView() {
    const double width = IsIpad() ? 441 : 288;
    auto page = ui::ImageView::create(images::stretchableImageNamed("documentTextPageBackground"));
    // The height stays 0 until layout, when the room left by the root view is known.
    page->setFrame({0, 0, width, 0});
    page->setUserInteractionEnabled(true);
    m_tableView = ui::TableView::create();
    m_tableView->setBackgroundColor(gfx::Color::clear());
    m_tableView->setAllowsSelection(false);
    m_tableView->setSeparatorInset({0, 8, 0, 8});
    m_tableView->setSeparatorColor(gfx::Color::rgb(208 / 255.0, 219 / 255.0, 224 / 255.0));
    m_tableView->setContentInset({6, 0, 13, 0});
    page->addSubview(m_tableView);
    // Both masks are added after the table so that they lie over its rows.
    m_topMaskImageView = ui::ImageView::create(gfx::imageNamed("documentTextPageTopMask"));
    m_topMaskImageView->setFrame({0, 0, width, kMaskHeight});
    page->addSubview(m_topMaskImageView);
    m_bottomMaskImageView = ui::ImageView::create(gfx::imageNamed("documentTextPageBottomMask"));
    m_bottomMaskImageView->setFrame({0, 0, width, kMaskHeight});
    page->addSubview(m_bottomMaskImageView);
    setPageView(std::move(page));
}

void DocumentTextPageViewController::viewWillLayoutSubviews() {
    templates::DocumentPageViewController::viewWillLayoutSubviews();
    const auto& page = pageView();
    const auto root = viewIfLoaded();
    // Layout can come before the page is built; the masks and the table do not exist then either.
    if (!page || !root)
        return;
    const double width = page->frame().size.width;
    const auto insets = pageContentInsetsMin();
    // Takes the insets and the fixed and per-device margins off the root's height, and stops at 0
    // when they need more than there is.
    const double height = std::max(0.0, root->bounds().size.height - insets.top - insets.bottom - kTopOffset -
                                            topOffset() - bottomOffset());
    page->setFrame({page->frame().origin.x, topOffset() + kTopOffset, width, height});
    // The mask's lower edge meets the page's: on a page 400 high it starts at 350. The table keeps
    // 12 free above and below and 3 at each side, so a 288 wide page holds a 282 wide table.
    m_bottomMaskImageView->setFrame({0, height - kMaskHeight, width, kMaskHeight});
    m_tableView->setFrame({3, 12, width - 6, std::max(0.0, height - 24)});
}

void DocumentTextPageViewController::viewWillAppear(bool animated) {
    templates::DocumentPageViewController::viewWillAppear(animated);
    // Done at the first appearance alone, so coming back to the page keeps the reader's place.
    if (m_scrolledToTop)
        return;
    m_scrolledToTop = true;
    // The table has a top inset of 6, so its resting offset is -6; an offset of 0 would hide that
    // gap.
    m_tableView->setContentOffset({0, -m_tableView->contentInset().top});
}

void DocumentTextPageViewController::fillWithDocument(const std::shared_ptr<model::DDocument>& document) {
    templates::DocumentPageViewController::fillWithDocument(document);
    if (!m_attributeGroups || !document)
        return;
    std::vector<templates::GroupPointer> split;
    for (const auto& group : m_attributeGroups(*document)) {
        if (!group)
            continue;
        // One group may split into several, each entered in order; parts that are not attribute
        // groups are left out.
        for (const auto& item : group->splitItem())
            if (auto splitGroup = std::dynamic_pointer_cast<templates::DocumentAttributeGroup>(item))
                split.push_back(std::move(splitGroup));
    }
    m_dataSource = VerticalAttributeGroupDataSource(std::move(split));
    // The new object takes both roles before the reload, so the table does not ask the former one
    // for rows.
    m_tableView->setDataSource(m_dataSource);
    m_tableView->setTableDelegate(m_dataSource);
    m_tableView->reloadData();
}
