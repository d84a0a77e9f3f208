/*
 * Checks which X events the queue bound lets in at a given queue length, using hand-built event
 * summaries. The answers turn on the event's type, its synthetic flag, its window and its atom, so
 * the table varies these one at a time around the bound. Window and stamp atom are fixed when the
 * bound is built, while the read window is set and cleared later, and the second test follows one
 * answer through that change.
 */
#include "platform/host/XQueueBound.h"

#include <gtest/gtest.h>
#include <string>

namespace {
namespace queue_bound {

using host::XEventSummary;
using host::XQueueBound;
namespace x = host::xcodes;

constexpr unsigned long kOurWindow = 0x400001;
constexpr unsigned long kReadWindow = 0x400002;
constexpr unsigned long kOtherWindow = 0x600001;
constexpr unsigned long kStamp = 300;
constexpr unsigned long kOtherProperty = 301;
// Extension events are numbered above the core protocol's codes, so this type is built from the
// end of the core range and is not one of the core constants.
constexpr int kFixesSelectionNotify = x::kLastEvent + 51;

XEventSummary event(int type, bool synthetic, unsigned long window = kOurWindow, unsigned long atom = 0) {
    return {type, synthetic, window, atom, 0, 0};
}

TEST(XQueueBound, PastTheBoundOnlyWhatKeepsTheClipboardTrueTakesAPlace) {
    struct Case {
        std::string name;
        XEventSummary event;
        bool pastBound;
        // False in each row: at twice the bound even the events that were let past it once are
        // refused, so the queue still has a hard end.
        bool pastTwice;
    };
    const Case cases[] = {
        {"a request", event(x::kSelectionRequest, false), false, false},
        {"a request another program sent", event(x::kSelectionRequest, true), false, false},
        {"a requestor deleting its property", event(x::kPropertyNotify, false, kOtherWindow, kOtherProperty),
         false, false},
        {"our window's other property", event(x::kPropertyNotify, false, kOurWindow, kOtherProperty), false,
         false},
        {"the server's time for taking the clipboard", event(x::kPropertyNotify, false, kOurWindow, kStamp),
         true, false},
        {"that time, sent by another program", event(x::kPropertyNotify, true, kOurWindow, kStamp), false,
         false},
        {"the clipboard lost", event(x::kSelectionClear, false), true, false},
        {"the clipboard lost, sent by another program", event(x::kSelectionClear, true), false, false},
        {"the holder's answer to our read", event(x::kSelectionNotify, true, kReadWindow), true, false},
        {"an answer to a window of no read", event(x::kSelectionNotify, true, kOurWindow), false, false},
        {"the clipboard changing hands", event(kFixesSelectionNotify, false), true, false},
        {"that change, sent by another program", event(kFixesSelectionNotify, true), false, false},
        {"a message", event(x::kClientMessage, true), false, false},
    };
    XQueueBound bound(kOurWindow, kStamp);
    bound.setReadWindow(kReadWindow);
    constexpr auto most = XQueueBound::kMostQueued;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(bound.admits(c.event, 0));
        // The last length below the bound, where even events another program sent are admitted.
        EXPECT_TRUE(bound.admits(c.event, most - 1));
        EXPECT_EQ(bound.admits(c.event, most), c.pastBound);
        // The last length at which the favoured events still get in; one more and they are refused
        // too.
        EXPECT_EQ(bound.admits(c.event, 2 * most - 1), c.pastBound);
        EXPECT_EQ(bound.admits(c.event, 2 * most), c.pastTwice);
    }
}

TEST(XQueueBound, AnAnswerPastTheBoundIsTakenOnlyWhileItsReadLasts) {
    XQueueBound bound(kOurWindow, kStamp);
    const auto answer = event(x::kSelectionNotify, true, kReadWindow);
    EXPECT_FALSE(bound.admits(answer, XQueueBound::kMostQueued));
    bound.setReadWindow(kReadWindow);
    EXPECT_TRUE(bound.admits(answer, XQueueBound::kMostQueued));
    bound.setReadWindow(0);
    EXPECT_FALSE(bound.admits(answer, XQueueBound::kMostQueued));
    // Zero means that no read is running. An answer that itself names window 0 equals the cleared
    // value and must still not count as a match.
    EXPECT_FALSE(bound.admits(event(x::kSelectionNotify, true, 0), XQueueBound::kMostQueued));
}

} // namespace queue_bound
} // namespace
