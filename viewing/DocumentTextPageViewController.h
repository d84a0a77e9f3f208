#pragma once

#include "templates/pages/DocumentPageScreens.h"
#include "templates/pages/DocumentPageViewController.h"

#include <memory>

class DocumentAttributeGroupDataSource;
namespace ui {
class ImageView;
class TableView;
} // namespace ui

// A document shown as text on a paper-like page: a scrolling list of titles above values, for a
// document whose template is missing or old, for notes and as a bank card's second page. It
// offers no copying.
class DocumentTextPageViewController : public templates::DocumentPageViewController {
public:
    using AttributeGroupsBlock = templates::DocumentPageScreens::AttributeGroupsBlock;

    static std::shared_ptr<DocumentTextPageViewController> create() {
        return ui::make<DocumentTextPageViewController>();
    }

    const AttributeGroupsBlock& attributeGroups() const { return m_attributeGroups; }
    void setAttributeGroups(AttributeGroupsBlock block) { m_attributeGroups = std::move(block); }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<DocumentAttributeGroupDataSource>& dataSource() const { return m_dataSource; }

    double topOffset() const;
    double bottomOffset() const;

    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void fillWithDocument(const std::shared_ptr<model::DDocument>& document) override;

protected:
    DocumentTextPageViewController() = default;
    void loadPageView() override;

private:
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::ImageView> m_topMaskImageView;
    std::shared_ptr<ui::ImageView> m_bottomMaskImageView;
    std::shared_ptr<DocumentAttributeGroupDataSource> m_dataSource;
    AttributeGroupsBlock m_attributeGroups;
    bool m_scrolledToTop{false};
};
