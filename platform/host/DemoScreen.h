#pragma once

#include "platform/gfx/Image.h"
#include "platform/host/Host.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace host {

// The screen the window shows until the application's own screens take its place: document
// cards in Russian and Ukrainian in the faces the screens use, a picture, a bank card, and a
// field that shows what is typed. It is laid out for the width it is given (phone or tablet).
class DemoScreen : public ui::View {
public:
    static std::shared_ptr<DemoScreen> create(const gfx::Rect& frame) { return ui::make<DemoScreen>(frame); }
    void init() override;

    // Wires the screen to a host: it becomes the window's first responder for typed text,
    // Backspace and Return, and follows the life cycle.
    void attach(Host& host);

    bool canBecomeFirstResponder() const override { return true; }
    bool isTextInputResponder() const override { return true; }
    // The screen is its own field: no keyboard band over the cards.
    bool showsInputBand() const override { return false; }
    bool insertText(const std::string& text) override;
    bool keyDown(const KeyPress& press) override;
    void deleteBackward();
    const std::string& typedText() const { return m_typed; }
    void setInBackground(bool inBackground);
    // The card shows its whole number or only the last four digits; a tap on it switches.
    bool isCardNumberShown() const { return m_cardNumberShown; }
    void setCardNumberShown(bool shown);

    void layoutSubviews() override;

    // The portrait of the passport card, drawn (not read from a file).
    static std::shared_ptr<const gfx::Image> portrait(double scale);
    static std::shared_ptr<const gfx::Image> cardBackground(gfx::Size size, double scale);

protected:
    explicit DemoScreen(const gfx::Rect& frame);

private:
    std::shared_ptr<ui::Label> label(const std::string& text, const char* face, double size,
                                     const gfx::Color& colour);
    void updateTypedLabel();

    std::shared_ptr<ui::View> m_bar;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::View> m_hairline;

    std::shared_ptr<ui::View> m_passport;
    std::shared_ptr<ui::ImageView> m_photo;
    std::shared_ptr<ui::Label> m_passportKind, m_passportSurname, m_passportName, m_passportNumber,
        m_passportIssuer;

    std::shared_ptr<ui::View> m_licence;
    std::shared_ptr<ui::Label> m_licenceKind, m_licenceName, m_licenceCategories, m_licenceValid,
        m_licenceNote;

    std::shared_ptr<ui::ImageView> m_card;
    std::shared_ptr<ui::Label> m_cardBank, m_cardNumber, m_cardHolder, m_cardExpiry;

    std::shared_ptr<ui::Label> m_fieldTitle;
    std::shared_ptr<ui::View> m_field;
    std::shared_ptr<ui::Label> m_typedLabel;
    std::shared_ptr<ui::Label> m_status;

    std::string m_typed;
    bool m_cardNumberShown{false};
};

} // namespace host
