#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// Page 2 of the Russian vehicle registration certificate: type, category, engine, colour, the
// vehicle passport and the notes, and again the certificate's serial and number in red.
class RuVehicleSertificatePage2ViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuVehicleSertificatePage2ViewController> create(ImagePointer pageImage) {
        return ui::make<RuVehicleSertificatePage2ViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
