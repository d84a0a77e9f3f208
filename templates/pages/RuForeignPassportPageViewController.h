#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The data page of the Russian passport for travel abroad: names in Cyrillic and Latin script,
// number and citizenship in red, dates, issuing authority and the photograph.
class RuForeignPassportPageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuForeignPassportPageViewController> create(ImagePointer pageImage) {
        return ui::make<RuForeignPassportPageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
