#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The page of the Russian birth certificate: the child, the act record, both parents, the place
// of registration, the date of issue and the serial and number in red.
class RuBirthSertificatePageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuBirthSertificatePageViewController> create(ImagePointer pageImage) {
        return ui::make<RuBirthSertificatePageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
