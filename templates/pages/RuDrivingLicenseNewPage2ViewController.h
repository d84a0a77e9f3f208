#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"
#include "templates/pages/RuDrivingLicenseNewPages.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {
class DRuDLNCategory;
}

namespace templates {

// The back of the new-format Russian driving licence: serial and number, notes, and the category
// table, one printed row per category type A to trolleybus with the issue and expiry dates and
// the category's notes. A category of a type the table has no row for (A1 and the later types,
// or an unknown code) is left out.
class RuDrivingLicenseNewPage2ViewController : public DocumentPageViewController {
public:
    using CategoryTable = pages::ru_driving_license_new::CategoryTable;

    static std::shared_ptr<RuDrivingLicenseNewPage2ViewController> create(ImagePointer pageImage) {
        return ui::make<RuDrivingLicenseNewPage2ViewController>(std::move(pageImage));
    }

    void viewDidLoad() override;
    // The base fill, then the previous table labels removed and the category table drawn.
    void fillWithDocument(const std::shared_ptr<model::DDocument>& document) override;
    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

    // The row of the category's type in the table; none for a type without a row.
    static const pages::TableRow* rowForCategory(const model::DRuDLNCategory& category,
                                                 const CategoryTable& table);

    // The table labels of the last fill.
    const Labels& tableLabels() const { return m_tableLabels; }

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
    void drawCategoryTable(const model::DDocument& document, const CategoryTable& table);
    LabelPointer addTableLabel(const std::string& text, double baseline, const CategoryTable& table);
    void addTableLabelWithText(const std::string& text, double centerX, double baseline,
                               const CategoryTable& table);
    void addTableLabelWithText(const std::string& text, double x, double width, double baseline,
                               const CategoryTable& table);

    Labels m_tableLabels;
};

} // namespace templates
