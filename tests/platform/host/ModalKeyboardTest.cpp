#include "platform/core/RunLoop.h"
#include "platform/host/SdlWindowHost.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/TextField.h"
#include "support/ui/HostHarness.h"
#include "support/ui/SdlEvents.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An alert, an action sheet or the popup holds the keyboard as it holds the touches: keys from
// the real window host (SDL events, as the desktop sends them) reach no field under it. Return and
// Escape answer the card the way desktop dialogs do.
namespace {

class ModalKeyboardTest : public ::testing::Test {
protected:
    void open(gfx::Idiom idiom = gfx::Idiom::Phone) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform.emplace(dvtest::DeviceOptions{idiom, "ru", false, 1});
        window.emplace(platform->host());
        if (auto opened = window->open("Dorvella"); !opened)
            GTEST_SKIP() << "no SDL video here: " << opened.error().describe();
        field = ui::TextField::create(gfx::Rect(0, 40, 320, 44));
        platform->window()->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        window->pump(0);
    }
    void TearDown() override {
        window.reset();
        platform.reset();
    }

    // A key pressed and let go, with the text it types (if any), then a round of the window.
    void press(SDL_Scancode place, SDL_Keycode symbol, const std::string& typed = "",
               std::uint16_t mod = KMOD_NONE) {
        dvtest::pushSdlKeyPress(place, symbol, typed, mod);
        window->pump(0);
    }
    // Everything a person could try on the field: digits, a letter, Backspace, Ctrl+A and Ctrl+V,
    // an input method's composition.
    void tryToEdit() {
        press(SDL_SCANCODE_1, SDLK_1, "1");
        press(SDL_SCANCODE_A, 0x0444, "ф");
        press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
        press(SDL_SCANCODE_A, 0x0444, "ф", KMOD_LCTRL);
        press(SDL_SCANCODE_V, 0x043C, "м", KMOD_LCTRL);
        SDL_Event editing{};
        editing.type = SDL_TEXTEDITING;
        std::strcpy(editing.edit.text, "при");
        dvtest::pushSdlEvent(editing);
        window->pump(0);
    }
    void settle() {
        core::RunLoop::main().runFor(0.5);
        window->pump(0);
    }
    // Listens to an alert or a sheet.
    struct Heard {
        std::vector<int> clicked;
        std::vector<int> dismissed;
    };
    static std::shared_ptr<Heard> listen(ui::AlertBase& alert) {
        auto heard = std::make_shared<Heard>();
        alert.onClicked = [heard](int index) { heard->clicked.push_back(index); };
        alert.onDidDismiss = [heard](int index) { heard->dismissed.push_back(index); };
        return heard;
    }

    std::optional<dvtest::HostHarness> platform;
    std::optional<host::SdlWindowHost> window;
    std::shared_ptr<ui::TextField> field;
};

TEST_F(ModalKeyboardTest, AnAlertTakesEveryKeyReturnPressesItsDefaultAndEscapeItsCancel) {
    open();
    if (IsSkipped())
        return;
    services::Pasteboard::general().setString("вставка");
    field->setText("12");
    const struct {
        const char* what;
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        SDL_Keycode key;
        std::vector<int> clicked; // empty: the key leaves the alert up
        int preferred = -1;
    } cases[] = {
        {"cancel and another, Return", "Отмена", {"Удалить"}, SDLK_RETURN, {1}},
        {"cancel and another, Escape", "Отмена", {"Удалить"}, SDLK_ESCAPE, {0}},
        {"the cancel button alone, Return", "OK", {}, SDLK_RETURN, {0}},
        {"the cancel button alone, Escape", "OK", {}, SDLK_ESCAPE, {0}},
        {"one button that is not cancel, Return", std::nullopt, {"Понятно"}, SDLK_RETURN, {0}},
        {"no cancel button, Escape", std::nullopt, {"Понятно"}, SDLK_ESCAPE, {}},
        {"two choices besides cancel, Return", "Отмена", {"Повторить", "Удалить"}, SDLK_RETURN, {}},
        {"two choices besides cancel, Escape", "Отмена", {"Повторить", "Удалить"}, SDLK_ESCAPE, {0}},
        {"a choice of two, Return", std::nullopt, {"Повторить", "Удалить"}, SDLK_RETURN, {}},
        {"a confirmation that prefers cancel, Return", "Нет", {"Удалить"}, SDLK_RETURN, {0}, 0},
        {"a preferred one of two choices, Return", "Отмена", {"Повторить", "Удалить"}, SDLK_RETURN, {1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto alert = ui::AlertView::create("Заголовок", "Сообщение", c.cancel, c.others);
        if (c.preferred >= 0)
            alert->setPreferredButtonIndex(c.preferred);
        const auto heard = listen(*alert);
        alert->show();
        window->pump(0);
        EXPECT_FALSE(SDL_IsTextInputActive()) << "no input method over the alert";
        tryToEdit();
        EXPECT_EQ(field->text(), "12") << "nothing reaches the field under the alert";
        EXPECT_TRUE(heard->clicked.empty()) << "other keys press no button";
        EXPECT_TRUE(alert->isVisible());

        press(c.key == SDLK_RETURN ? SDL_SCANCODE_RETURN : SDL_SCANCODE_ESCAPE, c.key);
        settle();
        EXPECT_EQ(heard->clicked, c.clicked);
        EXPECT_EQ(alert->isVisible(), c.clicked.empty());
        if (alert->isVisible()) {
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
            settle();
        }
        EXPECT_TRUE(SDL_IsTextInputActive()) << "the field takes the keyboard back";
    }
    press(SDL_SCANCODE_3, SDLK_3, "3");
    EXPECT_EQ(field->text(), "123");
}

// A sheet chooses nothing on Return (one of its actions may destroy); Escape does what its
// cancel button does, or on the tablet, where none is shown, what a tap outside does.
TEST_F(ModalKeyboardTest, ASheetCancelsOnEscapeAndChoosesNothingOnReturn) {
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        const bool pad = idiom == gfx::Idiom::Pad;
        SCOPED_TRACE(pad ? "tablet" : "phone");
        open(idiom);
        if (IsSkipped())
            return;
        auto sheet = ui::ActionSheet::create("", "Отмена", "Удалить", {"Отправить"});
        const auto heard = listen(*sheet);
        sheet->show();
        window->pump(0);
        tryToEdit();
        press(SDL_SCANCODE_RETURN, SDLK_RETURN);
        settle();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(field->text(), "");
        press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
        settle();
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(heard->clicked, pad ? std::vector<int>{} : std::vector<int>{2});
        EXPECT_EQ(heard->dismissed, std::vector<int>{2});
        TearDown();
    }
}

// The popup lets the keyboard reach only fields of its own.
TEST_F(ModalKeyboardTest, ThePopupTakesKeysForItsOwnFieldsOnly) {
    open();
    if (IsSkipped())
        return;
    auto content = ui::View::create(gfx::Rect(0, 0, 280, 120));
    auto own = ui::TextField::create(gfx::Rect(10, 40, 260, 44));
    content->addSubview(own);
    ui::PopupPresenter::shared().show(content);
    window->pump(0);
    tryToEdit();
    press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    settle();
    EXPECT_EQ(field->text(), "") << "the field under the popup hears nothing";
    EXPECT_TRUE(ui::PopupPresenter::shared().isShowing()) << "the popup has no Escape";

    ASSERT_TRUE(own->becomeFirstResponder());
    window->pump(0);
    EXPECT_TRUE(SDL_IsTextInputActive());
    press(SDL_SCANCODE_A, 0x0444, "ф");
    press(SDL_SCANCODE_1, SDLK_1, "1");
    EXPECT_EQ(own->text(), "ф1");
    ui::PopupPresenter::shared().hide(false);
    settle();
}

} // namespace
