#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/RuPassportPages.h"

namespace templates {

// The Russian passport's personal-data spread: serial, number, issuer, dates, the holder's names
// and the photo with the stripe over its corner.
class RuPassportPage1ViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuPassportPage1ViewController> create(ImagePointer pageImage) {
        return ui::make<RuPassportPage1ViewController>(std::move(pageImage));
    }

    void fillWithDocument(const std::shared_ptr<model::DDocument>& document) override;
    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;
    // The photo in a view of its own with the stripe over its corner; a photo without a picture
    // shows neither. The stripe comes and goes with its photo.
    void setImage(const std::shared_ptr<const model::DImage>& image, const gfx::Rect& frame) override;

    const std::shared_ptr<ui::ImageView>& photoView() const { return m_photoView; }
    const std::shared_ptr<ui::ImageView>& stripeView() const { return m_stripeView; }

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
    void removePhoto();

    std::shared_ptr<ui::ImageView> m_photoView;
    std::shared_ptr<ui::ImageView> m_stripeView;
};

} // namespace templates
