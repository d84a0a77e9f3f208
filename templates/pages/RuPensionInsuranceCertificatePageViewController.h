#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The page of the Russian pension insurance certificate: the number in four boxes (the mask's
// hyphens and space are printed on the form), the holder and the dates split into their parts.
class RuPensionInsuranceCertificatePageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuPensionInsuranceCertificatePageViewController> create(ImagePointer pageImage) {
        return ui::make<RuPensionInsuranceCertificatePageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
