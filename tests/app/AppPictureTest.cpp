#include "AppScreenTestSupport.h"
#include "app/AppResumeViewController.h"
#include "app/DorvellaAlerts.h"
#include "app/FirstRunViewControllerOld.h"
#include "platform/ui/Window.h"
#include "support/ui/PictureTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using apptest::StackHarness;

struct Look {
    gfx::Idiom idiom;
    const char* language;
    std::string suffix() const {
        return std::string(idiom == gfx::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
    }
};

void expectWindow(StackHarness& stack, const std::string& name) {
    StackHarness::settle(1);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*stack.window(), 2), name)) << name;
}

// Every screen in both idioms and both languages.
constexpr Look kLooks[] = {
    {gfx::Idiom::Phone, "ru"}, {gfx::Idiom::Phone, "uk"}, {gfx::Idiom::Pad, "ru"}, {gfx::Idiom::Pad, "uk"}};

TEST(AppPictures, TheCover) {
    for (const Look look : kLooks) {
        StackHarness stack(look.idiom, look.language);
        stack.push(AppResumeViewController::create());
        expectWindow(stack, "app-cover" + look.suffix());
    }
}

TEST(AppPictures, TheEmptyDocumentsScreenWithItsBubble) {
    for (const Look look : kLooks) {
        StackHarness stack(look.idiom, look.language);
        stack.push(FirstRunViewControllerOld::create());
        expectWindow(stack, "app-empty" + look.suffix());
    }
}

TEST(AppPictures, TheEmptyDocumentsScreenInTabletLandscape) {
    for (const char* language : {"ru", "uk"}) {
        StackHarness stack(gfx::Idiom::Pad, language);
        stack.push(FirstRunViewControllerOld::create());
        stack.host().turnDevice(true);
        expectWindow(stack, std::string("app-empty-ipad-landscape-") + language);
    }
}

TEST(AppPictures, TheAlerts) {
    const struct {
        const char* name;
        std::function<void(const std::string& language)> show;
    } shown[] = {
        {"icloud-unavailable", [](const std::string&) { alerts::showICloudUnavailableAlertView(); }},
        {"sync-error",
         [](const std::string& language) {
             alerts::showSyncErrorAlertView(
                 language == "uk" ? "Не вдалося відновити дані з резервної копії в Dropbox."
                                  : "Не удалось восстановить данные из резервной копии в Dropbox.",
                 [] {});
         }},
        {"backup-not-found", [](const std::string&) { alerts::showBackupNoFoundAlertView("iCloud"); }},
        {"reminder", [](const std::string&) { alerts::showBackupReminderAlertView({}); }},
    };
    for (const auto& alert : shown)
        for (const Look look : kLooks) {
            StackHarness stack(look.idiom, look.language);
            alert.show(look.language);
            expectWindow(stack, std::string("app-alert-") + alert.name + look.suffix());
        }
}

} // namespace
