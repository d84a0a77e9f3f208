#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The page of the Russian vehicle insurance policy; the insurance period is written one digit per
// printed box.
class RuVehicleInsurancePolicyPageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuVehicleInsurancePolicyPageViewController> create(ImagePointer pageImage) {
        return ui::make<RuVehicleInsurancePolicyPageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
