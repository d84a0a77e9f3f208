/*
 * Sends an open document by mail or SMS through the real screens and checks the composer, the
 * outbox folder and the alert that follows. The fixture opens the document from the list; its
 * helpers then tap the send panel, pick an entry in the action sheet and return the composer that
 * gets presented. Sending a mail writes a file on a background pool and reports on the main loop,
 * so tests wait for the pool first and settle the loop after it. The outbox is shared by the
 * process, so its folder and hand-off are set before each test and reset afterwards.
 */
#include "ListTestSupport.h"
#include "foundation/core/Environment.h"
#include "foundation/ui/UIUtility.h"
#include "model/documents/DScan.h"
#include "platform/core/Files.h"
#include "platform/core/Queues.h"
#include "platform/gfx/Image.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/system/MailComposeViewController.h"
#include "platform/ui/system/MessageComposeViewController.h"
#include "support/ui/ViewFinder.h"
#include "viewing/SendPanel.h"

#include <filesystem>
#include <gtest/gtest.h>

using viewingtest::ListHarness;
using viewingtest::sample;

namespace {

// An open document with a mail outbox of the test's own.
class SendingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        outbox = harness.dataDirectory() / "outbox";
        std::filesystem::create_directories(outbox);
        // Set before any composer exists, so that no mail is written outside the harness's own
        // directory.
        services::MailOutbox::shared().setFolder(outbox);
        // The mail program takes every mail unless a test says otherwise.
        services::MailOutbox::shared().setHandOff([](const core::files::Path&) { return true; });
        document = sample("0-full.json");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the document and the container without checking them.
        ASSERT_TRUE(document);
        // Markup and a line break in a value must reach the mail as text.
        document->setName(std::string("Карта <b>&</b>"));
        harness.folder->addDocuments({document});
        harness.skipBackupReminder();
        harness.showList();
        // Opens the document by a tap on the first item, as a user would; the container is there
        // only after the loop has settled.
        harness.host().tap(harness.itemCenter(0));
        harness.settle(1);
        container = std::dynamic_pointer_cast<DocumentPageContainerViewController>(
            harness.list->presentedContainer());
        ASSERT_TRUE(container);
    }
    void TearDown() override {
        // The outbox outlives the fixture, so a folder or hand-off left in place would carry over
        // into the next test.
        services::MailOutbox::shared().setFolder(std::nullopt);
        services::MailOutbox::shared().setHandOff(nullptr);
    }

    // Opens the send panel by a tap on its strip, then taps one of its buttons.
    void tapSendButton(bool email) {
        // The panel is found afresh on every call. Its point (10, 10) is converted to window
        // coordinates, which is what the host's tap takes.
        const auto panel = container->containerView()->sendPanel();
        harness.host().tap(panel->convertPointToView({10, 10}, nullptr));
        harness.settle();
        // A fatal failure leaves this helper only and the calling test goes on, so callers check
        // what they get afterwards.
        ASSERT_TRUE(panel->opened());
        const auto& button = email ? panel->emailButton() : panel->smsButton();
        harness.host().tap(dvtest::Driver::centreInWindow(*button));
        harness.settle();
        EXPECT_TRUE(panel->opened()) << "a send tap leaves the panel open";
    }
    std::shared_ptr<services::MailComposeViewController> chooseMail(int otherButton) {
        tapSendButton(true);
        const auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(ui::AlertBase::visibleAlert());
        // ASSERT needs a function returning void, so the failure is recorded here and the null
        // return lets the caller stop.
        EXPECT_TRUE(sheet);
        if (!sheet)
            return nullptr;
        // Counts from the sheet's first ordinary button: 0 sends the text alone, 1 the text with
        // the scans.
        sheet->pressButton(sheet->firstOtherButtonIndex() + otherButton);
        // Waits for the presentation itself, because the composer may not be up within a fixed
        // number of turns. The cast below gives null if some other controller was presented.
        ListHarness::waitFor([&] { return harness.navigation()->presentedViewController() != nullptr; });
        harness.settle();
        return std::dynamic_pointer_cast<services::MailComposeViewController>(
            harness.navigation()->presentedViewController());
    }

    ListHarness harness;
    std::filesystem::path outbox;
    std::shared_ptr<model::DDocument> document;
    std::shared_ptr<DocumentPageContainerViewController> container;
};

TEST_F(SendingFixture, TextOnlyMailHasTheSubjectTheEscapedTextAndTheFooter) {
    const auto composer = chooseMail(0);
    ASSERT_TRUE(composer);
    const auto& message = composer->message();
    EXPECT_TRUE(message.toRecipients.empty());
    // The subject is plain text, so the name's markup stays as typed here while the HTML body must
    // escape it.
    EXPECT_EQ(message.subject, Environment::sharedEnvironment()->appName() + ". Карта <b>&</b>");
    EXPECT_TRUE(message.bodyIsHTML);
    EXPECT_TRUE(message.attachments.empty());
    // Line breaks in the body are the mail's own markup. The next search for "<b>" cannot match
    // them, because "<br>" has an r where that pattern has the closing bracket.
    EXPECT_NE(message.body.find("<br>"), std::string::npos);
    EXPECT_EQ(message.body.find("<b>"), std::string::npos) << "no markup from the document's values";
    EXPECT_TRUE(message.body.ends_with(UIUtility::sendMessageFooter()));

    composer->send();
    core::BackgroundPool::shared().waitUntilIdle(); // the mail is written off the main thread
    // Has to follow the wait for the pool: the alert is raised on the main loop once the write has
    // finished.
    harness.settle(1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Сообщение отправлено");
    std::size_t written = 0;
    // Adds 1 for an .eml entry and 0 for anything else, so other files in the folder do not
    // disturb the count. The test of a refused mail is stricter and allows a single entry of any
    // kind.
    for (const auto& entry : std::filesystem::directory_iterator(outbox))
        written += entry.path().extension() == ".eml";
    EXPECT_EQ(written, 1u);
}

TEST_F(SendingFixture, TextAndScansAttachEveryReadableScanAsJpeg) {
    // A scan with no picture, placed between two good ones so that leaving it out must not disturb
    // their order.
    auto broken = std::make_shared<model::DScan>();
    document->setScans({model::DScan::initWithImage(gfx::Image::solid(gfx::Color::rgb(1, 0, 0), {40, 30})),
                        broken,
                        model::DScan::initWithImage(gfx::Image::solid(gfx::Color::rgb(0, 0, 1), {30, 40}))});
    const auto composer = chooseMail(1);
    ASSERT_TRUE(composer) << "the composer shows even with a scan that cannot be read";
    const auto& attachments = composer->message().attachments;
    ASSERT_EQ(attachments.size(), 2u) << "the unreadable scan is left out";
    for (const auto& attachment : attachments) {
        EXPECT_EQ(attachment.fileName, "DocumentCopy.jpg");
        EXPECT_EQ(attachment.mimeType, "image/jpeg");
        // Decoding shows that the attachment holds real picture data and not just a matching name
        // and type.
        const auto image = gfx::Image::decode(attachment.data);
        ASSERT_TRUE(image.ok());
    }
    // The first picture is 40 by 30 and the last 30 by 40, so the size alone tells which one comes
    // first.
    EXPECT_EQ(gfx::Image::decode(attachments[0].data).value()->size(), (gfx::Size{40, 30}))
        << "in scan order";
    // The progress view is asked for only if there is one, and it may still exist as long as it is
    // off the screen.
    EXPECT_FALSE(container->hasProgressHUD() && container->progressHUD()->superview());
    const auto bar = harness.navigation()->navigationBar();
    EXPECT_TRUE(bar->isUserInteractionEnabled()) << "the bar is back";
}

TEST_F(SendingFixture, AMailNoMailProgramTookIsToldAsSavedWithItsPlace) {
    // Replaces the accepting hand-off from SetUp before anything is sent; TearDown clears it.
    services::MailOutbox::shared().setHandOff([](const core::files::Path&) { return false; });
    const auto composer = chooseMail(0);
    ASSERT_TRUE(composer);
    composer->send();
    core::BackgroundPool::shared().waitUntilIdle(); // the mail is written off the main thread
    harness.settle(1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_NE(alert->message().find("не отправлено"), std::string::npos) << alert->message();
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(outbox))
        written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u) << "kept, and not marked as taken";
    // The user has to find the mail by hand, so the alert must name the full path of the file.
    EXPECT_NE(alert->message().find(written.front().string()), std::string::npos) << alert->message();
}

TEST_F(SendingFixture, AFailedWriteIsToldAsFailed) {
    const auto composer = chooseMail(0);
    ASSERT_TRUE(composer);
    // A file where the outbox folder should be: nothing can be written (even for root).
    std::filesystem::remove_all(outbox);
    // Done after the composer is open, so only the write can fail. The hand-off would still accept
    // the mail, which shows that a failed write is not reported as sent.
    ASSERT_TRUE(core::files::writeFileAtomically(outbox, std::string("not a folder")));
    composer->send();
    core::BackgroundPool::shared().waitUntilIdle(); // the mail is written off the main thread
    harness.settle(1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Не удалось отправить сообщение");
}

TEST_F(SendingFixture, SmsIsNotAvailableOnTheDesktop) {
    tapSendButton(false);
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
    ASSERT_TRUE(alert);
    EXPECT_NE(alert->message().find("SMS"), std::string::npos) << alert->message();
    // The alert takes the composer's place: nothing is presented over the list.
    EXPECT_FALSE(harness.navigation()->presentedViewController());
}

TEST_F(SendingFixture, AnAvailableMessageComposerGetsThePlainText) {
    // The availability is a static setting, so it is put back right after the tap and before the
    // first fatal check; a failing test then cannot leave SMS switched on for the others.
    services::MessageComposeViewController::setAvailableForTesting(true);
    tapSendButton(false);
    services::MessageComposeViewController::setAvailableForTesting(false);
    const auto composer = std::dynamic_pointer_cast<services::MessageComposeViewController>(
        harness.navigation()->presentedViewController());
    ASSERT_TRUE(composer);
    // The SMS text has real line breaks, whereas the mail body uses "<br>".
    EXPECT_NE(composer->body().find('\n'), std::string::npos);
    EXPECT_EQ(composer->body().find("<br>"), std::string::npos);
    composer->finish(services::MessageComposeResult::Cancelled);
    harness.settle(1);
    EXPECT_FALSE(ui::AlertBase::visibleAlert()) << "a cancel says nothing";
}

} // namespace
