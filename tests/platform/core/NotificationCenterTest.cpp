/*
 * Checks on one thread which observers a post reaches, in what order, and what they receive.
 * Posting is synchronous, so the tests compare the fixture's log as soon as post() returns.
 * Observers and senders are told apart by address alone, which is why plain integers can stand for
 * them. The cases cover filtering by name and sender, removal, changes and nested posts during a
 * callback, the typed user info, and observations bound to a scope.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::InfoRect;
using core::Notification;
using core::NotificationCenter;
using core::UserInfo;

class NotificationCenterTest : public ::testing::Test {
protected:
    // An observation that logs "label:name".
    core::ObservationToken observe(const void* observer, const std::string& name, const void* sender,
                                   const std::string& label) {
        // The label is captured by copy because the callback outlives this call; the fixture is
        // captured by pointer and owns both the center and the log.
        return center.addObserver(observer, name, sender, [this, label](const Notification& n) {
            log.push_back(label + ":" + n.name);
        });
    }

    NotificationCenter center;
    std::vector<std::string> log;
    int observerA = 0, observerB = 0; // addresses that stand for observers and senders
    int senderX = 0, senderY = 0;
};

TEST_F(NotificationCenterTest, ObserversOfANameAreCalledInRegistrationOrder) {
    // B registers before A, so a center that sorted its observers A before B would fail here.
    observe(&observerB, "UIKeyboardWillShowNotification", nullptr, "b");
    observe(&observerA, "UIKeyboardWillShowNotification", nullptr, "a");
    observe(&observerA, "UIKeyboardDidHideNotification", nullptr, "other");
    center.post("UIKeyboardWillShowNotification");
    EXPECT_EQ(log, (std::vector<std::string>{"b:UIKeyboardWillShowNotification",
                                             "a:UIKeyboardWillShowNotification"}));
}

TEST_F(NotificationCenterTest, SenderFilterMatchesOnlyThatSenderWhileNoFilterMatchesAny) {
    observe(&observerA, "changed", &senderX, "only x");
    observe(&observerB, "changed", nullptr, "any");
    // A post without a sender doesn't match an observation that asks for senderX; only the
    // unfiltered one hears it.
    const struct {
        const void* sender;
        std::vector<std::string> expected;
    } cases[] = {
        {&senderX, {"only x:changed", "any:changed"}},
        {&senderY, {"any:changed"}},
        {nullptr, {"any:changed"}},
    };
    for (const auto& c : cases) {
        log.clear();
        center.post("changed", c.sender);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(NotificationCenterTest, TokenRemovesOneObservationAndObserverRemovesAllOfIt) {
    // The same observer registers twice for "n", and these stay two separate observations:
    // removing the first by token leaves "a2" in place.
    const auto first = observe(&observerA, "n", nullptr, "a1");
    observe(&observerA, "n", nullptr, "a2");
    observe(&observerA, "m", nullptr, "a3");
    observe(&observerB, "n", nullptr, "b");

    center.removeObservation(first);
    center.removeObservation(first); // twice is harmless
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"a2:n", "b:n"}));

    log.clear();
    // Removal by observer takes out "a2" and "a3" although they have different names, so the post
    // of "m" reaches nobody.
    center.removeObserver(&observerA);
    center.post("n");
    center.post("m");
    EXPECT_EQ(log, (std::vector<std::string>{"b:n"}));
}

TEST_F(NotificationCenterTest, PostingWorksOverTheObservationsOfItsStart) {
    // Declared ahead of the callback that captures it by reference, and filled in only after that
    // callback is registered, because the callback has to run before the observation it removes.
    core::ObservationToken later{};
    center.addObserver(&observerA, "n", nullptr, [&](const Notification&) {
        log.push_back("first");
        // Added during the post: not called by this post. Removed during the post: skipped.
        observe(&observerB, "n", nullptr, "added");
        center.removeObservation(later);
    });
    later = observe(&observerA, "n", nullptr, "removed");
    observe(&observerA, "n", nullptr, "third");
    // The post starts with three observations. The first callback adds one and removes the second,
    // so just "first" and "third:n" are logged.
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third:n"}));
}

TEST_F(NotificationCenterTest, ObserverMayPostFromItsCallback) {
    center.addObserver(&observerA, "outer", nullptr, [&](const Notification&) {
        log.push_back("outer");
        // The nested post runs to its end before this line returns, so "b:inner" lands between the
        // two outer entries. It also means the center can't hold a lock during callbacks that a
        // nested post would wait for.
        center.post("inner");
        log.push_back("outer end");
    });
    observe(&observerB, "inner", nullptr, "b");
    center.post("outer");
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "b:inner", "outer end"}));
}

TEST_F(NotificationCenterTest, UserInfoIsTypedAndReachesTheObserver) {
    struct Query {
        int id;
    };
    auto query = std::make_shared<Query>(Query{7});
    UserInfo info;
    info.setRect("UIKeyboardFrameEndUserInfoKey", InfoRect{0, 352, 320, 216})
        .setDouble("UIKeyboardAnimationDurationUserInfoKey", 0.25)
        .setInteger("UIKeyboardAnimationCurveUserInfoKey", 7)
        .setString("name", "клавиатура")
        .setObject("query", query);

    // The notification is copied out of the callback, so the checks below also show that its user
    // info stays readable after the post.
    std::optional<Notification> received;
    center.addObserver(&observerA, "UIKeyboardWillShowNotification", nullptr,
                       [&](const Notification& n) { received = n; });
    center.post("UIKeyboardWillShowNotification", &senderX, info);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->sender, &senderX);
    const UserInfo& got = received->userInfo;
    EXPECT_EQ(got.rect("UIKeyboardFrameEndUserInfoKey"), (InfoRect{0, 352, 320, 216}));
    EXPECT_EQ(got.doubleValue("UIKeyboardAnimationDurationUserInfoKey"), 0.25);
    EXPECT_EQ(got.integer("UIKeyboardAnimationCurveUserInfoKey"), 7);
    EXPECT_EQ(got.string("name"), "клавиатура");
    // Shared pointers compare by address, so this proves that the same object arrived and not an
    // equal copy.
    EXPECT_EQ(got.object<Query>("query"), query);

    // Wrong kinds and missing keys read as nothing.
    EXPECT_EQ(got.integer("UIKeyboardAnimationDurationUserInfoKey"), std::nullopt);
    // Numbers aren't converted between kinds: the curve stored as the integer 7 doesn't read as
    // the double 7.0.
    EXPECT_EQ(got.doubleValue("UIKeyboardAnimationCurveUserInfoKey"), std::nullopt);
    EXPECT_EQ(got.rect("name"), std::nullopt);
    // The object's type is checked on reading, so asking for an int where a Query is stored gives
    // null instead of a wrongly cast pointer.
    EXPECT_EQ(got.object<int>("query"), nullptr);
    EXPECT_EQ(got.object<Query>("name"), nullptr);
    EXPECT_EQ(got.string("missing"), std::nullopt);
    EXPECT_TRUE(got.contains("query"));
    EXPECT_FALSE(got.contains("missing"));
}

TEST_F(NotificationCenterTest, ScopedObservationEndsWithItsScope) {
    {
        core::ScopedObservation held(center, observe(&observerA, "n", nullptr, "held"));
        // Moving hands over the observation. Both objects are destroyed at the end of the block,
        // yet the post inside is heard once and the one after it not at all.
        core::ScopedObservation moved = std::move(held);
        center.post("n");
    }
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"held:n"}));
}

} // namespace
