#include "platform/ui/KeyboardPictureView.h"

#include "platform/core/Text.h"

#include <cmath>
#include <vector>

namespace ui {

namespace {

const gfx::Color kBackground = gfx::Color::hex(0xD1D4D9);
const gfx::Color kKey = gfx::Color::white();
const gfx::Color kDarkKey = gfx::Color::hex(0xACB3BC);
const gfx::Color kKeyShadow = gfx::Color::hex(0x898A8D);
const gfx::Color kInk = gfx::Color::black();
constexpr const char* kFace = "HelveticaNeue";

struct KeyNames {
    const char* language;
    const char* rows[3];
    const char* space;
    const char* returnKeys[6]; // default, go, next, search, send, done
};

constexpr KeyNames kNames[] = {
    {"ru",
     {"йцукенгшщзх", "фывапролджэ", "ячсмитьбю"},
     "Пробел",
     {"Ввод", "Перейти", "Далее", "Найти", "Отправить", "Готово"}},
    {"uk",
     {"йцукенгшщзхї", "фівапролджє", "ячсмитьбю"},
     "Пробіл",
     {"Ввід", "Перейти", "Далі", "Пошук", "Надіслати", "Готово"}},
};

const KeyNames& namesFor(const std::string& language) {
    for (const auto& names : kNames)
        if (language == names.language)
            return names;
    return kNames[0];
}

// One line of text centred in a rectangle.
void drawCentred(gfx::Context& context, const std::string& text, const gfx::Rect& rect, double size) {
    const gfx::Font font(kFace, size);
    const double height = std::ceil(font.lineHeight());
    context.drawString(text, {rect.x(), rect.y() + (rect.height() - height) / 2, rect.width(), height}, font,
                       kInk, gfx::TextAlignment::Center);
}

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> result;
    for (std::size_t i = 0, n = core::text::length(text); i < n;) {
        const std::size_t next = core::text::nextCharacterBoundary(text, i);
        result.push_back(core::text::substring(text, {i, next - i}));
        i = next;
    }
    return result;
}

} // namespace

KeyboardPictureView::KeyboardPictureView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(kBackground);
    setOpaque(true);
}

void KeyboardPictureView::setTraits(const TextInputTraits& traits) {
    if (traits == m_traits)
        return;
    m_traits = traits;
    setNeedsDisplay();
}

void KeyboardPictureView::setLanguage(const std::string& language) {
    if (language == m_language)
        return;
    m_language = language;
    setNeedsDisplay();
}

std::string KeyboardPictureView::returnKeyTitle(ReturnKeyType type, const std::string& language) {
    const KeyNames& names = namesFor(language);
    switch (type) {
    case ReturnKeyType::Go:
        return names.returnKeys[1];
    case ReturnKeyType::Next:
        return names.returnKeys[2];
    case ReturnKeyType::Search:
        return names.returnKeys[3];
    case ReturnKeyType::Send:
        return names.returnKeys[4];
    case ReturnKeyType::Done:
        return names.returnKeys[5];
    default:
        return names.returnKeys[0];
    }
}

void KeyboardPictureView::drawKey(gfx::Context& context, const gfx::Rect& rect, const std::string& title,
                                  bool dark, double fontSize) const {
    context.fillRoundedRect({rect.x(), rect.y() + 1, rect.width(), rect.height()}, 5, kKeyShadow);
    context.fillRoundedRect(rect, 5, dark ? kDarkKey : kKey);
    if (!title.empty())
        drawCentred(context, title, rect, fontSize);
}

void KeyboardPictureView::drawRect(gfx::Context& context, const gfx::Rect& /*rect*/) {
    switch (m_traits.keyboardType) {
    case KeyboardType::NumberPad:
        drawPad(context, false);
        break;
    case KeyboardType::PhonePad:
        drawPad(context, true);
        break;
    case KeyboardType::NumbersAndPunctuation:
        drawNumbersAndPunctuation(context);
        break;
    default:
        drawLetters(context);
        break;
    }
}

void KeyboardPictureView::drawBottomRow(gfx::Context& context, double y, double height,
                                        const std::string& switchTitle) {
    const double w = bounds().width();
    const double gap = 6;
    const double side = std::round(w * 0.25);
    drawKey(context, {3, y, side - gap, height}, switchTitle, true, 15);
    const std::string& space = namesFor(m_language).space;
    drawKey(context, {side, y, w - 2 * side, height}, space, false, 15);
    drawKey(context, {w - side + gap - 3, y, side - gap, height},
            returnKeyTitle(m_traits.returnKeyType, m_language), true, 15);
}

void KeyboardPictureView::drawLetters(gfx::Context& context) {
    const KeyNames& names = namesFor(m_language);
    const double w = bounds().width();
    const double h = bounds().height();
    const double rowHeight = h / 4;
    const double keyHeight = std::round(rowHeight * 0.78);
    const double top = (rowHeight - keyHeight) / 2;
    // Every key of the widest row shares the width; shorter rows are centred.
    const std::size_t widest = characters(names.rows[0]).size();
    const double pitch = w / static_cast<double>(widest);
    const double gap = std::max(3.0, std::round(pitch * 0.18));
    const bool upper = m_traits.capitalization != Capitalization::None;
    for (int row = 0; row < 3; ++row) {
        auto keys = characters(names.rows[row]);
        const double y = row * rowHeight + top;
        double x = (w - pitch * static_cast<double>(keys.size())) / 2;
        for (const auto& key : keys) {
            drawKey(context, {x + gap / 2, y, pitch - gap, keyHeight},
                    upper ? core::text::uppercase(key) : key, false, std::round(keyHeight * 0.55));
            x += pitch;
        }
        if (row == 2) {
            const double side = (w - pitch * static_cast<double>(keys.size())) / 2;
            drawKey(context, {3, y, side - gap - 3, keyHeight}, "\u21E7", true, 16);
            drawKey(context, {w - side + gap, y, side - gap - 3, keyHeight}, "\u232B", true, 16);
        }
    }
    drawBottomRow(context, 3 * rowHeight + top, keyHeight, "123");
}

void KeyboardPictureView::drawPad(gfx::Context& context, bool phone) {
    const double w = bounds().width();
    const double h = bounds().height();
    const double keyWidth = (w - 2) / 3;
    const double keyHeight = (h - 2) / 4;
    const char* digits[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", phone ? "+*#" : "", "0", "\u232B"};
    for (int i = 0; i < 12; ++i) {
        const gfx::Rect rect{(i % 3) * (keyWidth + 1), 1 + (i / 3) * (keyHeight + 0.5), keyWidth,
                             keyHeight - 0.5};
        const bool dark = i == 9 || i == 11;
        context.fillRect(rect, dark ? kDarkKey : kKey);
        drawCentred(context, digits[i], rect, i == 9 || i == 11 ? 18 : 26);
    }
}

void KeyboardPictureView::drawNumbersAndPunctuation(gfx::Context& context) {
    const double w = bounds().width();
    const double h = bounds().height();
    const double rowHeight = h / 4;
    const double keyHeight = std::round(rowHeight * 0.78);
    const double top = (rowHeight - keyHeight) / 2;
    const char* rows[3] = {"1234567890", "-/:;()₽&@\"", ".,?!'"};
    const double pitch = w / 10;
    const double gap = std::max(3.0, std::round(pitch * 0.18));
    for (int row = 0; row < 3; ++row) {
        auto keys = characters(rows[row]);
        const double keyPitch = row == 2 ? pitch * 1.4 : pitch;
        double x = (w - keyPitch * static_cast<double>(keys.size())) / 2;
        const double y = row * rowHeight + top;
        for (const auto& key : keys) {
            drawKey(context, {x + gap / 2, y, keyPitch - gap, keyHeight}, key, false,
                    std::round(keyHeight * 0.55));
            x += keyPitch;
        }
        if (row == 2) {
            const double side = (w - keyPitch * static_cast<double>(keys.size())) / 2;
            drawKey(context, {3, y, side - gap - 3, keyHeight}, "#+=", true, 15);
            drawKey(context, {w - side + gap, y, side - gap - 3, keyHeight}, "\u232B", true, 16);
        }
    }
    drawBottomRow(context, 3 * rowHeight + top, keyHeight, "АБВ");
}

} // namespace ui
