/*
 * Shows attribute groups in a table that fills the view. The data source is built early but
 * connected to the table only in reloadWithDataSource, which runs when the view enters a superview
 * or gets new groups. Each connection first undoes the previous one.
 */
#include "viewing/DocumentLandscapeView.h"

#include "viewing/DocumentAttributeGroupDataSource.h"

std::shared_ptr<DocumentLandscapeView>
DocumentLandscapeView::initWithAttributeGroups(std::vector<templates::GroupPointer> groups) {
    return ui::make<DocumentLandscapeView>(std::move(groups));
}

void DocumentLandscapeView::init() {
    View::init();
    setBackgroundColor(gfx::Color::rgb(0.667, 0.667, 0.667));
    m_tableView = ui::TableView::create();
    m_tableView->setBackgroundColor(gfx::Color::white());
    addSubview(m_tableView);
    m_dataSource = HorizontalAttributeGroupDataSource(m_groups);
}

void DocumentLandscapeView::layoutSubviews() {
    View::layoutSubviews();
    m_tableView->setFrame(bounds());
    // Turned while a screen covered the document, the text was measured at the narrow width.
    if (m_dataSource && bounds().width() != m_measuredWidth) {
        // Storing the width keeps later layout passes at the same width from reloading. It starts
        // at 0, so the first layout with a real width reloads.
        m_measuredWidth = bounds().width();
        m_tableView->reloadData();
    }
}

void DocumentLandscapeView::willMoveToSuperview(ui::View* newSuperview) {
    View::willMoveToSuperview(newSuperview);
    // Passes the current source back in, so it is detached and then attached again. Leaving a
    // superview gives null and skips this.
    if (newSuperview)
        reloadWithDataSource(m_dataSource);
}

void DocumentLandscapeView::reloadWithAttributeGroups(std::vector<templates::GroupPointer> groups) {
    m_groups = groups;
    reloadWithDataSource(HorizontalAttributeGroupDataSource(std::move(groups)));
}

void DocumentLandscapeView::reloadWithDataSource(
    std::shared_ptr<DocumentAttributeGroupDataSource> dataSource) {
    if (m_dataSource) {
        // Must come before the source is replaced, while the old one can still be reached.
        m_dataSource->detachLongPressTrackingFromTableView(*m_tableView);
        m_dataSource->resignCopyResponderAnimated(false);
    }
    m_dataSource = std::move(dataSource);
    if (!m_dataSource)
        return;
    m_tableView->setDataSource(m_dataSource);
    m_tableView->setTableDelegate(m_dataSource);
    m_dataSource->handleTableViewLongPress(m_tableView);
    m_tableView->reloadData();
}
