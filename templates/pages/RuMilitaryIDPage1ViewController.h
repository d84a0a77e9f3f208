#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// Page 1 of the Russian military ID: serial and number, the holder, the issuing office, the date
// of issue in three parts and the photograph. Scrolled aside it fades further than other pages.
class RuMilitaryIDPage1ViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuMilitaryIDPage1ViewController> create(ImagePointer pageImage) {
        return ui::make<RuMilitaryIDPage1ViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;
    double minNonVisibleStateAlpha() const override { return 0.3; }

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
