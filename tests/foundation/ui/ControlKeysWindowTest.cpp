#include "foundation/ui/EditTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "platform/core/Text.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/services/Pasteboard.h"
#include "support/ui/HostHarness.h"
#include "support/ui/SdlEvents.h"

#include <SDL.h>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

// The editors' three kinds of field driven through the real window host with the SDL events the
// X window system sends under a Cyrillic layout: a letter key held with Ctrl (or Alt, or the
// Super key) still comes with its letter as text, which must not be typed; the shortcut goes by
// the key's place. AltGr, which SDL reports as the right Alt, keeps typing.
namespace {

class ControlKeysWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window.emplace(platform.host());
        if (auto opened = window->open("Dorvella"); !opened)
            GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
    }
    void TearDown() override { window.reset(); }

    // A modifier held over one key, in the order X hands them over: the modifier goes down, the
    // key goes down with it, the key's text follows, then both come up. All of it is queued before
    // the window reads any, so SDL's own modifier state is already up when the text is handled.
    void chord(SDL_Scancode modifier, std::uint16_t held, SDL_Scancode place, SDL_Keycode symbol,
               const std::string& typed) {
        const SDL_Keycode modifierKey = SDL_SCANCODE_TO_KEYCODE(modifier);
        dvtest::pushSdlEvent(dvtest::sdlKeyEvent(SDL_KEYDOWN, modifier, modifierKey, held));
        dvtest::pushSdlEvent(dvtest::sdlKeyEvent(SDL_KEYDOWN, place, symbol, held));
        dvtest::pushSdlEvent(dvtest::sdlTextEvent(typed));
        dvtest::pushSdlEvent(dvtest::sdlKeyEvent(SDL_KEYUP, modifier, modifierKey));
        dvtest::pushSdlEvent(dvtest::sdlKeyEvent(SDL_KEYUP, place, symbol));
        window->pump(0);
    }
    // Ctrl with a letter key of the Russian layout.
    void control(SDL_Scancode place, SDL_Keycode cyrillic, const std::string& typed) {
        chord(SDL_SCANCODE_LCTRL, KMOD_LCTRL, place, cyrillic, typed);
    }
    // A key alone, typing its letter.
    void type(SDL_Scancode place, SDL_Keycode symbol, const std::string& typed) {
        dvtest::pushSdlKeyPress(place, symbol, typed);
        window->pump(0);
    }

    dvtest::HostHarness platform{{gfx::Idiom::Phone, "ru", false, 1}};
    std::optional<host::SdlWindowHost> window;
};

struct Field {
    const char* kind;
    std::shared_ptr<ui::Responder> responder;
    std::function<std::string()> text;
    std::function<core::text::Range()> selection;
};

Field singleLine(ui::View& window) {
    auto field = EditTextField::create(gfx::Rect(0, 40, 320, 44));
    window.addSubview(field);
    field->setText("Иванов");
    return {"single-line", field, [field] { return field->text(); },
            [field] { return field->selectedRange(); }};
}

Field masked(ui::View& window) {
    auto field = InputMaskTextField::create(gfx::Rect(0, 100, 320, 44));
    window.addSubview(field);
    field->setInputMask("nn nn nnnnnn");
    field->setText("4510123456");
    return {"masked", field, [field] { return field->text(); }, [field] { return field->selectedRange(); }};
}

Field multiLine(ui::View& window) {
    auto view = EditTextView::create(gfx::Rect(0, 160, 320, 120));
    window.addSubview(view);
    view->setText("Первая строка\nвторая");
    return {"multi-line", view, [view] { return view->text(); }, [view] { return view->selectedRange(); }};
}

TEST_F(ControlKeysWindowTest, CtrlShortcutsUnderARussianLayoutTypeNoLetter) {
    auto& pasteboard = services::Pasteboard::general();
    for (const auto make : {singleLine, masked, multiLine}) {
        const Field field = make(*platform.window());
        SCOPED_TRACE(field.kind);
        const std::string original = field.text();
        const std::size_t length = core::text::length(original);
        ASSERT_TRUE(field.responder->becomeFirstResponder());
        window->pump(0);

        control(SDL_SCANCODE_A, 0x0444, "ф");
        EXPECT_EQ(field.text(), original) << "Ctrl+A selects, it does not type";
        EXPECT_EQ(field.selection().location, 0u);
        EXPECT_EQ(field.selection().length, length);

        control(SDL_SCANCODE_C, 0x0441, "с");
        EXPECT_EQ(pasteboard.string(), original);
        EXPECT_EQ(field.text(), original) << "Ctrl+C copies, it does not type";

        control(SDL_SCANCODE_X, 0x0447, "ч");
        EXPECT_EQ(field.text(), "") << "Ctrl+X cuts, it does not type";
        EXPECT_EQ(pasteboard.string(), original);

        control(SDL_SCANCODE_V, 0x043C, "м");
        EXPECT_EQ(field.text(), original) << "Ctrl+V pastes, it does not type";
        EXPECT_EQ(field.selection().location, length);
        ASSERT_TRUE(field.responder->resignFirstResponder());
    }
}

// Only Ctrl, Alt and the Super key keep text out; plain keys, Shift and AltGr type.
TEST_F(ControlKeysWindowTest, TextWithAltOrSuperIsDroppedAndAltGrStillTypes) {
    auto field = EditTextField::create(gfx::Rect(0, 40, 320, 44));
    platform.window()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    window->pump(0);

    const struct {
        const char* what;
        SDL_Scancode modifier;
        std::uint16_t held;
        SDL_Scancode place;
        SDL_Keycode symbol;
        const char* typed;
        const char* shown; // the field's text afterwards
    } cases[] = {
        {"left Alt", SDL_SCANCODE_LALT, KMOD_LALT, SDL_SCANCODE_A, 0x0444, "ф", ""},
        {"Super", SDL_SCANCODE_LGUI, KMOD_LGUI, SDL_SCANCODE_A, 0x0444, "ф", ""},
        {"Ctrl with AltGr", SDL_SCANCODE_RCTRL, KMOD_RCTRL | KMOD_RALT, SDL_SCANCODE_4, SDLK_4, "$", ""},
        {"Shift", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, SDL_SCANCODE_A, 0x0444, "Ф", "Ф"},
        // The Ukrainian layout's third level: AltGr with 4 types the dollar, with Е the ё.
        {"AltGr", SDL_SCANCODE_RALT, KMOD_RALT, SDL_SCANCODE_4, SDLK_4, "$", "Ф$"},
        {"AltGr and Shift", SDL_SCANCODE_RALT, KMOD_RALT | KMOD_LSHIFT, SDL_SCANCODE_T, 0x0435, "Ё", "Ф$Ё"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chord(c.modifier, c.held, c.place, c.symbol, c.typed);
        EXPECT_EQ(field->text(), c.shown);
    }
    type(SDL_SCANCODE_A, 0x0444, "ф");
    EXPECT_EQ(field->text(), "Ф$Ёф") << "once the modifiers are up, keys type again";
}

} // namespace
