/*
 * Runs accounts through their whole life on a real directory: sign-up, sign-in, password checks
 * and changes, failed attempts, backup, restore and deletion. Most requests are queued on the
 * registry's account queue and answer on the main loop, so a test calls settle() before it reads
 * an answer; calls that work at once are made inside sync() on that queue where they touch the
 * open store. A second object over the same directory stands for a new run of the program and
 * shows what really reached the disk. Answers of optional type keep three outcomes apart: true,
 * false, and no value when the question could not be settled.
 */
#include "model/account/DAccount.h"

#include "AccountTestSupport.h"
#include "model/documents/DImage.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"
#include "model/store/PStore.h"
#include "support/FileTestSupport.h"

#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using accounttest::Answer;
using model::DAccount;
using model::Domain;
using model::PPassword;

class DAccountTest : public accounttest::DomainTest {
protected:
    // A PIN account holding one passport: a holder with a photograph and two scans (three pictures).
    std::shared_ptr<DAccount> accountWithPictures() {
        auto account = signUp(PPassword::pinPassword("1234", "дача"));
        auto passport = std::make_shared<model::DRuPassport>();
        auto holder = std::make_shared<model::DPerson>();
        holder->setLastName("Иванова");
        holder->setPhoto(model::DImage::initWithImage(picture(0.1)));
        passport->setPerson(holder);
        passport->setScans(
            {model::DScan::initWithImage(picture(0.2)), model::DScan::initWithImage(picture(0.3))});
        addDocuments(account, {passport});
        // The holder's photograph and the two scans each have a file of their own. Later tests
        // count on this 3.
        EXPECT_EQ(imageFileCount(account), 3u);
        return account;
    }

    // A new object for the same directory, as a new run would open it.
    std::shared_ptr<DAccount> reopened(const std::shared_ptr<DAccount>& account) {
        auto opened = DAccount::initWithURL(account->accountURL(), domain);
        EXPECT_TRUE(opened.ok());
        return opened.ok() ? *opened : nullptr;
    }

    // Every scan picture of the signed-in account decrypts, on the account queue.
    void expectPicturesOpen(const std::shared_ptr<DAccount>& account) {
        // Statistics exist only while the account is signed in, so call this after a successful
        // sign-in. It looks at the two scans, not at the holder's photograph.
        const auto documents = account->statistics()->allDocuments();
        ASSERT_TRUE(documents && documents->size() == 1u);
        const auto scans = documents->front()->scans();
        ASSERT_EQ(scans.size(), 2u);
        domain->queue()->sync([&] {
            for (const auto& scan : scans) {
                auto image = scan->fullImageWithError();
                EXPECT_TRUE(image.ok()) << image.error().describe();
            }
        });
    }

    // A file that cannot be read gives empty bytes, the same as an empty file.
    static core::Bytes bytesOf(const core::files::Path& path) {
        return testing_support::readBytes(path).valueOr({});
    }
};

// Other users of the machine see nothing of an account: not its name, not how many pictures it has.
TEST_F(DAccountTest, KeepsEveryFolderAndFileToItsOwner) {
    const auto account = accountWithPictures();
    ASSERT_TRUE(account);
    int folders = 0, files = 0;
    std::error_code ec;
    // The walk visits what lies below the documents directory, not that directory itself. An error
    // ends the loop, and the check of `ec` after it keeps a broken walk from passing as a short
    // one.
    for (auto it = std::filesystem::recursive_directory_iterator(documents.path(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // lstat looks at the entry itself, so a symbolic link would be judged by its own mode and
        // not by its target's.
        struct stat info {};
        ASSERT_EQ(::lstat(it->path().c_str(), &info), 0) << it->path();
        if (S_ISDIR(info.st_mode)) {
            ++folders;
            // The mask drops the file type bits and keeps the permissions: 0700 lets the owner
            // alone list and enter a folder, 0600 lets the owner alone read and write a file.
            EXPECT_EQ(info.st_mode & 0777, 0700u) << it->path();
        } else {
            ++files;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << it->path();
        }
    }
    EXPECT_FALSE(ec) << ec.message();
    // Accounts, the account and its picture folder; the store and the three pictures.
    EXPECT_GE(folders, 3);
    EXPECT_GE(files, 4);
}

// Type and hint can be read without a password, so a screen can show them before sign-in. Settings
// and statistics stay null until there is a session.
TEST_F(DAccountTest, OpeningReadsOnlyTheHeader) {
    const auto created = signUp(PPassword::masterPassword("пароль", "подсказка"));
    const auto opened = reopened(created);
    EXPECT_EQ(opened->passwordType(), PPassword::master);
    EXPECT_EQ(opened->passwordHint(), "подсказка");
    EXPECT_FALSE(opened->isSignedIn());
    EXPECT_EQ(opened->settings(), nullptr);
    EXPECT_EQ(opened->statistics(), nullptr);

    EXPECT_FALSE(DAccount::initWithURL(documents.path() / "nothing here", domain).ok());
    // Each fallback is the value the check rejects, so an error fails the test instead of passing
    // for an answer. The two passwords differ only in the case of their first letter.
    EXPECT_EQ(DAccount::checkPassword("пароль", created->accountURL()).valueOr(false), true);
    EXPECT_EQ(DAccount::checkPassword("Пароль", created->accountURL()).valueOr(true), false);
    EXPECT_FALSE(DAccount::checkPassword("пароль", documents.path()).ok()) << "no header: the store's error";
}

// Both objects stand for one directory, yet the registry knows a single signed-in account: signing
// in through the second object signs the first one out.
TEST_F(DAccountTest, SignInLoadsTheUserWithItsDocumentsAndTakesOverTheRegistry) {
    const auto created = accountWithPictures();
    const auto account = reopened(created);
    const auto answer = signIn(account, "1234");
    EXPECT_TRUE(answer.result);
    EXPECT_FALSE(answer.error);

    EXPECT_EQ(domain->signedInAccount(), account);
    EXPECT_FALSE(created->isSignedIn()) << "the previous account is signed out";
    ASSERT_NE(account->user(), nullptr);
    const auto& folder = account->user()->folders().front();
    ASSERT_EQ(folder->documents().size(), 1u);
    EXPECT_EQ(folder->documents().front()->person()->lastName(), "Иванова");
    EXPECT_EQ(account->passwordType(), PPassword::pin);
    EXPECT_EQ(account->passwordHint(), "дача");
    ASSERT_NE(account->settings(), nullptr);
    expectPicturesOpen(account);
}

TEST_F(DAccountTest, AWrongPasswordLeavesThePreviousAccountSignedIn) {
    const auto first = signUp(PPassword::pinPassword("1111"));
    const auto second = signUp(PPassword::pinPassword("2222"));
    ASSERT_EQ(domain->signedInAccount(), second);
    const auto other = reopened(first);

    // "2222" is right for the other account, the signed-in one; "111" is too short by a digit and
    // "11111" too long; "" is empty. None may open this account or disturb the session of
    // `second`.
    for (const char* wrong : {"2222", "111", "", "11111"}) {
        SCOPED_TRACE(wrong);
        const auto answer = signIn(other, wrong);
        EXPECT_FALSE(answer.result);
        EXPECT_FALSE(answer.error) << "a wrong password is not an error";
        EXPECT_FALSE(other->isSignedIn());
        EXPECT_EQ(domain->signedInAccount(), second);
        EXPECT_TRUE(second->isSignedIn());
    }
}

// A sign-in on an account that is already open still compares the password, but neither outcome
// touches the session: a wrong one does not close it, a right one keeps the same user object.
TEST_F(DAccountTest, TheSignedInAccountStillChecksThePassword) {
    const auto account = signUp(PPassword::pinPassword("4321"));
    const auto user = account->user();

    const auto wrong = signIn(account, "0000");
    EXPECT_FALSE(wrong.result);
    EXPECT_FALSE(wrong.error);
    EXPECT_TRUE(account->isSignedIn()) << "a failed attempt does not sign out";

    const auto right = signIn(account, "4321");
    EXPECT_TRUE(right.result);
    EXPECT_EQ(account->user(), user) << "nothing was opened again";
    EXPECT_EQ(domain->signedInAccount(), account);
}

TEST_F(DAccountTest, ASignInWhoseFutureIsCancelledEndsSignedOut) {
    const auto created = signUp(PPassword::pinPassword("1234"));
    const auto account = reopened(created);
    Answer<bool> answer;
    auto future = account->signInWithPassword("1234", answer.recorder());
    future->cancel(); // before it has run: the sign-in still happens, then is undone
    settle();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.result);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code, core::kUserCancelledErrorCode);
    EXPECT_FALSE(account->isSignedIn());
    // The sign-in had already taken over from the previous account when it was undone, and undoing
    // it does not bring that session back. Nobody is signed in at the end.
    EXPECT_FALSE(created->isSignedIn());
    EXPECT_EQ(domain->signedInAccount(), nullptr);
}

TEST_F(DAccountTest, AStoreThatCannotBeDecryptedFailsWithItsError) {
    const auto created = signUp(PPassword::pinPassword("1234"));
    const auto storeURL = DAccount::storeURLWithAccountURL(created->accountURL());
    auto text = core::textOf(bytesOf(storeURL));
    // The marker is 8 characters long, so the offset of 20 below lands on the thirteenth character
    // of the value.
    const auto data = text.find("\"data\":\"");
    ASSERT_NE(data, std::string::npos);
    // Swapping to 'B' when the character is 'A', and to 'A' otherwise, changes it in every case
    // and keeps the length of the text.
    text[data + 20] = text[data + 20] == 'A' ? 'B' : 'A'; // inside the container, past its header
    ASSERT_TRUE(core::files::writeFileAtomically(storeURL, std::string_view(text)).ok());

    const auto account = reopened(created);
    const auto answer = signIn(account, "1234");
    EXPECT_FALSE(answer.result);
    ASSERT_TRUE(answer.error) << "the header accepts the password, the data does not open";
    EXPECT_FALSE(account->isSignedIn());
}

// Sign-out reports whether there was a session to end: true the first time, false when repeated.
// The settings outlive it, while the user, the statistics and the hint do not.
TEST_F(DAccountTest, SignOutDropsTheUserAndForgetsTheHint) {
    const auto account = signUp(PPassword::pinPassword("1234", "hint"));
    ASSERT_NE(account->statistics(), nullptr);
    EXPECT_EQ(account->statistics(), account->statistics()) << "made once";
    domain->queue()->sync([&] { EXPECT_TRUE(account->signOutWithError()); });
    EXPECT_FALSE(account->isSignedIn());
    EXPECT_EQ(account->statistics(), nullptr);
    EXPECT_EQ(account->passwordHint(), std::nullopt);
    EXPECT_NE(account->settings(), nullptr);
    EXPECT_EQ(domain->signedInAccount(), nullptr);
    domain->queue()->sync([&] { EXPECT_FALSE(account->signOutWithError()); });
}

TEST_F(DAccountTest, CheckingThePasswordComparesWithTheOpenStore) {
    const auto account = signUp(PPassword::masterPassword("Secret"));
    struct Case {
        const char* text;
        bool matches;
    };
    // The comparison is exact: case counts, a trailing space is not trimmed, and an empty text is
    // an ordinary wrong password.
    for (const auto& c :
         {Case{"Secret", true}, Case{"secret", false}, Case{"Secret ", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        Answer<std::optional<bool>> answer;
        account->checkPassword(c.text, answer.recorder());
        EXPECT_EQ(answer.calls, 0) << "never inside the call";
        settle();
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.result, std::optional<bool>(c.matches));
        EXPECT_FALSE(answer.error);
    }

    // A cancelled check stays silent, unlike a cancelled sign-in, which still answers with the
    // user-cancelled error.
    Answer<std::optional<bool>> skipped;
    account->checkPassword("Secret", skipped.recorder())->cancel();
    settle();
    EXPECT_EQ(skipped.calls, 0) << "cancelled before its answer arrived: no answer";

    // Signed out, there is nothing to compare with: an error, never a "wrong password" that a
    // screen would count towards self-destruction.
    domain->queue()->sync([&] { account->signOutWithError(); });
    Answer<std::optional<bool>> signedOut;
    account->checkPassword("Secret", signedOut.recorder());
    settle();
    EXPECT_FALSE(signedOut.result.has_value());
    ASSERT_TRUE(signedOut.error);
    EXPECT_EQ(signedOut.error->domain, DAccount::kErrorDomain);
}

// The lock screen's check must not wait behind a long backup on the account queue: it answers on
// the main loop while the queue is held, and what the queue then does (a sign-out, an erasure)
// reaches the checks made after it.
TEST_F(DAccountTest, APasswordCheckAnswersWhileTheAccountQueueIsHeld) {
    const auto account = signUp(PPassword::pinPassword("2580", "столбик"));
    // The queue stays blocked until this promise is set. Being serial, it runs nothing queued
    // later before that.
    std::promise<void> release;
    auto gate = release.get_future().share();
    domain->queue()->async([gate] { gate.wait(); });
    // Runs the main loop alone. settle() would drain the queue first, and that would wait for a
    // gate which this very thread has yet to open.
    const auto runAnswers = [] { core::RunLoop::main().runUntilIdle(); };

    Answer<std::optional<bool>> right;
    Answer<std::optional<bool>> wrong;
    account->checkPassword("2580", right.recorder());
    account->checkPassword("0852", wrong.recorder());
    runAnswers();
    EXPECT_EQ(right.calls, 1);
    EXPECT_EQ(right.result, std::optional<bool>(true));
    EXPECT_FALSE(right.error);
    EXPECT_EQ(wrong.calls, 1);
    EXPECT_EQ(wrong.result, std::optional<bool>(false));
    EXPECT_FALSE(wrong.error);

    // Work queued behind the held block has not run: the account is still signed in for the check.
    Answer<std::optional<bool>> erased;
    // Queued behind the gate, so the erasure has been asked for but has not begun. The check that
    // follows must still see an open account.
    account->deleteWithCompletion(erased.recorder());
    Answer<std::optional<bool>> beforeErasure;
    account->checkPassword("2580", beforeErasure.recorder());
    runAnswers();
    EXPECT_EQ(beforeErasure.result, std::optional<bool>(true));
    EXPECT_EQ(erased.calls, 0);

    // With the gate open, settle() runs the erasure and delivers its answer; checks made after
    // this see the account as gone.
    release.set_value();
    settle();
    ASSERT_EQ(erased.result, std::optional<bool>(true));
    Answer<std::optional<bool>> afterErasure;
    account->checkPassword("2580", afterErasure.recorder());
    settle();
    EXPECT_EQ(afterErasure.calls, 1);
    EXPECT_FALSE(afterErasure.result.has_value()) << "a deleted account accepts no PIN";
    ASSERT_TRUE(afterErasure.error);
    EXPECT_EQ(afterErasure.error->code, DAccount::kNotSignedIn);
}

// An earlier build could leave a picture empty. Such an account still opens, that scan shows as a
// picture that cannot be shown, and a PIN change goes through: the damaged picture stays as it was
// and the answer names it; every other picture opens with the new PIN, nothing else is lost.
TEST_F(DAccountTest, AnAccountHoldingAnEmptyPictureOpensAndChangesItsPin) {
    const auto first = accountWithPictures();
    const auto scans = first->statistics()->allDocuments()->front()->scans();
    // A picture's file carries the uid of its reference as its name, which is how the test finds
    // the right file to empty.
    const std::string damaged = scans.front()->image()->ref()->uid();
    const auto damagedFile = DAccount::imageStoreURLWithAccountURL(first->accountURL()) / damaged;
    // Signed out first, so the damage is met by an account that opens afresh and not by an object
    // that may still hold the picture.
    domain->queue()->sync([&] { (void)first->signOutWithError(); });
    ASSERT_TRUE(core::files::writeFileAtomically(damagedFile, std::string_view{}).ok());

    const auto account = reopened(first);
    ASSERT_TRUE(signIn(account, "1234").result);
    const auto documents = account->statistics()->allDocuments();
    ASSERT_TRUE(documents && documents->size() == 1u);
    const auto opened = documents->front()->scans();
    ASSERT_EQ(opened.size(), 2u);
    // The scans keep their order through saving and loading, so index 0 is still the damaged one.
    domain->queue()->sync([&] {
        EXPECT_FALSE(opened[0]->fullImageWithError().ok()) << "the empty picture cannot be shown";
        EXPECT_TRUE(opened[1]->fullImageWithError().ok());
    });

    Answer<std::optional<bool>> answer;
    // No progress callback is passed; a password change works without one.
    account->changePassword(PPassword::pinPassword("5678"), nullptr, answer.recorder());
    settle();
    ASSERT_EQ(answer.calls, 1);
    // A true result together with an error is a change that went through with a remark. A caller
    // who takes any error for failure would wrongly tell the user that the old PIN still holds.
    EXPECT_EQ(answer.result, std::optional<bool>(true));
    ASSERT_TRUE(answer.error) << "the answer says which picture stayed as it was";
    EXPECT_TRUE(answer.error->is(DAccount::kErrorDomain, DAccount::kPicturesLeftAsTheyWere));
    EXPECT_NE(answer.error->message.find(damaged), std::string::npos) << answer.error->message;
    // The damaged file is carried over still empty, and the count stays 3: nothing is dropped
    // because it could not be re-encrypted.
    EXPECT_TRUE(bytesOf(damagedFile).empty());
    EXPECT_EQ(imageFileCount(account), 3u);

    // `again` takes its place from the directory after the change, so signing in with "5678" shows
    // that the new PIN reached the disk.
    const auto again = reopened(account);
    domain->queue()->sync([&] { (void)account->signOutWithError(); });
    ASSERT_TRUE(signIn(again, "5678").result);
    const auto after = again->statistics()->allDocuments();
    ASSERT_TRUE(after && after->size() == 1u);
    ASSERT_NE(after->front()->person(), nullptr);
    EXPECT_EQ(after->front()->person()->lastName(), "Иванова");
    const auto scansAfter = after->front()->scans();
    ASSERT_EQ(scansAfter.size(), 2u);
    domain->queue()->sync([&] {
        EXPECT_FALSE(scansAfter[0]->fullImageWithError().ok());
        EXPECT_TRUE(scansAfter[1]->fullImageWithError().ok());
        // The photograph is the third picture and is not among the scans, so it needs a look of
        // its own.
        auto photo = after->front()->person()->photo()->fullImageWithError();
        EXPECT_TRUE(photo.ok()) << photo.error().describe();
    });
}

// The account goes from a PIN to a master password, so type, hint and key all change at once.
TEST_F(DAccountTest, AChangedPasswordOpensEverythingAndTheOldOneNothing) {
    const auto account = accountWithPictures();
    std::vector<std::size_t> indexes;
    std::size_t reportedCount = 0;
    Answer<std::optional<bool>> answer;
    account->changePassword(
        PPassword::masterPassword("новый пароль", "новая подсказка"),
        [&](std::size_t index, std::size_t count, double, bool&) {
            // The callback records into plain locals, which is sound because they are read only
            // after settle() has let the queue finish.
            indexes.push_back(index);
            reportedCount = count;
        },
        answer.recorder());
    settle();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.result, std::optional<bool>(true));
    EXPECT_FALSE(answer.error);
    // One report for each picture, in order and counted from 0, with the total of 3 given every
    // time it is called.
    EXPECT_EQ(indexes, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(reportedCount, 3u);

    EXPECT_EQ(account->passwordType(), PPassword::master);
    EXPECT_EQ(account->passwordHint(), "новая подсказка");
    EXPECT_EQ(DAccount::checkPassword("1234", account->accountURL()).valueOr(true), false);
    EXPECT_EQ(DAccount::checkPassword("новый пароль", account->accountURL()).valueOr(false), true);
    // The object that made the change keeps working with the new password, with no new sign-in;
    // `again` below proves the same from disk.
    expectPicturesOpen(account);

    const auto again = reopened(account);
    EXPECT_EQ(again->passwordType(), PPassword::master);
    EXPECT_FALSE(signIn(again, "1234").result);
    EXPECT_TRUE(signIn(again, "новый пароль").result);
    expectPicturesOpen(again);
}

// Both ways of stopping a change half-way: the progress flag, and cancelling the operation.
TEST_F(DAccountTest, AChangeStoppedHalfWayLeavesTheOldPasswordOverEverything) {
    for (const bool throughFlag : {true, false}) {
        SCOPED_TRACE(throughFlag ? "progress flag" : "operation cancelled");
        const auto account = accountWithPictures();
        const auto storeBefore = bytesOf(DAccount::storeURLWithAccountURL(account->accountURL()));

        std::promise<void> release;
        auto gate = release.get_future().share();
        // The progress callback cancels through `operation`, captured by reference. Holding the
        // queue until the assignment is done keeps the callback from using a null pointer.
        domain->queue()->async([gate] { gate.wait(); });
        std::shared_ptr<model::BlockOperation> operation;
        int calls = 0;
        Answer<std::optional<bool>> answer;
        operation = account->changePassword(
            PPassword::pinPassword("9999"),
            [&](std::size_t index, std::size_t, double, bool& stop) {
                ++calls;
                // Stopping at the second of three pictures leaves one already re-encrypted and one
                // untouched, so the copy is truly half-made.
                if (index == 1) {
                    if (throughFlag)
                        stop = true;
                    else
                        operation->cancel();
                }
            },
            answer.recorder());
        release.set_value();
        settle();

        ASSERT_EQ(answer.calls, 1);
        EXPECT_FALSE(answer.result.has_value());
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code, core::kUserCancelledErrorCode);
        // The flag ends the loop at once, after the reports for 0 and 1. Cancelling the operation
        // does not stop the next report, so 2 comes as well, yet the change is still refused
        // before it takes effect.
        EXPECT_EQ(calls, throughFlag ? 2 : 3);
        EXPECT_FALSE(core::files::exists(account->accountURL() / "temp"));
        // The store file is the same byte for byte, and the preparation directory is gone: the
        // change works on a copy and replaces the original only at the end.
        EXPECT_EQ(bytesOf(DAccount::storeURLWithAccountURL(account->accountURL())), storeBefore);
        EXPECT_EQ(account->passwordType(), PPassword::pin);
        EXPECT_EQ(account->passwordHint(), "дача");

        const auto again = reopened(account);
        EXPECT_FALSE(signIn(again, "9999").result);
        EXPECT_TRUE(signIn(again, "1234").result);
        expectPicturesOpen(again);
        ASSERT_TRUE(again->deleteWithError().ok());
    }
}

TEST_F(DAccountTest, AChangeThatFailsSaysSoAndKeepsTheOldPassword) {
    const auto account = accountWithPictures();
    // Something that is not a directory stands where the change prepares its copy.
    ASSERT_TRUE(core::files::writeFileAtomically(account->accountURL() / "temp", std::string_view("x")).ok());
    Answer<std::optional<bool>> answer;
    account->changePassword(PPassword::pinPassword("5555"), nullptr, answer.recorder());
    settle();
    ASSERT_EQ(answer.calls, 1);
    // A failed change answers false, whereas a cancelled one has no value. That lets a caller tell
    // the user about a failure and keep quiet about a cancellation.
    EXPECT_EQ(answer.result, std::optional<bool>(false));
    ASSERT_TRUE(answer.error) << "a failure is never a bare no";
    EXPECT_FALSE(answer.error->isUserCancelled());
    EXPECT_EQ(DAccount::checkPassword("1234", account->accountURL()).valueOr(false), true);
    expectPicturesOpen(account);

    domain->queue()->sync([&] { account->signOutWithError(); });
    Answer<std::optional<bool>> signedOut;
    account->changePassword(PPassword::pinPassword("5555"), nullptr, signedOut.recorder());
    settle();
    // Here too the answer is false with an error, unlike checkPassword(), which gives no value
    // when signed out.
    EXPECT_EQ(signedOut.result, std::optional<bool>(false));
    ASSERT_TRUE(signedOut.error);
    EXPECT_EQ(signedOut.error->code, DAccount::kNotSignedIn);
}

// Deletion ends the session, and unlike a plain sign-out it drops the settings too.
TEST_F(DAccountTest, DeletionRemovesTheDirectoryAndAFailedOneSaysSo) {
    const auto account = accountWithPictures();
    Answer<std::optional<bool>> deleted;
    account->deleteWithCompletion(deleted.recorder());
    settle();
    EXPECT_EQ(deleted.result, std::optional<bool>(true));
    EXPECT_FALSE(deleted.error);
    EXPECT_FALSE(core::files::exists(account->accountURL()));
    EXPECT_FALSE(account->isSignedIn());
    EXPECT_EQ(account->settings(), nullptr);
    EXPECT_EQ(domain->signedInAccount(), nullptr);
    EXPECT_TRUE(domain->accounts()->empty());

    Answer<std::optional<bool>> again;
    // The directory is already gone, so the second attempt fails with the system's own error for a
    // missing file instead of counting as done.
    account->deleteWithCompletion(again.recorder());
    settle();
    EXPECT_EQ(again.result, std::optional<bool>(false));
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->code, ENOENT);
}

TEST_F(DAccountTest, SelfDestructionFollowsTheAttemptsAndTheFlag) {
    const auto account = signUp(PPassword::pinPassword("1234"));
    // `opened` is never signed in, so it has to judge by the file's header, while `account` judges
    // by its open settings. Both must agree.
    const auto opened = reopened(account);
    struct Case {
        int attempts;
        bool enabled;
        bool destruct;
    };
    // The threshold is 10 attempts: with the flag on, 9 spares the account and 10 does not. With
    // it off, no count in the table destroys anything.
    const Case cases[] = {{0, true, false},  {9, true, false},   {10, true, true},  {11, true, true},
                          {9, false, false}, {10, false, false}, {11, false, false}};
    for (const bool enabled : {true, false}) {
        account->settings()->setSelfDestructionEnabled(enabled);
        // The changed flag has to be written to the store file before `opened` can see it in the
        // header.
        settle();
        for (const auto& c : cases) {
            if (c.enabled != enabled)
                continue;
            SCOPED_TRACE(testing::Message() << c.attempts << (enabled ? " on" : " off"));
            EXPECT_EQ(account->shouldSelfDestructAfterPasswordAttempts(c.attempts), c.destruct)
                << "by the settings";
            EXPECT_EQ(opened->shouldSelfDestructAfterPasswordAttempts(c.attempts), c.destruct)
                << "by the header";
        }
    }
    // `opened` reads the header anew for each question. With the file gone it answers no, so an
    // unreadable account is never a reason to erase.
    ASSERT_TRUE(core::files::removeAll(DAccount::storeURLWithAccountURL(account->accountURL())).ok());
    EXPECT_FALSE(opened->shouldSelfDestructAfterPasswordAttempts(10)) << "no header: no";
}

TEST_F(DAccountTest, FailedAttemptsOutliveTheProcessBesideTheStoreUntilARightPassword) {
    const auto account = signUp(PPassword::pinPassword("1234"));
    const auto store = DAccount::storeURLWithAccountURL(account->accountURL());
    const auto storeBytes = bytesOf(store);
    EXPECT_EQ(account->failedPasswordAttempts(), 0);
    // Each call adds one and returns the new total, which the caller can pass on to the
    // self-destruction check.
    for (int expected = 1; expected <= 9; ++expected) {
        const auto count = account->recordFailedPasswordAttempt();
        ASSERT_TRUE(count.ok()) << count.error().describe();
        EXPECT_EQ(*count, expected);
    }
    EXPECT_EQ(bytesOf(store), storeBytes) << "the count is never written into the store";

    // A new run opens the same directory: the nine are still there, and the tenth counts as such.
    const auto opened = reopened(account);
    EXPECT_EQ(opened->failedPasswordAttempts(), 9);
    // The count lives in a file of the account directory, not in the object: `opened` continues at
    // 10 after the nine recorded through `account`.
    EXPECT_EQ(opened->recordFailedPasswordAttempt().valueOr(0), 10);
    account->settings()->setSelfDestructionEnabled(true);
    settle();
    EXPECT_TRUE(opened->shouldSelfDestructAfterPasswordAttempts(opened->failedPasswordAttempts()));

    ASSERT_TRUE(opened->resetFailedPasswordAttempts().ok());
    // The reset through one object shows at once in the other, for the same reason.
    EXPECT_EQ(account->failedPasswordAttempts(), 0);
    EXPECT_FALSE(core::files::exists(account->accountURL() / DAccount::kFailedAttemptsFileName));
    EXPECT_TRUE(opened->resetFailedPasswordAttempts().ok()) << "nothing to forget is no failure";

    ASSERT_TRUE(account->recordFailedPasswordAttempt().ok());
    ASSERT_TRUE(account->deleteWithError().ok());
    EXPECT_FALSE(core::files::exists(account->accountURL())) << "the count goes with the account";
}

TEST_F(DAccountTest, ACountThatCannotBeKeptIsAnErrorAndAStrangeFileReadsAsNone) {
    const auto account = signUp(PPassword::pinPassword("1234"));
    const auto attempts = account->accountURL() / DAccount::kFailedAttemptsFileName;
    // Text that is no number reads as zero attempts, and the next recorded attempt replaces it and
    // starts from 1.
    ASSERT_TRUE(core::files::writeFileAtomically(attempts, std::string_view("many")).ok());
    EXPECT_EQ(account->failedPasswordAttempts(), 0);
    EXPECT_EQ(account->recordFailedPasswordAttempt().valueOr(0), 1);

    // A directory standing in the file's place: the write fails and says so.
    ASSERT_TRUE(core::files::removeAll(attempts).ok());
    // The entry inside keeps the directory from being empty, so a file cannot simply take its
    // place. Reading the count still gives 0, while recording returns an error.
    ASSERT_TRUE(core::files::createDirectories(attempts / "blocked").ok());
    const auto blocked = account->recordFailedPasswordAttempt();
    EXPECT_FALSE(blocked.ok()) << "an attempt that could not be kept is not passed over in silence";
    EXPECT_EQ(account->failedPasswordAttempts(), 0);
}

TEST_F(DAccountTest, ABackupReplacesTheSignedInAccountsDataWhenItsPasswordOpensIt) {
    const auto source = accountWithPictures();
    // An interval of 3 minutes marks the source's settings, so finding it later shows that the
    // settings came across with the documents.
    source->settings()->setPasswordGuardInterval(model::PasswordGuardInterval::fromMinutes(3));
    settle();
    const auto backup = domain->backupURL();
    // The copy is made while the source is the signed-in account; the sign-up after it moves the
    // session to the account that will receive the backup.
    ASSERT_TRUE(core::files::copy(source->accountURL(), backup).ok());
    const auto account = signUp(PPassword::masterPassword("target", "t"));
    const auto storeURL = DAccount::storeURLWithAccountURL(account->accountURL());
    const auto before = bytesOf(storeURL);

    core::Status wrong = core::success();
    // "target" opens the receiving account but not the backup. The backup's own password is what
    // counts, and it is tested before anything is moved.
    domain->queue()->sync([&] { wrong = account->unarchiveByMovingAtURL(backup, "target"); });
    ASSERT_FALSE(wrong.ok());
    EXPECT_TRUE(wrong.error().is(Domain::kErrorDomain, Domain::kBackupPasswordRejected));
    EXPECT_EQ(bytesOf(storeURL), before) << "untouched";
    EXPECT_TRUE(core::files::isDirectory(backup));

    core::Status right = core::success();
    domain->queue()->sync([&] { right = account->unarchiveByMovingAtURL(backup, "1234"); });
    ASSERT_TRUE(right.ok()) << right.error().describe();
    EXPECT_FALSE(core::files::exists(backup / "ob")) << "moved in, not copied";
    EXPECT_EQ(imageFileCount(account), 3u);
    EXPECT_EQ(account->user()->folders().front()->documents().size(), 1u);
    EXPECT_EQ(account->settings()->passwordGuardInterval()->toMinutes(), 3);
    // The account takes on the backup's password along with its data: it was made with a master
    // password and is now a PIN account.
    EXPECT_EQ(account->passwordType(), PPassword::pin);
    expectPicturesOpen(account);
}

TEST_F(DAccountTest, ARestoredDirectoryBecomesANewAccountUnderAFreshName) {
    const auto source = accountWithPictures();
    const auto staged = documents.path() / "Backup";
    ASSERT_TRUE(core::files::copy(source->accountURL(), staged).ok());

    // The staged directory is moved under the accounts folder with a name of its own, so it can
    // stand beside the account it was copied from.
    auto moved = DAccount::createAccountWithBaseURL(domain->accountsURL(), staged, domain);
    ASSERT_TRUE(moved.ok());
    ASSERT_NE(*moved, nullptr);
    EXPECT_FALSE(core::files::exists(staged));
    EXPECT_EQ((*moved)->accountURL().parent_path(), domain->accountsURL());
    EXPECT_NE((*moved)->accountURL(), source->accountURL());
    EXPECT_FALSE((*moved)->isSignedIn());
    EXPECT_EQ((*moved)->passwordHint(), "дача");
    EXPECT_TRUE(signIn(*moved, "1234").result);

    // The first call moved the staged directory away. Finding nothing to restore is a success with
    // a null account, so callers must check the pointer as well as the status.
    auto nothing = DAccount::createAccountWithBaseURL(domain->accountsURL(), staged, domain);
    ASSERT_TRUE(nothing.ok());
    EXPECT_EQ(*nothing, nullptr);
}

} // namespace
