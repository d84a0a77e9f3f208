/*
 * Shows the app's alerts and checks their texts, their button order and what a button press sets
 * off. A harness comes first, as it supplies the interface language and the screens beneath; then
 * an alert function returns the alert it showed, and the test settles the run before it reads or
 * presses anything. Two of the tests also replace the shared maker of the sync settings screen, to
 * watch what the reminder opens.
 */
#include "app/DorvellaAlerts.h"

#include "AppScreenTestSupport.h"
#include "foundation/ui/DorvellaViewController.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using apptest::StackHarness;

struct Expected {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

// Compares the alert on screen with the expected texts. The button count is asserted before the
// loop, so a surplus button ends the check instead of reading past the end of the expected list.
void expectShown(const std::shared_ptr<ui::AlertView>& alert, const Expected& expected) {
    StackHarness::settle();
    ASSERT_EQ(ui::AlertBase::visibleAlert(), alert);
    EXPECT_EQ(alert->title(), expected.title);
    EXPECT_EQ(alert->message(), expected.message);
    ASSERT_EQ(alert->numberOfButtons(), static_cast<int>(expected.buttons.size()));
    for (int i = 0; i < alert->numberOfButtons(); ++i)
        EXPECT_EQ(alert->buttonTitleAtIndex(i), expected.buttons[i]) << "button " << i;
}

TEST(DorvellaAlerts, ShowTheTextsOfTheTablesInTheInterfaceLanguage) {
    struct Case {
        const char* language;
        // Held as a function and not as a ready alert: the texts depend on the language, which is
        // set by the harness made later, in the loop.
        std::function<std::shared_ptr<ui::AlertView>()> show;
        Expected expected;
    };
    // Buttons are listed by index, the cancelling one first: for the sync error, 0 cancels and 1
    // repeats.
    const Case cases[] = {
        {"ru",
         [] { return alerts::showICloudUnavailableAlertView(); },
         {"",
          "iCloud недоступен. Войдите в iCloud в настройках устройства и повторите попытку.",
          {"Закрыть"}}},
        {"uk",
         [] { return alerts::showICloudUnavailableAlertView(); },
         {"",
          "iCloud недоступний. Увійдіть в iCloud у налаштуваннях пристрою та спробуйте ще раз.",
          {"Закрити"}}},
        {"ru",
         [] { return alerts::showSyncErrorAlertView("сбой", [] {}); },
         {"Ошибка синхронизации", "сбой", {"Отменить", "Повторить"}}},
        {"uk",
         [] { return alerts::showSyncErrorAlertView("збій", [] {}); },
         {"Помилка синхронізації", "збій", {"Скасувати", "Повторити"}}},
        // The service's name fills both places of the message.
        {"ru",
         [] { return alerts::showBackupNoFoundAlertView("Dropbox"); },
         {"Восстановление из Dropbox",
          "В Dropbox не найдена резервная копия. Проверьте, что вы вошли в ту же учётную запись Dropbox, с "
          "которой "
          "создавали копию.",
          {"Закрыть"}}},
        // The reminder speaks the interface language.
        {"ru",
         [] { return alerts::showBackupReminderAlertView({}); },
         {"Внимание!",
          "Не забывайте делать резервную копию ваших документов. Сделать резервную копию сейчас?",
          {"Нет", "Да"}}},
        {"uk",
         [] { return alerts::showBackupReminderAlertView({}); },
         {"Увага!",
          "Не забувайте робити резервну копію ваших документів. Зробити резервну копію зараз?",
          {"Ні", "Так"}}},
    };
    for (const auto& c : cases) {
        // A new harness for each row, built before show() runs, so the alert is made in that row's
        // language and no earlier alert is left over it.
        StackHarness stack(gfx::Idiom::Phone, c.language);
        expectShown(c.show(), c.expected);
    }
}

TEST(DorvellaAlerts, ButtonsRunTheirOwnBlocksOnly) {
    StackHarness stack;
    std::vector<std::string> log;
    // The first block belongs to the repeat button, the second to cancel.
    auto alert = alerts::showSyncErrorAlertView(
        "x", [&] { log.push_back("repeat"); }, [&] { log.push_back("cancel"); });
    StackHarness::settle();
    alert->pressButton(alert->firstOtherButtonIndex());
    StackHarness::settle();
    EXPECT_EQ(log, std::vector<std::string>{"repeat"});

    alert = alerts::showSyncErrorAlertView("x", [&] { log.push_back("repeat"); });
    StackHarness::settle();
    alert->pressButton(alert->cancelButtonIndex());
    StackHarness::settle();
    // The log is not cleared in between: it still holds the one entry from the first alert, and a
    // repeat run by cancel would make it two.
    EXPECT_EQ(log, std::vector<std::string>{"repeat"}) << "a cancel without a block only closes";
    EXPECT_FALSE(ui::AlertBase::visibleAlert());

    // Starts at -1, which is no button's index, so a 0 can come only from the block.
    int dismissedWith = -1;
    alert = alerts::showICloudUnavailableAlertView([&](ui::AlertView&, int index) { dismissedWith = index; });
    StackHarness::settle();
    alert->pressButton(0);
    EXPECT_EQ(dismissedWith, 0);
}

TEST(DorvellaAlerts, TheReminderOpensTheSyncSettingsOverItsInitiatorOnYes) {
    StackHarness stack;
    int opened = 0;
    // Counts how often the reminder asks for the settings screen; a plain controller is enough to
    // be presented.
    DorvellaScreens::shared().makeSyncSettings = [&](std::weak_ptr<SettingsViewControllerDelegate>) {
        ++opened;
        return DorvellaViewController::create();
    };
    auto alert = alerts::showBackupReminderAlertView(stack.stackRoot());
    StackHarness::settle();
    alert->pressButton(alert->cancelButtonIndex());
    StackHarness::settle();
    EXPECT_EQ(opened, 0) << "no";
    alert = alerts::showBackupReminderAlertView(stack.stackRoot());
    StackHarness::settle();
    alert->pressButton(alert->firstOtherButtonIndex());
    StackHarness::settle();
    EXPECT_EQ(opened, 1) << "yes";
    // The sheet may be presented by the root itself or by its navigation controller; either will
    // do.
    EXPECT_TRUE(stack.stackRoot()->presentedViewController() ||
                stack.navigation()->presentedViewController());
}

// The sheet the reminder opens has Done and no field: Escape closes it as Done does, on both
// devices, and the screen under it hears keys again.
TEST(DorvellaAlerts, TheReminderSheetClosesOnEscape) {
    // The maker is shared by the whole process, and the one set below refers to a local of the
    // loop, so the former is kept here and put back at the end.
    const auto wired = DorvellaScreens::shared().makeSyncSettings;
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        SCOPED_TRACE(idiom == gfx::Idiom::Phone ? "phone" : "tablet");
        StackHarness stack(idiom);
        // Weak, so that the test itself does not keep the screen alive and can see when its last
        // owner lets go.
        std::weak_ptr<DorvellaViewController> opened;
        DorvellaScreens::shared().makeSyncSettings = [&](std::weak_ptr<SettingsViewControllerDelegate>) {
            auto screen = DorvellaViewController::create();
            opened = screen;
            return screen;
        };
        const auto alert = alerts::showBackupReminderAlertView(stack.stackRoot());
        StackHarness::settle();
        alert->pressButton(alert->firstOtherButtonIndex());
        StackHarness::settle();
        const auto presented = [&] {
            return stack.stackRoot()->presentedViewController() ||
                   stack.navigation()->presentedViewController();
        };
        ASSERT_TRUE(presented());
        // Proves that the screen was made and is held; without this, the empty pointer after
        // Escape would say nothing.
        ASSERT_TRUE(opened.lock());
        stack.host().pressKey(host::Key::Escape);
        StackHarness::settle();
        EXPECT_FALSE(presented()) << "Escape closes the sheet";
        EXPECT_FALSE(opened.lock()) << "and lets the screen go";
    }
    DorvellaScreens::shared().makeSyncSettings = wired;
}

} // namespace
