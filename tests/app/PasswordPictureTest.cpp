/*
 * Renders the password screens in a headless window and compares each rendering with the picture
 * of the same name. The suite runs once for each pair of idiom and language, and each picture gets
 * a fresh harness and screen, so nothing typed for one look carries over to the next. PIN and
 * master-password screens go through show(), which sets the texts, pushes the screen and drives it
 * into the look; the hint screen is pushed with its own preset texts. Screen, look, idiom and
 * language all go into the picture name, so changing one of them asks for another picture.
 */
#include "PasswordTestSupport.h"
#include "foundation/core/LocalizedStrings.h"
#include "foundation/ui/Theme.h"
#include "support/ui/PictureTest.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {
namespace password_picture {

using apptest::ScreenHarness;

enum class Look { Empty, Typed, InvalidWithHint, HintAlert, Busy };

struct Picture {
    const char* name;
    Look look;
};

class PasswordPictures : public ::testing::TestWithParam<std::tuple<gfx::Idiom, std::string>> {
protected:
    gfx::Idiom idiom() const { return std::get<0>(GetParam()); }
    const std::string& language() const { return std::get<1>(GetParam()); }
    // For the phone in Russian this gives "-iphone-ru", so the first PIN picture is
    // "password-pin-empty-iphone-ru".
    std::string suffix() const {
        return std::string(idiom() == gfx::Idiom::Phone ? "-iphone-" : "-ipad-") + language();
    }

    // The screen as the start screen asks for an account's password, in one of its looks.
    void show(ScreenHarness& harness, const std::shared_ptr<PasswordViewController>& screen, Look look,
              const std::string& typed) {
        screen->setAnnotation(LocalizedStringForKey("screens.password.annotation.3"));
        screen->setPlaceholder(LocalizedStringForKey("screens.password.edit.placeholder.5"));
        screen->setInvalidHint("Кличка первой собаки");
        screen->setNegativeButtonHidden(true);
        screen->setPositive([](const std::shared_ptr<PasswordViewController>&) {});
        // Texts and the positive action are set before the push; typing comes after it, because
        // keys go to the screen that is in the window.
        harness.push(screen);
        switch (look) {
        case Look::Empty:
            break;
        case Look::Typed:
            harness.host().typeText(typed);
            break;
        case Look::InvalidWithHint:
            harness.host().typeText(typed);
            // Busy goes off before the rejection is set, since in the reverse order the rebuilt
            // positive button would stay enabled in the picture.
            screen->setBusy(true);
            screen->setBusy(false);
            screen->setInvalid(true);
            break;
        // This look ignores the typed text: the field is still empty when it is rejected and the
        // hint opens over it.
        case Look::HintAlert:
            screen->setInvalid(true);
            screen->showInvalidHint();
            break;
        case Look::Busy:
            harness.host().typeText(typed);
            screen->setBusy(true);
            break;
        }
        ScreenHarness::settle(0.5);
    }
};

TEST_P(PasswordPictures, PinInItsLooks) {
    const Picture pictures[] = {{"pin-empty", Look::Empty},
                                {"pin-typed", Look::Typed},
                                {"pin-invalid-hint", Look::InvalidWithHint},
                                {"pin-busy", Look::Busy}};
    for (const auto& picture : pictures) {
        ScreenHarness harness{idiom(), language()};
        auto screen = PasswordViewController::pinPasswordViewController();
        // Three digits typed stay on screen; the fourth would submit.
        show(harness, screen, picture.look, "123");
        const std::string name = std::string("password-") + picture.name + suffix();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*harness.host().window(), 2), name)) << name;
    }
}

TEST_P(PasswordPictures, MasterPasswordAndHint) {
    const Picture pictures[] = {
        {"master-typed", Look::Typed}, {"master-busy", Look::Busy}, {"master-hint-alert", Look::HintAlert}};
    for (const auto& picture : pictures) {
        ScreenHarness harness{idiom(), language()};
        auto screen = PasswordViewController::masterPasswordViewController();
        show(harness, screen, picture.look, "correct horse");
        const std::string name = std::string("password-") + picture.name + suffix();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*harness.host().window(), 2), name)) << name;
    }
    // The hint's placeholder, then the text where the placeholder stood.
    for (const std::string typed : {"", "Кличка первой собаки"}) {
        ScreenHarness harness{idiom(), language()};
        auto hint = PasswordViewController::hintPasswordViewController();
        harness.push(hint);
        harness.host().typeText(typed);
        ScreenHarness::settle(0.5);
        const std::string name = (typed.empty() ? "password-hint-empty" : "password-hint-typed") + suffix();
        EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*harness.host().window(), 2), name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(IdiomsAndLanguages, PasswordPictures, apptest::idiomsAndLanguages(),
                         apptest::idiomAndLanguageName);

} // namespace password_picture
} // namespace
