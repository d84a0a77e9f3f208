#pragma once

#include "templates/pages/BankCardPages.h"
#include "templates/pages/DocumentPageViewController.h"

#include <string>

namespace templates {

// The bank card drawn as plastic: the front in the card's colour with overlay, chip, valid-thru
// mark and payment-system badge, the back below it. The parts come from the bank-card template's
// files whichever country's card made the page; the back's small print is in the page's language.
class BankCardPage1ViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<BankCardPage1ViewController> create(std::string language) {
        return ui::make<BankCardPage1ViewController>(std::move(language));
    }

    const std::string& language() const { return m_language; }

    void viewWillLayoutSubviews() override;
    // Hides the valid-thru mark, runs the base fill, then shows the card's colour and badge.
    void fillWithDocument(const std::shared_ptr<model::DDocument>& document) override;
    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

    const std::shared_ptr<ui::ImageView>& frontSideView() const { return m_frontSide; }
    const std::shared_ptr<ui::ImageView>& backSideView() const { return m_backSide; }
    const std::shared_ptr<ui::ImageView>& validThruView() const { return m_validThru; }
    const std::shared_ptr<ui::ImageView>& paymentSystemView() const { return m_paymentSystem; }

protected:
    explicit BankCardPage1ViewController(std::string language) : m_language(std::move(language)) {}

    void loadPageView() override;

private:
    void layoutCard();
    void fill(const model::DDocument& document, const pages::PageTable& front, const pages::PageTable& back,
              const pages::bank_card::Parts& parts);

    std::string m_language;
    std::shared_ptr<ui::ImageView> m_backSide;
    std::shared_ptr<ui::ImageView> m_frontSide;
    std::shared_ptr<ui::ImageView> m_frontOverlay;
    std::shared_ptr<ui::ImageView> m_chip;
    std::shared_ptr<ui::ImageView> m_validThru;
    std::shared_ptr<ui::ImageView> m_paymentSystem;
};

} // namespace templates
