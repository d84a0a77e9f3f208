/*
 * Drives a mail composer from creation to the popup that reports its result. Each case hands the
 * composer a delegate with success and failure texts, sends or cancels, and then looks at what the
 * shared popup presenter shows. The outcome depends on process-wide outbox state: its folder, its
 * hand-off callback and its mail switch. The mail is written on the background pool, so a test
 * must wait for the pool first and then run the main loop before the popup can be checked.
 */
#include "foundation/core/Environment.h"
#include "foundation/ui/UIUtility.h"
#include "foundation/ui/UtilityMFMailComposeViewControllerDelegate.h"
#include "foundation/ui/ZDPopupView.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/core/RunLoop.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/Window.h"
#include "platform/ui/system/MailComposeViewController.h"
#include "support/FileTestSupport.h"
#include "support/ui/HostHarness.h"

#include <gtest/gtest.h>

namespace {

class Mail : public ::testing::Test {
protected:
    // The outbox writes into a folder inside the fixture's temporary directory, so saved mails
    // land there. The root screen is shown first because the composer is presented from it.
    void SetUp() override {
        Environment::setSharedEnvironment(nullptr);
        screen = ui::ViewController::create();
        platform.showRoot(screen);
        loop.runFor(1);
        services::MailOutbox::shared().setFolder(dir / "outbox");
    }
    // The outbox is shared by the whole process, so the folder and the hand-off callback are put
    // back here. The mail switch is not, which is why the tests turn it back themselves.
    void TearDown() override {
        services::MailOutbox::shared().setFolder(std::nullopt);
        services::MailOutbox::shared().setHandOff(nullptr);
    }
    // Null both when nothing is shown and when the shown content is some other kind of view.
    std::shared_ptr<ZDPopupView> shownPopup() {
        return std::dynamic_pointer_cast<ZDPopupView>(ui::PopupPresenter::shared().shownContent());
    }

    core::RunLoop& loop = core::RunLoop::main();
    testing_support::TemporaryDirectory dir;
    dvtest::HostHarness platform;
    std::shared_ptr<ui::ViewController> screen;
};

TEST_F(Mail, TheResultIsToldOnlyAfterTheComposerIsGone) {
    const struct {
        bool send;
        bool outboxWorks;
        bool taken; // by the mail program
        // nullopt means no popup at all. "saved" is a marker rather than a text: it selects the
        // checks on the saved file and its path.
        std::optional<std::string> popup;
    } cases[] = {{true, true, true, "Письмо отправлено"},
                 {true, true, false, "saved"},
                 {false, true, true, std::nullopt},
                 {true, false, true, "Не отправлено"}};
    for (const auto& c : cases) {
        services::MailOutbox::shared().setHandOff(
            [taken = c.taken](const core::files::Path&) { return taken; });
        auto delegate = std::make_shared<UtilityMFMailComposeViewControllerDelegate>();
        delegate->setSuccessMessage("Письмо отправлено");
        delegate->setFailureMessage("Не отправлено");
        std::shared_ptr<services::MailComposeViewController> composer;
        // The composer must arrive during this call, since it is asserted before the loop runs
        // again.
        UIUtility::trySendMail([&](const auto& made) { composer = made; });
        ASSERT_TRUE(composer);
        composer->setMailComposeDelegate(delegate);
        screen->presentViewController(composer, false);
        loop.runFor(1);
        // Switched off only now: with mail off from the start trySendMail would make no composer,
        // as the next test shows.
        if (!c.outboxWorks)
            services::MailOutbox::shared().setMailSwitchedOff(true);
        if (c.send)
            composer->send();
        else
            composer->cancel();
        EXPECT_FALSE(shownPopup()) << "not while the composer is up";
        // The order matters: the pool finishes the write first, then the loop has time to dismiss
        // the composer and show the popup.
        core::BackgroundPool::shared().waitUntilIdle(); // the mail is written off the main thread
        loop.runFor(2);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        const auto popup = shownPopup();
        if (c.popup == "saved") {
            // Not called sent: the popup says the mail was not sent and where it is.
            ASSERT_TRUE(popup);
            ASSERT_TRUE(composer->savedMessage().has_value());
            EXPECT_TRUE(core::files::isFile(*composer->savedMessage()));
            EXPECT_NE(popup->message().find("не отправлено"), std::string::npos) << popup->message();
            EXPECT_NE(popup->message().find(composer->savedMessage()->string()), std::string::npos)
                << popup->message();
        } else {
            // A missing popup becomes nullopt, so the cancelled case passes only when nothing is
            // shown.
            EXPECT_EQ(popup ? std::optional(popup->message()) : std::nullopt, c.popup);
        }
        if (popup) {
            EXPECT_EQ(popup->title(), "");
            ASSERT_TRUE(popup->cancelButton());
            // A popup left up would fail the next case's check that none shows beside its
            // composer.
            ui::PopupPresenter::shared().hide(false);
            loop.runFor(1);
        }
        services::MailOutbox::shared().setMailSwitchedOff(false);
    }
}

TEST_F(Mail, WithoutMailAPopupSaysSoAndNothingIsMade) {
    // With mail off the action must not run at all, so the counter stays at 0 and the user gets a
    // popup instead.
    services::MailOutbox::shared().setMailSwitchedOff(true);
    int made = 0;
    UIUtility::trySendMail([&](const auto&) { ++made; });
    EXPECT_EQ(made, 0);
    const auto popup = shownPopup();
    ASSERT_TRUE(popup);
    EXPECT_NE(popup->message().find("iPhone"), std::string::npos) << popup->message();
    services::MailOutbox::shared().setMailSwitchedOff(false);

    ui::PopupPresenter::shared().hide(false);
    loop.runFor(1);
    UIUtility::trySendMail(nullptr); // mail works, no action: nothing shows
    loop.runFor(1);
    EXPECT_FALSE(shownPopup());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

} // namespace
