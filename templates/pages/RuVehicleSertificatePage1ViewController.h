#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// Page 1 of the Russian vehicle registration certificate: the vehicle, in capitals, and the
// certificate's serial and number in red.
class RuVehicleSertificatePage1ViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuVehicleSertificatePage1ViewController> create(ImagePointer pageImage) {
        return ui::make<RuVehicleSertificatePage1ViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
