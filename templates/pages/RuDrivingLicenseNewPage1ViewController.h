#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"
#include "templates/pages/RuDrivingLicenseNewPageCategoriesView.h"

#include <memory>

namespace templates {

// The front of the new-format Russian driving licence: the holder in Cyrillic and Latin lines,
// dates, issuer, serial and number, the photograph, and the box of category marks, which stays
// for the life of the page while only its marks change.
class RuDrivingLicenseNewPage1ViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuDrivingLicenseNewPage1ViewController> create(ImagePointer pageImage) {
        return ui::make<RuDrivingLicenseNewPage1ViewController>(std::move(pageImage));
    }

    // The base loading, then the categories box on the page view.
    void viewDidLoad() override;
    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

    const std::shared_ptr<RuDrivingLicenseNewPageCategoriesView>& categoriesView() const {
        return m_categoriesView;
    }

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);

    std::shared_ptr<RuDrivingLicenseNewPageCategoriesView> m_categoriesView;
};

} // namespace templates
