#include "AccountTestSupport.h"
#include "model/account/DAccount.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DScan.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using accounttest::Answer;
using model::DAccount;
using model::PPassword;

class PasswordCheckConcurrency : public accounttest::DomainTest {};

// What one check of a run answered: which of the two PINs it tried, and the answer.
struct CheckAnswer {
    bool triedNew{false};
    std::optional<bool> accepted;
};

// Checks made one after another from another thread while a PIN change runs on the account queue,
// taken in the order they were made. A check that overlaps the store file's rename may let either
// PIN in; otherwise the old one opens until the change lands and the new one after. So: once the
// old PIN is refused the change has landed, and from then on the new one opens and the old one
// does not; a change that did not land never lets the new PIN in; and no check fails to answer.
void expectConsistent(const std::vector<CheckAnswer>& answers, bool landed) {
    bool oldRefused = false;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const auto& answer = answers[i];
        ASSERT_TRUE(answer.accepted.has_value()) << "check " << i << " gave no answer";
        if (!landed) {
            EXPECT_EQ(*answer.accepted, !answer.triedNew)
                << "check " << i << " of a change that did not land";
            continue;
        }
        if (oldRefused) {
            EXPECT_EQ(*answer.accepted, answer.triedNew) << "check " << i << " after the old PIN was refused";
        }
        if (!answer.triedNew && !*answer.accepted)
            oldRefused = true;
    }
}

TEST_F(PasswordCheckConcurrency, ChecksRacingAPinChangeFollowItsOutcome) {
    const auto account = signUp(PPassword::pinPassword("1000", "круглое"));
    ASSERT_NE(account, nullptr);
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setScans({model::DScan::initWithImage(picture(0.4))});
    addDocuments(account, {passport});

    std::string current = "1000";
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string next = std::to_string(1001 + round);
        // Every third change is stopped half way, as the cancel button does.
        const bool stop = round % 3 == 2;
        std::vector<CheckAnswer> answers;
        std::atomic<bool> changing{true};
        std::thread checker([&] {
            for (int k = 0; changing.load(); ++k) {
                const bool triedNew = k % 2 == 1;
                // The answers come back on the main loop in the order the checks were made.
                account->checkPassword(
                    triedNew ? next : current,
                    [&answers, triedNew](std::optional<bool> accepted, std::optional<core::Error> error) {
                        EXPECT_FALSE(error) << error->describe();
                        answers.push_back({triedNew, accepted});
                    });
                std::this_thread::yield();
            }
        });
        Answer<std::optional<bool>> changed;
        account->changePassword(
            PPassword::pinPassword(next, "круглое"),
            [stop](std::size_t, std::size_t, double, bool& stopFlag) { stopFlag = stop; },
            changed.recorder());
        while (changed.calls == 0) {
            core::RunLoop::main().runUntilIdle();
            std::this_thread::yield();
        }
        changing = false;
        checker.join();
        core::RunLoop::main().runUntilIdle();
        const bool landed = changed.result == std::optional<bool>(true);
        EXPECT_EQ(landed, !stop);
        // Made after the change answered: only the PIN it left in force opens.
        Answer<std::optional<bool>> oldAfter;
        Answer<std::optional<bool>> newAfter;
        account->checkPassword(current, oldAfter.recorder());
        account->checkPassword(next, newAfter.recorder());
        core::RunLoop::main().runUntilIdle();
        answers.push_back({false, oldAfter.result});
        answers.push_back({true, newAfter.result});
        EXPECT_EQ(newAfter.result, std::optional<bool>(landed));
        EXPECT_EQ(oldAfter.result, std::optional<bool>(!landed));

        expectConsistent(answers, landed);
        if (landed)
            current = next;
        EXPECT_EQ(DAccount::checkPassword(current, account->accountURL()).valueOr(false), true);
    }
}

} // namespace
