/*
 * Runs accounts through sign-up, sign-in, password change, settings and deletion on the domain's
 * real queue, with extra threads reading at the same time. Calls that finish later hand their
 * result to an Answer, and settle() must run before that Answer is read or goes out of scope. One
 * test follows two accounts through their whole life; the other keeps reading an account while it
 * is signed in and out.
 */
#include "AccountTestSupport.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using accounttest::Answer;
using model::DAccount;
using model::PPassword;

class AccountLifeConcurrency : public accounttest::DomainTest {
protected:
    // Matches by directory, because the object in the listing need not be the one passed in. A
    // missing account records a failure and gives null, so callers check the result before using
    // it.
    std::shared_ptr<DAccount> listed(const std::shared_ptr<DAccount>& account) {
        const auto accounts = domain->accounts();
        EXPECT_TRUE(accounts.has_value());
        // value_or returns a vector by value, which the loop keeps alive until it ends. A listing
        // that failed becomes an empty one and falls through to the failure below.
        for (const auto& candidate : accounts.value_or(std::vector<std::shared_ptr<DAccount>>{}))
            if (candidate->accountURL() == account->accountURL())
                return candidate;
        ADD_FAILURE() << "not listed: " << account->accountURL();
        return nullptr;
    }

    static std::shared_ptr<model::DDocument> passport(const char* lastName, double shade) {
        auto document = std::make_shared<model::DRuPassport>();
        auto holder = std::make_shared<model::DPerson>();
        holder->setLastName(std::string(lastName));
        document->setPerson(holder);
        document->setScans({model::DScan::initWithImage(picture(shade))});
        return document;
    }

    // Asks for last-name suggestions and waits for the reply, checking that the completion came
    // exactly once.
    std::optional<model::DStatistics::Values> suggestions(const std::shared_ptr<DAccount>& account) {
        Answer<std::optional<model::DStatistics::Values>> answer;
        const auto lastNames = model::DStatistics::nameAttribute(
            [](const model::DDocument& document, model::DStatisticsOptions&) {
                model::DStatistics::Values values;
                // A document may have several persons; those without a last name add nothing.
                for (const auto& person : document.persons())
                    if (person.lastName())
                        values.emplace_back(*person.lastName());
                return values;
            },
            false);
        account->statistics()->statisticsForAttribute(lastNames, std::string(), answer.recorder());
        settle();
        EXPECT_EQ(answer.calls, 1);
        return answer.result;
    }
};

// An account's whole life on the real account queue, every answer taken on the main loop.
TEST_F(AccountLifeConcurrency, FromSignUpToSelfDestruction) {
    // Sign up with a PIN, then a second account with a master password, which signs the first out.
    const auto pinAccount = signUp(PPassword::pinPassword("2468", "чётные"));
    ASSERT_NE(pinAccount, nullptr);
    const auto masterAccount = signUp(PPassword::masterPassword("Длинный пароль"));
    ASSERT_NE(masterAccount, nullptr);
    EXPECT_FALSE(pinAccount->isSignedIn());

    // The start screen lists the accounts on a background thread while the queue is busy.
    std::promise<std::size_t> count;
    // A failed listing is delivered as 0, so the main thread waiting on the future gets a wrong
    // count instead of waiting forever.
    std::thread lister([&] {
        const auto accounts = domain->accounts();
        count.set_value(accounts ? accounts->size() : 0);
    });
    // Gives the queue work while the other thread lists, and also sets up the end of the test,
    // where this account must survive ten failures.
    masterAccount->settings()->setSelfDestructionEnabled(false);
    EXPECT_EQ(count.get_future().get(), 2u);
    lister.join();
    settle();

    // Sign in to the PIN account as a new run would: header first, then the password.
    const auto account = listed(pinAccount);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->passwordType(), PPassword::pin);
    EXPECT_EQ(account->passwordHint(), "чётные");
    // A wrong password leaves the other account's session alone; only the right one replaces it.
    EXPECT_FALSE(signIn(account, "1357").result);
    EXPECT_EQ(domain->signedInAccount(), masterAccount);
    EXPECT_TRUE(signIn(account, "2468").result);
    EXPECT_EQ(domain->signedInAccount(), account);

    // Three documents give two suggestions: "смирнова" and "СМИРНОВА" differ only in case and
    // merge into "Смирнова".
    addDocuments(account, {passport("смирнова", 0.1), passport("СМИРНОВА", 0.2), passport("Кузнецов", 0.3)});
    EXPECT_EQ(suggestions(account),
              std::optional<model::DStatistics::Values>({std::string("Смирнова"), std::string("Кузнецов")}));

    // A password change cancelled half-way, then one that goes through.
    std::promise<void> release;
    auto gate = release.get_future().share();
    // Holds the queue until changePassword has returned and change is assigned. Otherwise the
    // progress callback could run first and call cancel() through a null pointer.
    domain->queue()->async([gate] { gate.wait(); });
    std::shared_ptr<model::BlockOperation> change;
    Answer<std::optional<bool>> cancelled;
    change = account->changePassword(
        PPassword::masterPassword("не состоится"),
        [&change](std::size_t index, std::size_t, double, bool&) {
            if (index == 1)
                change->cancel();
        },
        cancelled.recorder());
    release.set_value();
    settle();
    // A cancelled change arrives as an error marked as the user's own, leaves no "temp" directory
    // behind, and keeps the old password valid.
    ASSERT_TRUE(cancelled.error);
    EXPECT_TRUE(cancelled.error->isUserCancelled());
    EXPECT_FALSE(core::files::exists(account->accountURL() / "temp"));
    Answer<std::optional<bool>> stillOld;
    account->checkPassword("2468", stillOld.recorder());
    settle();
    EXPECT_EQ(stillOld.result, std::optional<bool>(true));

    // Atomic because progress may be reported from the queue's thread while the test runs on the
    // main one.
    std::atomic<int> progressCalls{0};
    Answer<std::optional<bool>> changed;
    account->changePassword(
        PPassword::pinPassword("8642", "наоборот"),
        [&](std::size_t, std::size_t count, double fraction, bool&) {
            ++progressCalls;
            EXPECT_EQ(count, 3u);
            EXPECT_GE(fraction, 0.0);
        },
        changed.recorder());
    settle();
    EXPECT_EQ(changed.result, std::optional<bool>(true));
    // One call for each of the three steps that the callback was told about.
    EXPECT_EQ(progressCalls.load(), 3);
    EXPECT_EQ(account->passwordHint(), "наоборот");

    // Settings, read back from the header by a fresh object.
    Answer<bool> written;
    account->settings()->setPasswordGuardInterval(model::PasswordGuardInterval::fromMinutes(2),
                                                  written.recorder());
    account->settings()->setSelfDestructionEnabled(true);
    // The new interval is visible on this object at once, before settle(); the completion reports
    // the write afterwards.
    EXPECT_EQ(account->settings()->passwordGuardInterval()->toMinutes(), 2);
    settle();
    EXPECT_TRUE(written.result);
    const auto fresh = listed(account);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->passwordHint(), "наоборот");

    // Ten wrong attempts with self-destruction on: the start screen deletes the account.
    int failures = 0;
    // Asks before each attempt: the answer is no for 0 to 9 failures, so ten wrong sign-ins are
    // made, and yes at 10. The bound below ends the loop if the answer never turns to yes.
    while (!fresh->shouldSelfDestructAfterPasswordAttempts(failures)) {
        ASSERT_FALSE(signIn(fresh, "0000").result);
        ++failures;
        ASSERT_LE(failures, 10);
    }
    EXPECT_EQ(failures, 10);
    Answer<std::optional<bool>> destroyed;
    fresh->deleteWithCompletion(destroyed.recorder());
    settle();
    EXPECT_EQ(destroyed.result, std::optional<bool>(true));
    EXPECT_FALSE(core::files::exists(account->accountURL()));
    EXPECT_EQ(domain->accounts()->size(), 1u);

    // The other account had self-destruction off: ten failures do not erase it.
    const auto other = listed(masterAccount);
    ASSERT_NE(other, nullptr);
    // The count is passed in by the caller, so ten failures can be claimed without making them.
    EXPECT_FALSE(other->shouldSelfDestructAfterPasswordAttempts(10));
    EXPECT_TRUE(signIn(other, "Длинный пароль").result);
    EXPECT_EQ(domain->signedInAccount(), other);
    Answer<std::optional<bool>> deleted;
    other->deleteWithCompletion(deleted.recorder());
    settle();
    EXPECT_EQ(deleted.result, std::optional<bool>(true));
    EXPECT_EQ(domain->signedInAccount(), nullptr);
    EXPECT_TRUE(domain->accounts()->empty());
}

TEST_F(AccountLifeConcurrency, ScreensReadTheAccountWhileTheQueueSignsInAndOut) {
    const auto created = signUp(PPassword::pinPassword("1234", "h"));
    const auto account = listed(created);
    ASSERT_NE(account, nullptr);
    std::atomic<bool> stop{false};
    // The values are dropped, as either state may be correct at any moment; what matters is that
    // reading goes on during the changes.
    std::thread reader([&] {
        while (!stop) {
            (void)account->passwordHint();
            (void)account->passwordType();
            (void)account->isSignedIn();
            (void)domain->signedInAccount();
        }
    });
    for (int round = 0; round < 3; ++round) {
        Answer<bool> answer;
        account->signInWithPassword("1234", answer.recorder());
        // Queued right behind the sign-in, so each round ends signed out, while the answer still
        // shows that the sign-in succeeded.
        domain->queue()->async([account] { (void)account->signOutWithError(); });
        settle();
        // This must not be an ASSERT: returning here would destroy a thread that has not been
        // joined, which ends the process.
        EXPECT_TRUE(answer.result);
    }
    stop = true;
    reader.join();
    EXPECT_FALSE(account->isSignedIn());
}

} // namespace
