/*
 * Builds a sample view tree once in init and positions it in layoutSubviews, so the views have no
 * frames until the first layout pass. Typed text and the card number's visibility are the state
 * kept here; the methods that change them also write the matching label. Those methods use labels
 * that init creates, so init has to run before them and before attach. The portrait and the card
 * background are painted in code, the first once and the second on each layout, because its size
 * follows the width.
 */
#include "platform/host/DemoScreen.h"

#include "platform/gfx/Context.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace host {
namespace {

using gfx::Color;
using gfx::Rect;

const Color kBackground = Color::hex(0xEFEFF4);
const Color kInk = Color::hex(0x1C1C1E);
const Color kMuted = Color::hex(0x8E8E93);
const Color kAccent = Color::hex(0x1F5FBF);
const Color kHairline = Color::hex(0xC8C7CC);

// The least space at each side of the content. A 320-point screen gives a column of 320 - 24 = 296
// at x = 12; at 768 points the 520 limit applies and the column starts at x = 124.
constexpr double kMargin = 12;
constexpr double kMaximumContentWidth = 520;
constexpr const char* kCardNumber = "4276 1234 5678 9012";
// Must keep the grouping and the last four digits of kCardNumber: setCardNumberShown swaps the two
// whole strings and derives neither from the other.
constexpr const char* kMaskedCardNumber = "•••• •••• •••• 9012";

std::shared_ptr<ui::View> cardView() {
    auto view = ui::View::create();
    view->setBackgroundColor(Color::white());
    view->setCornerRadius(10);
    view->setBorderWidth(0.5);
    view->setBorderColor(kHairline);
    return view;
}

} // namespace

DemoScreen::DemoScreen(const Rect& frame) : View(frame) {}

std::shared_ptr<ui::Label> DemoScreen::label(const std::string& text, const char* face, double size,
                                             const Color& colour) {
    auto l = ui::Label::create();
    l->setText(text);
    l->setFont(gfx::Font(face, size));
    l->setTextColor(colour);
    return l;
}

void DemoScreen::init() {
    View::init();
    setBackgroundColor(kBackground);
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    m_bar = ui::View::create();
    m_bar->setBackgroundColor(Color::white(0.98));
    m_title = label("Дорвелла", "HelveticaNeue-Medium", 17, kInk);
    m_title->setTextAlignment(gfx::TextAlignment::Center);
    m_hairline = ui::View::create();
    m_hairline->setBackgroundColor(kHairline);
    m_bar->addSubview(m_title);
    m_bar->addSubview(m_hairline);
    addSubview(m_bar);

    m_passport = cardView();
    m_photo = ui::ImageView::create(portrait(2));
    // The drawing is 80 by 104 points and the view 74 by 96. Filling scales by 0.925, which makes
    // the picture 96.2 points high, so clipping removes only a sliver.
    m_photo->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_photo->setClipsToBounds(true);
    m_photo->setCornerRadius(6);
    m_passportKind = label("ПАСПОРТ ГРАЖДАНИНА РФ", "HelveticaNeue-Bold", 11, kMuted);
    m_passportSurname = label("Иванова", "HelveticaNeue-Medium", 17, kInk);
    m_passportName = label("Анна Сергеевна", "HelveticaNeue-Light", 15, kInk);
    m_passportNumber = label("Серия 45 10 № 123456", "HelveticaNeue-Light", 15, kInk);
    m_passportIssuer = label("Выдан: Отделением УФМС России по г. Москве по району Хамовники, 12.05.2011",
                             "HelveticaNeue-Italic", 11, kMuted);
    m_passportIssuer->setNumberOfLines(2);
    m_passport->addSubview(m_photo);
    for (const auto& l :
         {m_passportKind, m_passportSurname, m_passportName, m_passportNumber, m_passportIssuer})
        m_passport->addSubview(l);
    addSubview(m_passport);

    m_licence = cardView();
    m_licenceKind = label("ПОСВІДЧЕННЯ ВОДІЯ", "HelveticaNeue-Bold", 11, kMuted);
    m_licenceName = label("Шевченко Тарас Григорович", "TimesNewRomanPSMT", 18, kInk);
    m_licenceCategories = label("Категорії: A, B, C1 · «Україна»", "ArialMT", 14, kInk);
    m_licenceValid = label("Дійсне до 12.03.2031", "ArialMT", 14, kAccent);
    m_licenceNote = label("Видане ТСЦ МВС № 8041, Київ", "Arial-ItalicMT", 12, kMuted);
    for (const auto& l : {m_licenceKind, m_licenceName, m_licenceCategories, m_licenceValid, m_licenceNote})
        m_licence->addSubview(l);
    addSubview(m_licence);

    // Created without a picture: layoutSubviews supplies the background once the card's size is
    // known.
    m_card = ui::ImageView::create();
    m_card->setCornerRadius(12);
    m_card->setClipsToBounds(true);
    m_card->setUserInteractionEnabled(true);
    m_cardBank = label("ДОРВЕЛЛА БАНК", "HelveticaNeue-Bold", 13, Color::white(1, 0.9));
    m_cardNumber = label(kMaskedCardNumber, "OCR A Extended", 19, Color::white());
    m_cardHolder = label("ANNA IVANOVA", "OCR A Extended", 13, Color::white(1, 0.9));
    m_cardExpiry = label("12/27", "OCR A Extended", 13, Color::white(1, 0.9));
    m_cardExpiry->setTextAlignment(gfx::TextAlignment::Right);
    for (const auto& l : {m_cardBank, m_cardNumber, m_cardHolder, m_cardExpiry})
        m_card->addSubview(l);
    // shared_from_this needs a shared_ptr that already owns the screen, which is why this is done
    // in init and not in the constructor. The screen holds the card and the card's recognizer
    // holds the closure, so a strong pointer here would close a cycle and keep the screen alive.
    std::weak_ptr<DemoScreen> weak = std::static_pointer_cast<DemoScreen>(shared_from_this());
    m_card->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->setCardNumberShown(!self->isCardNumberShown());
    }));
    addSubview(m_card);

    m_fieldTitle = label("Введите текст · Введіть текст", "HelveticaNeue", 13, kMuted);
    m_field = cardView();
    m_typedLabel = label("", "HelveticaNeue", 16, kInk);
    m_typedLabel->setNumberOfLines(3);
    // Text beyond three lines is cut at its beginning, so the characters typed last stay in view.
    m_typedLabel->setLineBreakMode(gfx::LineBreakMode::TruncateHead);
    m_field->addSubview(m_typedLabel);
    addSubview(m_fieldTitle);
    addSubview(m_field);

    m_status = label("", "HelveticaNeue-Light", 12, kMuted);
    m_status->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(m_status);

    // Both labels were created with empty text; these calls give them the placeholder and the
    // active status, and so must follow their creation.
    updateTypedLabel();
    setInBackground(false);
}

void DemoScreen::attach(Host& host) {
    std::weak_ptr<DemoScreen> weak = std::static_pointer_cast<DemoScreen>(shared_from_this());
    becomeFirstResponder();
    // onLifecycle is a single slot, so this replaces a handler set earlier. The weak pointer lets
    // the host outlive the screen: events after that are dropped.
    host.onLifecycle = [weak](LifecycleEvent event) {
        auto self = weak.lock();
        if (!self)
            return;
        // The other events leave the status as it is. On a return the host sends
        // WillEnterForeground and then DidBecomeActive, and the text changes at the second.
        if (event == LifecycleEvent::DidEnterBackground)
            self->setInBackground(true);
        else if (event == LifecycleEvent::DidBecomeActive)
            self->setInBackground(false);
    };
}

bool DemoScreen::insertText(const std::string& text) {
    // There is no caret: text is added at the end, where deleteBackward also removes it.
    m_typed += text;
    updateTypedLabel();
    return true;
}

bool DemoScreen::keyDown(const KeyPress& press) {
    if (press.key == Key::Backspace)
        deleteBackward();
    else if (press.key == Key::Return)
        insertText("\n");
    else
        return View::keyDown(press);
    return true;
}

// Works on UTF-8 bytes. For "Ж", stored as D0 96, the loop drops 96 because 96 & C0 is 80, then
// the last step drops D0. A letter followed by a combining accent takes two calls. With nothing
// typed, only the label is refreshed.
void DemoScreen::deleteBackward() {
    // One character: its continuation bytes, then its lead byte.
    while (!m_typed.empty() && (static_cast<unsigned char>(m_typed.back()) & 0xC0) == 0x80)
        m_typed.pop_back();
    // Tested again because the loop may have emptied a string made of continuation bytes alone,
    // and pop_back on an empty string is undefined.
    if (!m_typed.empty())
        m_typed.pop_back();
    updateTypedLabel();
}

// One label serves as placeholder and as text, so each branch sets the colour along with the
// words; otherwise the pale grey would stay on typed text.
void DemoScreen::updateTypedLabel() {
    if (m_typed.empty()) {
        m_typedLabel->setText("Начните печатать…");
        m_typedLabel->setTextColor(Color::hex(0xB8B8BD));
    } else {
        m_typedLabel->setText(m_typed);
        m_typedLabel->setTextColor(kInk);
    }
}

// Changes the wording alone; the host keeps the actual background state.
void DemoScreen::setInBackground(bool inBackground) {
    m_status->setText(inBackground ? "В фоне · F2 — вернуться" : "Активно · F2 — в фон");
}

void DemoScreen::setCardNumberShown(bool shown) {
    // The tap handler reads this flag to choose the next state. It starts false, in step with the
    // masked number init puts in the label.
    m_cardNumberShown = shown;
    m_cardNumber->setText(shown ? kCardNumber : kMaskedCardNumber);
}

// y runs down the screen, and each block moves it on by its own height plus the gap, so a changed
// block height must be changed in its advance too. Frames inside a card are relative to that card.
void DemoScreen::layoutSubviews() {
    const Rect b = bounds();
    m_bar->setFrame(Rect(0, 0, b.width(), 64));
    m_title->setFrame(Rect(0, 20, b.width(), 44));
    m_hairline->setFrame(Rect(0, 63.5, b.width(), 0.5));

    const double width = std::min(b.width() - 2 * kMargin, kMaximumContentWidth);
    const double x = (b.width() - width) / 2;
    const double gap = 8;
    double y = 64 + gap;

    // Passport: the portrait on the left, the text beside it.
    m_passport->setFrame(Rect(x, y, width, 116));
    m_photo->setFrame(Rect(10, 10, 74, 96));
    const double textX = 96, textWidth = width - textX - 10;
    m_passportKind->setFrame(Rect(textX, 10, textWidth, 14));
    m_passportSurname->setFrame(Rect(textX, 25, textWidth, 22));
    m_passportName->setFrame(Rect(textX, 46, textWidth, 19));
    m_passportNumber->setFrame(Rect(textX, 65, textWidth, 19));
    // The height is measured because the text may need one line or two at this width. From 84
    // down, the 116-point card has 32 points left.
    m_passportIssuer->setFrame(
        Rect(textX, 84, textWidth, m_passportIssuer->sizeThatFits({textWidth, 0}).height));
    y += 116 + gap;

    m_licence->setFrame(Rect(x, y, width, 100));
    m_licenceKind->setFrame(Rect(12, 8, width - 24, 14));
    m_licenceName->setFrame(Rect(12, 23, width - 24, 23));
    m_licenceCategories->setFrame(Rect(12, 46, width - 24, 18));
    m_licenceValid->setFrame(Rect(12, 63, width - 24, 18));
    m_licenceNote->setFrame(Rect(12, 81, width - 24, 14));
    y += 100 + gap;

    // The card keeps the proportions of a bank card.
    const double cardWidth = std::min(width, b.width() > 500 ? 320.0 : 232.0);
    // 232 / 1.586 is 146.3, rounded to 146. Whole points keep the background's pixel size exact at
    // scale 2: 464 by 292.
    const double cardHeight = std::round(cardWidth / 1.586);
    m_card->setFrame(Rect(x + (width - cardWidth) / 2, y, cardWidth, cardHeight));
    m_card->setImage(cardBackground({cardWidth, cardHeight}, 2));
    m_cardBank->setFrame(Rect(14, 10, cardWidth - 28, 16));
    m_cardNumber->setFrame(Rect(14, cardHeight / 2 - 2, cardWidth - 28, 22));
    // Replaces the size set in init, so the number suits the smaller card: 16 at a width of 232,
    // 19 at 320.
    m_cardNumber->setFont(gfx::Font("OCR A Extended", cardWidth < 260 ? 16 : 19));
    m_cardHolder->setFrame(Rect(14, cardHeight - 26, cardWidth - 80, 16));
    m_cardExpiry->setFrame(Rect(cardWidth - 74, cardHeight - 26, 60, 16));
    y += cardHeight + gap;

    m_fieldTitle->setFrame(Rect(x + 4, y, width - 8, 16));
    y += 18;
    // The field takes the height left above the status line, between 42 and 70 points. On a 320 by
    // 568 screen y is 476 here, which leaves 568 - 476 - 26 = 66.
    const double fieldHeight = std::max(42.0, std::min(70.0, b.height() - y - 26));
    m_field->setFrame(Rect(x, y, width, fieldHeight));
    m_typedLabel->setFrame(Rect(10, 4, width - 20, fieldHeight - 8));
    m_status->setFrame(Rect(0, b.height() - 20, b.width(), 16));
}

// Shapes are given in points on an 80 by 104 canvas; scale 2 makes it 160 by 208 pixels. Later
// shapes cover earlier ones, so the order from shoulders to mouth matters.
std::shared_ptr<const gfx::Image> DemoScreen::portrait(double scale) {
    const gfx::Size size{80, 104};
    auto image = gfx::Image::create(static_cast<int>(size.width * scale),
                                    static_cast<int>(size.height * scale), scale);
    gfx::Context c(*image);
    c.fillLinearGradient(Rect({0, 0}, size), {0, 0}, {0, size.height}, Color::hex(0xCFE3F7),
                         Color::hex(0x8DB4DE));
    // Shoulders, neck and head of a person facing the camera.
    c.fillEllipse(Rect(8, 72, 64, 64), Color::hex(0x34495E));
    c.fillPolygon({{31, 78}, {49, 78}, {46, 60}, {34, 60}}, Color::hex(0xE0B49A));
    c.fillEllipse(Rect(24, 24, 32, 40), Color::hex(0xEAC2A8));
    // The hair is a cap with two side strips; the strips' outer edges, 21 and 59, meet the cap's,
    // so moving one means moving all three.
    c.fillEllipse(Rect(21, 18, 38, 24), Color::hex(0x5B3A29));
    c.fillRect(Rect(21, 30, 6, 22), Color::hex(0x5B3A29));
    c.fillRect(Rect(53, 30, 6, 22), Color::hex(0x5B3A29));
    c.fillEllipse(Rect(32, 42, 4, 3), Color::hex(0x3B2A20));
    c.fillEllipse(Rect(44, 42, 4, 3), Color::hex(0x3B2A20));
    c.fillRoundedRect(Rect(36, 54, 8, 2), 1, Color::hex(0xB5655A));
    return image;
}

std::shared_ptr<const gfx::Image> DemoScreen::cardBackground(gfx::Size size, double scale) {
    auto image = gfx::Image::create(static_cast<int>(std::lround(size.width * scale)),
                                    static_cast<int>(std::lround(size.height * scale)), scale);
    gfx::Context c(*image);
    c.fillLinearGradient(Rect({0, 0}, size), {0, 0}, {size.width, size.height}, Color::hex(0x1E3C72),
                         Color::hex(0x2A5298));
    // A faint highlight that deliberately overruns the top and right edges; only the part inside
    // the image shows.
    c.fillEllipse(Rect(size.width * 0.55, -size.height * 0.4, size.width * 0.9, size.height * 1.1),
                  Color::white(1, 0.08));
    // Lines up with the labels' left inset of 14 and sits between the bank name and the number. At
    // a height of 146 it spans about 38 to 60, while those labels end at 26 and begin at 71.
    const Rect chip(14, size.height * 0.22 + 6, 30, 22);
    c.fillRoundedRect(chip, 4, Color::hex(0xE6C26E));
    c.strokeLine({chip.minX(), chip.midY()}, {chip.maxX(), chip.midY()}, Color::hex(0xB8963F), 0.5);
    c.strokeLine({chip.midX(), chip.minY()}, {chip.midX(), chip.maxY()}, Color::hex(0xB8963F), 0.5);
    return image;
}

} // namespace host
