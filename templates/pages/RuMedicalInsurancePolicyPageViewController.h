#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The page of the old-form Russian medical insurance policy: insurer, holder, contract and period,
// the dates split into day, month name and year.
class RuMedicalInsurancePolicyPageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuMedicalInsurancePolicyPageViewController> create(ImagePointer pageImage) {
        return ui::make<RuMedicalInsurancePolicyPageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
