#include "platform/core/Locale.h"
#include "platform/core/RunLoop.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/KeyboardPictureView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/TextField.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The keyboard band's controls clicked the way a person clicks them: SDL mouse events go through
// the real window host's event path, at window pixels, under SDL's dummy video driver.
namespace {

using gfx::Point;
using gfx::Rect;
using Kind = ui::KeyboardPictureView::KeyKind;

class WindowBandInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        ui::KeyboardBand::setInstant(true);
        h.emplace(host::HostOptions{gfx::Idiom::Phone, 2});
        window.emplace(*h);
        if (auto opened = window->open("Dorvella"); !opened)
            GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    }
    void TearDown() override {
        window.reset();
        h.reset();
        ui::KeyboardBand::setInstant(false);
        loop.resetForTesting();
    }

    std::shared_ptr<ui::TextField> field(double y) {
        auto f = ui::TextField::create(Rect(0, y, 320, 44));
        h->window()->addSubview(f);
        return f;
    }

    // A window point as the window's pixels.
    SDL_Event mouse(std::uint32_t type, Point point) const {
        SDL_Event event{};
        event.type = type;
        const double scale = h->options().scale;
        if (type == SDL_MOUSEMOTION) {
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = static_cast<int>(point.x * scale);
            event.motion.y = static_cast<int>(point.y * scale);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(point.x * scale);
            event.button.y = static_cast<int>(point.y * scale);
        }
        return event;
    }
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    void click(Point point) {
        push(mouse(SDL_MOUSEBUTTONDOWN, point));
        window->pump(0);
        push(mouse(SDL_MOUSEBUTTONUP, point));
        window->pump(0);
    }
    // Press, move in steps (each its own round of the window), lift; the wheel settles where it
    // is let go.
    void drag(Point from, Point to, int steps = 8) {
        push(mouse(SDL_MOUSEBUTTONDOWN, from));
        window->pump(0);
        for (int i = 1; i <= steps; ++i) {
            loop.runFor(0.02);
            push(mouse(SDL_MOUSEMOTION,
                       {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}));
            window->pump(0);
        }
        push(mouse(SDL_MOUSEBUTTONUP, to));
        window->pump(0);
    }

    // The middle of the shown keyboard's key with that title, in window points.
    Point keyCentre(const std::string& title, Kind kind = Kind::Character) const {
        const auto& picture = h->window()->keyboardBand().keyboardPicture();
        for (const auto& key : picture->keys())
            if (key.title == title && key.kind == kind)
                return picture->convertPointToView({key.rect.midX(), key.rect.midY()}, nullptr);
        ADD_FAILURE() << "no key " << title;
        return {-1, -1};
    }
    void clickKey(const std::string& title, Kind kind = Kind::Character) { click(keyCentre(title, kind)); }

    core::RunLoop& loop = core::RunLoop::main();
    std::optional<host::Host> h;
    std::optional<host::SdlWindowHost> window;
};

TEST_F(WindowBandInputTest, ClicksOnTheDigitPadTypeAndDelete) {
    auto pin = field(100);
    pin->setKeyboardType(ui::KeyboardType::NumberPad);
    ASSERT_TRUE(pin->becomeFirstResponder());
    window->pump(0);
    for (const char* key : {"1", "2", "9"})
        clickKey(key);
    clickKey("\u232B", Kind::Delete);
    clickKey("0");
    EXPECT_EQ(pin->text(), "120");
    EXPECT_TRUE(pin->isFirstResponder()); // clicks in the band leave the focus where it was

    // Pressed on one key and lifted on another: neither types.
    push(mouse(SDL_MOUSEBUTTONDOWN, keyCentre("4")));
    window->pump(0);
    push(mouse(SDL_MOUSEMOTION, keyCentre("8")));
    push(mouse(SDL_MOUSEBUTTONUP, keyCentre("8")));
    window->pump(0);
    EXPECT_EQ(pin->text(), "120");
}

TEST_F(WindowBandInputTest, ClicksOnTheLetterKeysTypeShiftDeleteAndSwitchPages) {
    auto name = field(100);
    name->setCapitalization(ui::Capitalization::Sentences);
    auto next = field(160);
    ASSERT_TRUE(name->becomeFirstResponder());
    window->pump(0);
    const auto& picture = h->window()->keyboardBand().keyboardPicture();
    ASSERT_TRUE(picture->isShifted()); // a sentence starts with a capital
    clickKey("Д");
    EXPECT_FALSE(picture->isShifted());
    clickKey("о");
    clickKey("м");
    clickKey("\u21E7", Kind::Shift);
    clickKey("А");
    clickKey("\u232B", Kind::Delete);
    clickKey("Пробел", Kind::Space);
    clickKey("123", Kind::ModeSwitch);
    ASSERT_TRUE(picture->showsNumbers());
    clickKey("7");
    clickKey("АБВ", Kind::ModeSwitch);
    EXPECT_FALSE(picture->showsNumbers());
    clickKey("я");
    EXPECT_EQ(name->text(), "Дом 7я");
    clickKey("Ввод", Kind::Return); // the return key is the keyboard's Return: the field keeps it
    EXPECT_EQ(name->text(), "Дом 7я");
    EXPECT_EQ(next->text(), "");

    // Another field starts afresh: its own capitalisation, the letters page.
    clickKey("123", Kind::ModeSwitch);
    next->setCapitalization(ui::Capitalization::Words);
    ASSERT_TRUE(next->becomeFirstResponder());
    window->pump(0);
    EXPECT_TRUE(picture->isShifted());
    EXPECT_FALSE(picture->showsNumbers());
    clickKey("Я");
    EXPECT_EQ(next->text(), "Я");

    // From these letters to a digit field with the same capitalisation: the window shows the pad.
    clickKey("\u21E7", Kind::Shift); // shifted, as the digit field will start
    auto digits = field(220);
    digits->setKeyboardType(ui::KeyboardType::NumberPad);
    digits->setCapitalization(ui::Capitalization::Words);
    ASSERT_TRUE(digits->becomeFirstResponder());
    window->pump(0);
    auto shown = window->readBack();
    ASSERT_TRUE(shown.ok());
    const gfx::Point five = keyCentre("5");
    const double top = picture->convertPointToView({0, 2.5}, nullptr).y;
    const double scale = h->options().scale;
    // Just below the band's top edge the pad's first row of keys begins (white); the letter rows
    // begin lower, with the band's grey above them.
    EXPECT_EQ((*shown)->pixel(static_cast<int>(five.x * scale), static_cast<int>(top * scale)) & 0xFFFFFF,
              0xFFFFFFu);
    clickKey("5");
    EXPECT_EQ(digits->text(), "5");
}

// A Ukrainian document's fields under the Russian interface: its letters are a click on the
// globe away, and the keyboard stays in the language chosen until the globe turns it back.
TEST_F(WindowBandInputTest, TheGlobeKeyTurnsTheLettersToTheOtherLanguageForTheFieldsThatFollow) {
    core::locale::setLanguageOverride("ru");
    struct Reset {
        ~Reset() { core::locale::setLanguageOverride(""); }
    } reset;
    auto issuer = field(100);
    auto street = field(160);
    ASSERT_TRUE(issuer->becomeFirstResponder());
    window->pump(0);
    const auto& picture = h->window()->keyboardBand().keyboardPicture();
    ASSERT_EQ(picture->language(), "ru");
    const auto shows = [&](const std::string& title) {
        for (const auto& key : picture->keys())
            if (key.title == title)
                return true;
        return false;
    };
    ASSERT_TRUE(picture->isShifted()); // a new field starts with a capital
    EXPECT_FALSE(shows("І"));
    clickKey("", Kind::NextLanguage);
    EXPECT_EQ(picture->language(), "uk");
    for (const char* letter : {"І", "Ї", "Є"})
        EXPECT_TRUE(shows(letter)) << letter;
    EXPECT_FALSE(shows("Ы"));
    for (const char* letter : {"Ї", "ж", "і"})
        clickKey(letter);
    clickKey("Пробіл", Kind::Space);
    clickKey("є");
    EXPECT_EQ(issuer->text(), "Їжі є");

    // The next field, and the numbers page and back, keep the language chosen.
    ASSERT_TRUE(street->becomeFirstResponder());
    window->pump(0);
    EXPECT_EQ(picture->language(), "uk");
    clickKey("123", Kind::ModeSwitch);
    clickKey("АБВ", Kind::ModeSwitch);
    clickKey("Ї");
    EXPECT_EQ(street->text(), "Ї");
    clickKey("", Kind::NextLanguage);
    EXPECT_EQ(picture->language(), "ru");
    clickKey("ы");
    EXPECT_EQ(street->text(), "Їы");
}

// Letters off the rows come from holding the letter they go with, as on the phone: a short
// press types the letter itself, a hold shows and types the other form, and a finger slid off
// after the hold types nothing.
TEST_F(WindowBandInputTest, AHeldLetterTypesItsOtherForm) {
    struct Reset {
        ~Reset() { core::locale::setLanguageOverride(""); }
    } reset;
    const struct {
        const char* language;
        const char* key;
        double seconds;
        bool slideOff;
        const char* typed;
    } cases[] = {
        {"ru", "е", 0.1, false, "е"}, {"ru", "е", 0.6, false, "ё"}, {"ru", "ь", 0.6, false, "ъ"},
        {"ru", "о", 0.6, false, "о"}, {"uk", "г", 0.6, false, "ґ"}, {"uk", "ь", 0.6, false, "ь"},
        {"ru", "е", 0.6, true, ""},
    };
    core::locale::setLanguageOverride("ru");
    auto f = field(100);
    f->setCapitalization(ui::Capitalization::None);
    ASSERT_TRUE(f->becomeFirstResponder());
    window->pump(0);
    const auto& picture = h->window()->keyboardBand().keyboardPicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        f->setText("");
        if (picture->language() != c.language)
            clickKey("", Kind::NextLanguage);
        ASSERT_EQ(picture->language(), c.language);
        const Point at = keyCentre(c.key);
        push(mouse(SDL_MOUSEBUTTONDOWN, at));
        window->pump(0);
        loop.runFor(c.seconds);
        window->pump(0);
        if (std::string(c.typed) != c.key && !c.slideOff) {
            // The held key shows the form it will type.
            bool shown = false;
            for (const auto& key : picture->keys())
                shown = shown || (key.title == c.typed && key.rect.contains(picture->convertPointFromView(at, nullptr)));
            EXPECT_TRUE(shown);
        }
        const Point up = c.slideOff ? Point{at.x, at.y - 120} : at;
        if (c.slideOff) {
            push(mouse(SDL_MOUSEMOTION, up));
            window->pump(0);
        }
        push(mouse(SDL_MOUSEBUTTONUP, up));
        window->pump(0);
        EXPECT_EQ(f->text(), c.typed);
    }
}

class Months : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView&, int) override { return 12; }
    std::string titleForRow(ui::PickerView&, int row, int) override { return std::to_string(row + 1); }
    void didSelectRow(ui::PickerView&, int row, int) override { picked.push_back(row); }
    std::vector<int> picked;
};

TEST_F(WindowBandInputTest, TheWheelAndTheAccessoryBarInTheBandAnswerClicksAndDrags) {
    auto date = field(100);
    auto months = std::make_shared<Months>();
    auto wheel = ui::PickerView::create(Rect(0, 0, 320, ui::PickerView::kDefaultHeight));
    wheel->setDataSource(months);
    wheel->setDelegate(months);
    auto bar = ui::View::create(Rect(0, 0, 320, 44));
    auto done = ui::Button::create(ui::ButtonType::System, Rect(240, 0, 80, 44));
    int doneTaps = 0;
    done->addAction([&](ui::Control&) { ++doneTaps; }, ui::ControlEvent::TouchUpInside);
    bar->addSubview(done);
    date->setInputView(wheel);
    date->setInputAccessoryView(bar);
    ASSERT_TRUE(date->becomeFirstResponder());
    window->pump(0);

    const Point middle = wheel->convertPointToView({160, ui::PickerView::kDefaultHeight / 2}, nullptr);
    const double row = wheel->rowHeight(0);
    // A click two rows below the middle turns the wheel there.
    click({middle.x, middle.y + 2 * row});
    loop.runFor(1);
    window->pump(0);
    EXPECT_EQ(wheel->selectedRow(0), 2);
    // Dragging up by three rows brings the rows below into the middle.
    drag({middle.x, middle.y + row}, {middle.x, middle.y - 2 * row});
    loop.runFor(1);
    window->pump(0);
    EXPECT_EQ(wheel->selectedRow(0), 5);
    EXPECT_EQ(months->picked, (std::vector<int>{2, 5}));

    click(done->convertPointToView({40, 22}, nullptr));
    EXPECT_EQ(doneTaps, 1);
    EXPECT_TRUE(date->isFirstResponder());
}

} // namespace
