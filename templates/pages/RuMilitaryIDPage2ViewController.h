#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// Page 2 of the Russian military ID: specialty, rank and its order, reserve, fitness and the
// commissariat. Scrolled aside it fades further than other pages.
class RuMilitaryIDPage2ViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuMilitaryIDPage2ViewController> create(ImagePointer pageImage) {
        return ui::make<RuMilitaryIDPage2ViewController>(std::move(pageImage));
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
