#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/RuPassportPages.h"

namespace templates {

// The Russian passport's residence-registration page: its title, titled lines and rules are drawn
// once over the plain page picture; the registration values fill the lines.
class RuPassportPage2ViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuPassportPage2ViewController> create(ImagePointer pageImage) {
        return ui::make<RuPassportPage2ViewController>(std::move(pageImage));
    }

    void viewDidLoad() override;
    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void drawForm(const pages::PageTable& table);
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
