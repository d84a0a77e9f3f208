#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace templates {

// The page of the Russian taxpayer-number certificate. The issuing authority is a free text of
// any length, drawn as one multi-line label whose last line stands on the slot's baseline: at
// every layout the label takes the height of its text and is moved so that it grows upward, as
// far as the INN's digits; a text with more lines than that room holds is cut after a whole word
// and ends with an ellipsis.
class RuInnPageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuInnPageViewController> create(ImagePointer pageImage) {
        return ui::make<RuInnPageViewController>(std::move(pageImage));
    }

    // The base fill, then a layout pass is asked for so the new label is anchored.
    void fillWithDocument(const std::shared_ptr<model::DDocument>& document) override;
    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;
    // The base placement, then the issuing authority anchored at its last baseline.
    void viewWillLayoutSubviews() override;

    // The issuing-authority label of the last fill; none before the first.
    const LabelPointer& deliveredByLabel() const { return m_deliveredByLabel; }

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
    // Fits the label's height to its text and puts its last baseline on the slot's.
    void anchorDeliveredByLabel();

    LabelPointer m_deliveredByLabel;
    // The baseline of the label's last line.
    double m_deliveredByBaseline{0};
};

} // namespace templates
