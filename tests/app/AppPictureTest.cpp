#include "AppScreenTestSupport.h"
#include "app/AppResumeViewController.h"
#include "app/DorvellaAlerts.h"
#include "app/FirstRunViewControllerOld.h"
#include "platform/ui/Window.h"
#include "support/PictureTest.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using apptest::StackHarness;

struct Look {
    ui::Idiom idiom;
    const char* language;
    std::string suffix() const {
        return std::string(idiom == ui::Idiom::Pad ? "-ipad-" : "-iphone-") + language;
    }
};

void expectWindow(StackHarness& stack, const std::string& name) {
    StackHarness::settle(1);
    EXPECT_TRUE(dvtest::matchesPicture(*dvtest::renderView(*stack.host->window(), 2), name)) << name;
}

TEST(AppPictures, TheCover) {
    for (const Look look : {Look{ui::Idiom::Phone, "ru"}, Look{ui::Idiom::Pad, "uk"}}) {
        StackHarness stack(look.idiom, look.language);
        stack.push(AppResumeViewController::create());
        expectWindow(stack, "app-cover" + look.suffix());
    }
}

TEST(AppPictures, TheEmptyDocumentsScreenWithItsBubble) {
    for (const Look look :
         {Look{ui::Idiom::Phone, "ru"}, Look{ui::Idiom::Phone, "uk"}, Look{ui::Idiom::Pad, "ru"}}) {
        StackHarness stack(look.idiom, look.language);
        stack.push(FirstRunViewControllerOld::create());
        expectWindow(stack, "app-empty" + look.suffix());
    }
}

TEST(AppPictures, TheEmptyDocumentsScreenInTabletLandscape) {
    StackHarness stack(ui::Idiom::Pad, "uk");
    stack.push(FirstRunViewControllerOld::create());
    stack.host->turnDevice(true);
    expectWindow(stack, "app-empty-ipad-landscape-uk");
}

TEST(AppPictures, TheAlerts) {
    {
        StackHarness stack(ui::Idiom::Phone, "ru");
        alerts::showBackupNoFoundAlertView("iCloud");
        expectWindow(stack, "app-alert-backup-not-found-iphone-ru");
    }
    {
        StackHarness stack(ui::Idiom::Pad, "uk");
        alerts::showSyncErrorAlertView("Не вдалося відновити дані з резервної копії в Dropbox.", [] {});
        expectWindow(stack, "app-alert-sync-error-ipad-uk");
    }
    {
        StackHarness stack(ui::Idiom::Phone, "uk");
        alerts::showBackupReminderAlertView({});
        expectWindow(stack, "app-alert-reminder-iphone-uk");
    }
}

} // namespace
