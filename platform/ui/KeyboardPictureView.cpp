/*
 * Draws a picture of a phone keyboard and turns touches on it into text and key presses for the
 * window. The keys are not stored: keys() builds them afresh from the bounds, traits, language,
 * shift and page, and drawing and touch tracking both use that list, so a key is hit where it is
 * drawn. A touch is remembered as two indexes into the list, the key it began on and the key now
 * pressed. touchesEnded() clears both before it hands a copy of the key to press(), which may
 * change the page and so the order of the list.
 */
#include "platform/ui/KeyboardPictureView.h"

#include "platform/core/Text.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace ui {

namespace {

const gfx::Color kBackground = gfx::Color::hex(0xD1D4D9);
const gfx::Color kKey = gfx::Color::white();
const gfx::Color kDarkKey = gfx::Color::hex(0xACB3BC);
const gfx::Color kPressedKey = gfx::Color::hex(0x8E949C);
const gfx::Color kKeyShadow = gfx::Color::hex(0x898A8D);
const gfx::Color kInk = gfx::Color::black();
constexpr const char* kFace = "HelveticaNeue";

// The words and letters of one keyboard language. The strings hold several letters each and are
// split by characters(), never indexed by byte.
struct KeyNames {
    const char* language;
    const char* rows[3];
    const char* space;
    const char* returnKeys[6]; // default, go, next, search, send, done
    // Letters off the rows, each typed by holding the letter before it in the pair.
    const char* held[2][2];
};

// The order here is the order in which the globe key goes round, and the first entry also serves
// languages not listed. In each entry the first row must be the longest, since addLetters() takes
// the key width from it.
constexpr KeyNames kNames[] = {
    {"ru",
     {"йцукенгшщзх", "фывапролджэ", "ячсмитьбю"},
     "Пробел",
     {"Ввод", "Перейти", "Далее", "Найти", "Отправить", "Готово"},
     {{"е", "ё"}, {"ь", "ъ"}}},
    {"uk",
     {"йцукенгшщзхї", "фівапролджє", "ячсмитьбю"},
     "Пробіл",
     {"Ввід", "Перейти", "Далі", "Пошук", "Надіслати", "Готово"},
     {{"г", "ґ"}, {nullptr, nullptr}}},
};

// Compares the whole language string, so "uk" finds its entry but a longer tag such as "uk-UA"
// would get the first one. The result refers to the static table and stays valid.
const KeyNames& namesFor(const std::string& language) {
    for (const auto& names : kNames)
        if (language == names.language)
            return names;
    return kNames[0];
}

// The letter a held key types instead of its own, or nothing.
std::string heldAlternate(const KeyNames& names, const std::string& letter) {
    // An unused pair holds null, and comparing a string with a null pointer is undefined, so the
    // pointer is tested first. Letters are matched in lower case, as they stand in the rows.
    for (const auto& pair : names.held)
        if (pair[0] && letter == pair[0])
            return pair[1];
    return {};
}

// The language the globe key turns to: the next of the keyboards, round to the first.
std::string languageAfter(const std::string& language) {
    const std::size_t count = std::size(kNames);
    // With two entries "ru" gives index 1, "uk", and "uk" gives (1 + 1) % 2 = 0, "ru" again. An
    // unlisted language goes to the first.
    for (std::size_t i = 0; i < count; ++i)
        if (language == kNames[i].language)
            return kNames[(i + 1) % count].language;
    return kNames[0].language;
}

// The globe the phone draws on the key that changes the keyboard's language: a ring, a meridian
// and two parallels.
void drawGlobe(gfx::Context& context, const gfx::Rect& key, const gfx::Color& face) {
    const double d = std::round(std::min(key.width(), key.height()) * 0.42);
    const gfx::Rect globe{std::round(key.midX() - d / 2), std::round(key.midY() - d / 2), d, d};
    const double line = 1.2;
    // The ring is an ink disc with a smaller disc of the key's own colour laid over it, which is
    // why the caller passes the face, pressed or not. The meridian below is made the same way, so
    // it has to come after the ring.
    context.fillEllipse(globe, kInk);
    context.fillEllipse(globe.insetBy(line, line), face);
    const gfx::Rect meridian{globe.midX() - d * 0.22, globe.y(), d * 0.44, d};
    context.fillEllipse(meridian, kInk);
    context.fillEllipse(meridian.insetBy(line, line), face);
    context.strokeLine({globe.midX(), globe.y()}, {globe.midX(), globe.maxY()}, kInk, line);
    context.strokeLine({globe.x(), globe.midY()}, {globe.maxX(), globe.midY()}, kInk, line);
    const double parallel = d * 0.27;
    // Half the chord of the circle at the parallel's height, so that the line ends on the ring.
    // For d = 10 the parallel lies 2.7 below the top, 2.3 from the centre, and half is sqrt(25 -
    // 5.29), about 4.44.
    const double half = std::sqrt(d * d / 4 - (d / 2 - parallel) * (d / 2 - parallel));
    for (const double y : {globe.y() + parallel, globe.maxY() - parallel})
        context.strokeLine({globe.midX() - half, y}, {globe.midX() + half, y}, kInk, line);
}

// One line of text centred in a rectangle.
void drawCentred(gfx::Context& context, const std::string& text, const gfx::Rect& rect, double size) {
    const gfx::Font font(kFace, size);
    const double height = std::ceil(font.lineHeight());
    context.drawString(text, {rect.x(), rect.y() + (rect.height() - height) / 2, rect.width(), height}, font,
                       kInk, gfx::TextAlignment::Center);
}

// Splits text at character boundaries, because a Cyrillic letter takes two bytes in UTF-8 and the
// ruble sign three. Each entry is one whole character, so the size of the result is the number of
// keys in a row.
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
    m_shifted = m_traits.capitalization != Capitalization::None;
}

void KeyboardPictureView::setTraits(const TextInputTraits& traits) {
    if (traits == m_traits)
        return;
    // The traits must be stored before reset(), which reads the capitalization from them.
    m_traits = traits;
    reset();
    setNeedsDisplay(); // another keyboard, or another return key, even when the shift stays
}

// Puts the keyboard back to its first page, with the shift the field's capitalization asks for,
// and forgets any touch under way. The touch is dropped even when shift and page are already
// right, since its indexes belong to the former field's keys.
void KeyboardPictureView::reset() {
    const bool shifted = m_traits.capitalization != Capitalization::None;
    endHold();
    m_pressed.reset();
    m_downOn.reset();
    if (shifted == m_shifted && !m_otherPage)
        return;
    m_shifted = shifted;
    m_otherPage = false;
    setNeedsDisplay();
}

// Shift and page carry over to the new alphabet; only the language changes.
void KeyboardPictureView::setLanguage(const std::string& language) {
    if (language == m_language)
        return;
    m_language = language;
    setNeedsDisplay();
}

// The indexes follow the order noted at KeyNames::returnKeys. Return key types without a title of
// their own share the default one.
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

// m_otherPage means "not the page this keyboard type starts with", so the same flag shows numbers
// on a letter keyboard and letters on a numbers one. The two pads have a single page and ignore
// it.
KeyboardPictureView::Page KeyboardPictureView::page() const {
    switch (m_traits.keyboardType) {
    case KeyboardType::NumberPad:
        return Page::DigitPad;
    case KeyboardType::PhonePad:
        return Page::PhonePad;
    case KeyboardType::NumbersAndPunctuation:
        return m_otherPage ? Page::Letters : Page::Numbers;
    default:
        return m_otherPage ? Page::Numbers : Page::Letters;
    }
}

bool KeyboardPictureView::showsNumbers() const {
    return page() == Page::Numbers;
}

// Lists the keys of the current page in a fixed order, which m_pressed and m_downOn index. A held
// letter changes only its title and text, not its place, so the indexes still fit while the
// alternate shows.
std::vector<KeyboardPictureView::KeyCap> KeyboardPictureView::keys() const {
    std::vector<KeyCap> keys;
    switch (page()) {
    case Page::DigitPad:
        addPad(keys, false);
        break;
    case Page::PhonePad:
        addPad(keys, true);
        break;
    case Page::Numbers:
        addNumbersAndPunctuation(keys);
        break;
    case Page::Letters:
        addLetters(keys);
        break;
    }
    // The letter held long enough shows, and types, its other form.
    if (m_holdShowsAlternate && m_downOn && *m_downOn < keys.size()) {
        KeyCap& held = keys[*m_downOn];
        held.title = held.alternate;
        held.text = held.alternate;
    }
    return keys;
}

// Returns a copy, as the list lives only for this call. A point in the gap between two keys finds
// nothing.
std::optional<KeyboardPictureView::KeyCap> KeyboardPictureView::keyAt(gfx::Point point) const {
    for (auto& key : keys())
        if (key.rect.contains(point))
            return key;
    return std::nullopt;
}

void KeyboardPictureView::addBottomRow(std::vector<KeyCap>& keys, double y, double height,
                                       const std::string& switchTitle) const {
    const double w = bounds().width();
    const double gap = 6;
    // For a width of 320 the side is 80 and half is 40: the page key spans 3 to 37, the globe 40
    // to 77, the space bar 80 to 240 and the return key 243 to 317. That leaves 3 points between
    // neighbours and at both edges.
    const double side = std::round(w * 0.25);
    // The page key and the globe share the left quarter, as on the phone.
    const double half = std::round(side / 2);
    keys.push_back({KeyKind::ModeSwitch, {3, y, half - gap, height}, switchTitle, "", true, false, 15});
    keys.push_back({KeyKind::NextLanguage, {half, y, side - half - gap + 3, height}, "", "", true, false, 15});
    // The table's pointer becomes a temporary string here, which the const reference keeps alive
    // to the end of the function.
    const std::string& space = namesFor(m_language).space;
    keys.push_back({KeyKind::Space, {side, y, w - 2 * side, height}, space, " ", false, false, 15});
    keys.push_back({KeyKind::Return,
                    {w - side + gap - 3, y, side - gap, height},
                    returnKeyTitle(m_traits.returnKeyType, m_language),
                    "",
                    true,
                    false,
                    15});
}

void KeyboardPictureView::addLetters(std::vector<KeyCap>& keys) const {
    const KeyNames& names = namesFor(m_language);
    const double w = bounds().width();
    const double h = bounds().height();
    const double rowHeight = h / 4;
    const double keyHeight = std::round(rowHeight * 0.78);
    const double top = (rowHeight - keyHeight) / 2;
    // Every key of the widest row shares the width; shorter rows are centred.
    const std::size_t widest = characters(names.rows[0]).size();
    // At a width of 320 the 11 letters of the Russian first row give a pitch of about 29.1 and a
    // gap of 5; the 12 Ukrainian ones give about 26.7, also with a gap of 5.
    const double pitch = w / static_cast<double>(widest);
    const double gap = std::max(3.0, std::round(pitch * 0.18));
    for (int row = 0; row < 3; ++row) {
        const auto letters = characters(names.rows[row]);
        const double y = row * rowHeight + top;
        double x = (w - pitch * static_cast<double>(letters.size())) / 2;
        for (const auto& letter : letters) {
            const std::string shown = m_shifted ? core::text::uppercase(letter) : letter;
            // The alternate is looked up by the lower case letter, then raised along with it, so a
            // shifted "Е" offers "Ё".
            std::string held = heldAlternate(names, letter);
            if (m_shifted)
                held = core::text::uppercase(held);
            keys.push_back({KeyKind::Character,
                            {x + gap / 2, y, pitch - gap, keyHeight},
                            shown,
                            shown,
                            false,
                            false,
                            std::round(keyHeight * 0.55),
                            held});
            x += pitch;
        }
        if (row == 2) {
            // Shift and delete fill the margins left beside the shorter third row. With 9
            // Ukrainian letters at 320 points each margin is 40, and a key gets 40 - 5 - 3 = 32. A
            // third row as long as the first would leave them no room.
            const double side = (w - pitch * static_cast<double>(letters.size())) / 2;
            keys.push_back(
                {KeyKind::Shift, {3, y, side - gap - 3, keyHeight}, "\u21E7", "", true, false, 16});
            keys.push_back({KeyKind::Delete,
                            {w - side + gap, y, side - gap - 3, keyHeight},
                            "\u232B",
                            "",
                            true,
                            false,
                            16});
        }
    }
    addBottomRow(keys, 3 * rowHeight + top, keyHeight, "123");
}

void KeyboardPictureView::addPad(std::vector<KeyCap>& keys, bool phone) const {
    const double w = bounds().width();
    const double h = bounds().height();
    // Two one-point lines part the three columns: at a width of 320 each key is 106 wide and they
    // start at 0, 107 and 214.
    const double keyWidth = (w - 2) / 3;
    const double keyHeight = (h - 2) / 4;
    const char* digits[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", phone ? "+*#" : "", "0", "\u232B"};
    // Keys run left to right, then down: index 9 is the bottom left corner, 10 the zero and 11 the
    // delete key. For a height of 216 the rows start at 1, 55, 109 and 163, each 53 high, so the
    // background shows through as one-point lines.
    for (int i = 0; i < 12; ++i) {
        const gfx::Rect rect{(i % 3) * (keyWidth + 1), 1 + (i / 3) * (keyHeight + 0.5), keyWidth,
                             keyHeight - 0.5};
        const bool dark = i == 9 || i == 11;
        KeyCap key{KeyKind::Character, rect, digits[i], digits[i], dark, true, dark ? 18.0 : 26.0};
        if (i == 11) {
            key.kind = KeyKind::Delete;
            key.text.clear();
        } else if (i == 9) {
            // The phone pad's symbols key types the plus of an international number.
            key.kind = phone ? KeyKind::Character : KeyKind::Inert;
            key.text = phone ? "+" : "";
        }
        keys.push_back(std::move(key));
    }
}

void KeyboardPictureView::addNumbersAndPunctuation(std::vector<KeyCap>& keys) const {
    const double w = bounds().width();
    const double h = bounds().height();
    const double rowHeight = h / 4;
    const double keyHeight = std::round(rowHeight * 0.78);
    const double top = (rowHeight - keyHeight) / 2;
    const char* rows[3] = {"1234567890", "-/:;()₽&@\"", ".,?!'"};
    const double pitch = w / 10;
    const double gap = std::max(3.0, std::round(pitch * 0.18));
    for (int row = 0; row < 3; ++row) {
        const auto symbols = characters(rows[row]);
        // The five marks of the last row get wider keys. At 320 points the pitch is 32 and theirs
        // 44.8, so the row takes 224 and leaves 48 on each side for the two dark keys.
        const double keyPitch = row == 2 ? pitch * 1.4 : pitch;
        double x = (w - keyPitch * static_cast<double>(symbols.size())) / 2;
        const double y = row * rowHeight + top;
        for (const auto& symbol : symbols) {
            keys.push_back({KeyKind::Character,
                            {x + gap / 2, y, keyPitch - gap, keyHeight},
                            symbol,
                            symbol,
                            false,
                            false,
                            std::round(keyHeight * 0.55)});
            x += keyPitch;
        }
        if (row == 2) {
            const double side = (w - keyPitch * static_cast<double>(symbols.size())) / 2;
            // The page of further symbols is not drawn: its key stays put.
            keys.push_back({KeyKind::Inert, {3, y, side - gap - 3, keyHeight}, "#+=", "", true, false, 15});
            keys.push_back({KeyKind::Delete,
                            {w - side + gap, y, side - gap - 3, keyHeight},
                            "\u232B",
                            "",
                            true,
                            false,
                            16});
        }
    }
    addBottomRow(keys, 3 * rowHeight + top, keyHeight, "АБВ");
}

void KeyboardPictureView::drawKey(gfx::Context& context, const KeyCap& key, bool pressed) const {
    const gfx::Color face = pressed ? kPressedKey : key.dark ? kDarkKey : kKey;
    if (key.flat) {
        context.fillRect(key.rect, face);
    } else {
        const gfx::Rect& r = key.rect;
        // The shadow is the same shape one point lower and must be drawn first; the face then
        // covers all but a thin rim along the bottom.
        context.fillRoundedRect({r.x(), r.y() + 1, r.width(), r.height()}, 5, kKeyShadow);
        context.fillRoundedRect(r, 5, face);
    }
    if (key.kind == KeyKind::NextLanguage)
        drawGlobe(context, key.rect, face);
    else if (!key.title.empty())
        drawCentred(context, key.title, key.rect, key.fontSize);
}

void KeyboardPictureView::drawRect(gfx::Context& context, const gfx::Rect& /*rect*/) {
    // The whole keyboard is drawn, whatever part was asked for. An inert key can be pressed as far
    // as tracking goes, but it is not shown darker.
    const auto all = keys();
    for (std::size_t i = 0; i < all.size(); ++i)
        drawKey(context, all[i], m_pressed == i && all[i].kind != KeyKind::Inert);
}

// Only the key the finger came down on can be pressed: sliding to a neighbour releases it without
// pressing the other, and sliding back presses it again. Leaving also ends the hold, and coming
// back does not restart its timer, so the letter then types its plain form.
void KeyboardPictureView::track(gfx::Point point) {
    std::optional<std::size_t> under;
    const auto all = keys();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].rect.contains(point))
            under = i;
    const std::optional<std::size_t> pressed = under == m_downOn ? under : std::nullopt;
    if (!pressed)
        endHold();
    if (pressed != m_pressed) {
        m_pressed = pressed;
        setNeedsDisplay();
    }
}

void KeyboardPictureView::touchesBegan(const Touch& touch) {
    const gfx::Point point = touch.locationIn(this);
    // Cleared before the early return below, so that a touch ignored there has no starting key and
    // track() finds nothing to press for the rest of it.
    m_downOn.reset();
    // A finger that lands while screens slide (the second tap of the one that opened this field's
    // screen) was not aimed at a key.
    if (Window* w = window(); w && w->transitions().isRunning())
        return;
    const auto all = keys();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].rect.contains(point))
            m_downOn = i;
    track(point);
    // Ends a hold left from an earlier touch. It has to come before the new timer is scheduled, or
    // it would cancel that one.
    endHold();
    if (m_downOn && !all[*m_downOn].alternate.empty()) {
        // The timer holds the view weakly, so a pending hold does not keep it alive, and the block
        // checks that the finger is still on its starting key before it shows the alternate.
        m_holdTimer = core::RunLoop::main().scheduleTimer(
            kHoldForAlternate, false, [weak = weak_from_this()](core::Timer&) {
                const auto self = std::static_pointer_cast<KeyboardPictureView>(weak.lock());
                if (!self || !self->m_pressed || self->m_pressed != self->m_downOn)
                    return;
                self->m_holdShowsAlternate = true;
                self->setNeedsDisplay();
            });
    }
}

// Stops the timer and takes back the alternate form. Safe to repeat: the exchanges leave nothing
// to undo a second time, and a redraw is asked for only if the alternate was showing.
void KeyboardPictureView::endHold() {
    if (m_holdTimer)
        std::exchange(m_holdTimer, nullptr)->invalidate();
    if (std::exchange(m_holdShowsAlternate, false))
        setNeedsDisplay();
}

void KeyboardPictureView::touchesMoved(const Touch& touch) {
    track(touch.locationIn(this));
}

void KeyboardPictureView::touchesEnded(const Touch& touch) {
    track(touch.locationIn(this));
    // The keys as the finger leaves them: a letter held long enough is its other form.
    const auto all = keys();
    // The list above had to be taken first, since endHold() and clearing m_downOn would turn a
    // held letter back into its plain form. The touch state is cleared before press(), which may
    // lead to reset() or another page, and the key passed on belongs to the local list, so it
    // outlives such a change.
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    endHold();
    m_downOn.reset();
    setNeedsDisplay();
    if (pressed && *pressed < all.size())
        press(all[*pressed]);
}

// Nothing is typed; the key is just released.
void KeyboardPictureView::touchesCancelled(const Touch& /*touch*/) {
    endHold();
    m_downOn.reset();
    if (std::exchange(m_pressed, std::nullopt))
        setNeedsDisplay();
}

void KeyboardPictureView::press(const KeyCap& key) {
    // Typing may move focus and refill the band: the view stays alive until it is done.
    const auto keep = shared_from_this();
    // Null while the view is in no window. Typing, delete and return then send nothing, but shift,
    // page and language keys still work.
    Window* const target = window();
    switch (key.kind) {
    case KeyKind::Character:
    case KeyKind::Space:
        if (target)
            target->sendText(key.text);
        // A capital is for one letter, unless the field capitalises everything.
        if (key.kind == KeyKind::Character && m_shifted && page() == Page::Letters &&
            m_traits.capitalization != Capitalization::AllCharacters) {
            m_shifted = false;
            setNeedsDisplay();
        }
        break;
    case KeyKind::Delete:
        if (target)
            target->sendKey({Key::Backspace});
        break;
    case KeyKind::Return:
        if (target)
            target->sendKey({Key::Return});
        break;
    case KeyKind::Shift:
        // A plain toggle: there is no caps lock, and the shift falls back after one letter as
        // above unless the field wants all capitals.
        m_shifted = !m_shifted;
        setNeedsDisplay();
        break;
    case KeyKind::ModeSwitch:
        m_otherPage = !m_otherPage;
        setNeedsDisplay();
        break;
    case KeyKind::NextLanguage:
        setLanguage(languageAfter(m_language));
        break;
    case KeyKind::Inert:
        break;
    }
}

} // namespace ui
