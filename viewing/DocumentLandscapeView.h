#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "templates/core/DocumentAttributeFunctions.h"

#include <memory>
#include <vector>

class DocumentAttributeGroupDataSource;

// A document's text with titles beside values and copy by tap and long press: over the pages of
// a phone turned to landscape, or floating in the middle on the tablet. Filled again whenever it
// is put on screen.
class DocumentLandscapeView : public ui::View {
public:
    static std::shared_ptr<DocumentLandscapeView>
    initWithAttributeGroups(std::vector<templates::GroupPointer> groups);
    void init() override;

    void reloadWithAttributeGroups(std::vector<templates::GroupPointer> groups);
    void reloadWithDataSource(std::shared_ptr<DocumentAttributeGroupDataSource> dataSource);
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<DocumentAttributeGroupDataSource>& dataSource() const { return m_dataSource; }

    void willMoveToSuperview(ui::View* newSuperview) override;
    void layoutSubviews() override;

protected:
    explicit DocumentLandscapeView(std::vector<templates::GroupPointer> groups)
        : m_groups(std::move(groups)) {}

private:
    std::vector<templates::GroupPointer> m_groups;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<DocumentAttributeGroupDataSource> m_dataSource;
    // The width the rows were measured at: wrapped values grow or shrink with it.
    double m_measuredWidth{0};
};
