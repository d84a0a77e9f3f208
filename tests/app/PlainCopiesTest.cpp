/*
 * Checks where readable copies of documents, as mail and prints, are written and when they are
 * removed. The first test follows the outbox and print folders from nobody signed in to a newly
 * created account; the second fills two outboxes and runs the clean-up done at start. Both work in
 * a temporary documents directory, but the mail and print folders are shared by the whole process.
 */
#include "app/PlainCopies.h"

#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/store/PPassword.h"
#include "platform/core/Files.h"
#include "platform/services/MailOutbox.h"
#include "platform/ui/system/PrintInteractionController.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using model::DAccount;

// The folder is created first, since the outboxes do not exist yet. The tests look only at whether
// a file is there, so its content does not matter.
void putFile(const std::filesystem::path& file) {
    ASSERT_TRUE(core::files::createDirectories(file.parent_path()).ok());
    ASSERT_TRUE(core::files::writeFileAtomically(file, std::string_view("card 4276 1234")).ok());
}

// Mail and printed scans are written into the signed-in account's own folders; with nobody signed
// in no mail can be written at all.
TEST(PlainCopies, MailAndPrintsGoToTheSignedInAccount) {
    testing_support::TemporaryDirectory documents;
    const auto domain = model::Domain::create(documents.path());
    const PlainCopies copies(domain);
    copies.routeToSignedInAccount();
    EXPECT_FALSE(services::MailOutbox::shared().folder().has_value());
    EXPECT_FALSE(services::MailOutbox::shared().canSendMail());

    // Creating the account also signs it in. Routing was asked for once, before there was an
    // account, and the folders must follow without another call.
    const auto account = DAccount::createAccountWithPassword(model::PPassword::pinPassword("2580"),
                                                             domain->accountsURL(), domain);
    ASSERT_TRUE(account.ok()) << account.error().describe();
    const auto accountURL = (*account)->accountURL();
    EXPECT_EQ(services::MailOutbox::shared().folder(), DAccount::outboxURLWithAccountURL(accountURL));
    EXPECT_EQ(services::PrintInteractionController::outboxFolder(),
              DAccount::printURLWithAccountURL(accountURL));
    const auto sent = services::MailOutbox::shared().send({});
    ASSERT_TRUE(sent.ok());
    EXPECT_EQ(sent->message.parent_path(), DAccount::outboxURLWithAccountURL(accountURL));

    // Cleared so that later tests in this process do not find folders inside this test's temporary
    // directory.
    services::MailOutbox::shared().setFolder(std::nullopt);
    services::PrintInteractionController::setOutboxFolder(std::nullopt);
}

// At start, the mail the mail program took goes from every account's outbox and from the shared
// one of older builds; what it did not take stays.
TEST(PlainCopies, TheStartRemovesOnlyTheMailTheMailProgramTook) {
    testing_support::TemporaryDirectory documents;
    const auto domain = model::Domain::create(documents.path());
    // No account is created here; a folder under the accounts directory is enough for its outbox
    // to be cleaned.
    const auto one = DAccount::outboxURLWithAccountURL(domain->accountsURL() / "ONE");
    const auto shared = model::Domain::sharedCopyFolders(documents.path()).front();
    for (const auto& outbox : {one, shared}) {
        putFile(outbox / "taken.eml");
        // The mark is a second file beside the mail, named after it with the suffix added;
        // "kept.eml" has none and must stay.
        putFile(outbox / ("taken.eml" + std::string(services::MailOutbox::kTakenSuffix)));
        putFile(outbox / "kept.eml");
    }
    ASSERT_TRUE(PlainCopies(domain).removeTakenMail().ok());
    for (const auto& outbox : {one, shared}) {
        EXPECT_FALSE(core::files::exists(outbox / "taken.eml")) << outbox;
        EXPECT_TRUE(core::files::isFile(outbox / "kept.eml")) << outbox;
    }
}

} // namespace
