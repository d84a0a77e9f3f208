#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The one page of the old-format Russian driving licence; every value in the bold face.
class RuDrivingLicensePageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuDrivingLicensePageViewController> create(ImagePointer pageImage) {
        return ui::make<RuDrivingLicensePageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
