#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>

namespace ui {
class ImageView;
}

namespace templates {

// The page of the card form of the Russian medical insurance policy: the card's front and back,
// stacked with a gap, each value drawn onto the side it belongs to. The side pictures hold twice
// their point size; a missing side is a 0-by-0 view and whatever belongs to it is not seen.
class RuMedicalInsurancePolicyCardPageViewController : public DocumentPageViewController {
public:
    static constexpr double kBackGapIphone = 5;
    static constexpr double kBackGapIpad = 25;

    // The page picture is not drawn: the sides make the page.
    static std::shared_ptr<RuMedicalInsurancePolicyCardPageViewController>
    create(ImagePointer pageImage, ImagePointer frontSideImage, ImagePointer backSideImage) {
        return ui::make<RuMedicalInsurancePolicyCardPageViewController>(
            std::move(pageImage), std::move(frontSideImage), std::move(backSideImage));
    }

    // Front at the top, the back a gap below it; the page as tall as both; then the base placement.
    void viewWillLayoutSubviews() override;
    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

    const std::shared_ptr<ui::ImageView>& frontSideView() const { return m_frontSideView; }
    const std::shared_ptr<ui::ImageView>& backSideView() const { return m_backSideView; }

protected:
    RuMedicalInsurancePolicyCardPageViewController(ImagePointer pageImage, ImagePointer frontSideImage,
                                                   ImagePointer backSideImage)
        : DocumentPageViewController(std::move(pageImage)), m_frontSideImage(std::move(frontSideImage)),
          m_backSideImage(std::move(backSideImage)) {}

    // A plain view holding both sides, as wide as the front.
    void loadPageView() override;

private:
    void fill(const model::DDocument& document, const pages::PageTable& front, const pages::PageTable& back);
    void layoutSides(double gap);

    ImagePointer m_frontSideImage;
    ImagePointer m_backSideImage;
    std::shared_ptr<ui::ImageView> m_frontSideView;
    std::shared_ptr<ui::ImageView> m_backSideView;
};

} // namespace templates
