#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The page of the paper Russian medical insurance policy: number, holder, expiry and the
// letterhead number, which the page's drawer writes in pure red.
class RuMedicalInsurancePolicyPaperPageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuMedicalInsurancePolicyPaperPageViewController> create(ImagePointer pageImage) {
        return ui::make<RuMedicalInsurancePolicyPaperPageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
