#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The page of the Russian marriage certificate: both spouses, the marriage date, the act record,
// the place of registration, the date of issue and the serial and number in red.
class RuMarriageCertificatePageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuMarriageCertificatePageViewController> create(ImagePointer pageImage) {
        return ui::make<RuMarriageCertificatePageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
