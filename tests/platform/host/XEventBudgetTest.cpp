/*
 * Judges hand-built event summaries with the budget alone, so no display or X connection is opened
 * here. Each summary carries an event's type, whether another client sent it, its window and its
 * atoms, and judge() answers admit, drop or hold back. One test checks the first verdict for many
 * sorts of event, each on a fresh budget. The other keeps a single budget through a whole turn, so
 * the order of its calls matters: every judged event may spend what later lines rely on, until
 * nextTurn() refills it.
 */
#include "platform/host/XEventBudget.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using host::XEventBudget;
using host::XEventSummary;
using Verdict = XEventBudget::Verdict;
namespace x = host::xcodes;

constexpr unsigned long kOurWindow = 0x400001;
constexpr unsigned long kOtherWindow = 0x600001;

// Made-up atom numbers, each different so that an event matches one field at most. The case table
// below writes them as plain literals (301 with 303 is a ping, 310 and 314 are drag messages), so
// a number changed here must change there too.
host::XBudgetAtoms budgetAtoms() {
    host::XBudgetAtoms atoms;
    atoms.wmProtocols = 301;
    atoms.wmDeleteWindow = 302;
    atoms.netWmPing = 303;
    atoms.netWmState = 304;
    atoms.netFrameExtents = 305;
    atoms.xklavierState = 306;
    atoms.xdnd = {310, 311, 312, 313, 314, 315};
    return atoms;
}
// None of these three is in budgetAtoms(), so the budget meets them as atoms it was never told
// about.
constexpr unsigned long kTakeFocus = 320;
constexpr unsigned long kSomeProperty = 400;
constexpr unsigned long kSomeMessage = 401;

XEventSummary event(int type, bool synthetic, unsigned long atom = 0, unsigned long protocol = 0,
                    unsigned long window = kOurWindow) {
    // Filled by position: the window comes third in the summary although it is the last parameter
    // here, where it can default to our own window.
    return {type, synthetic, window, atom, protocol, 0};
}

struct OnceCase {
    std::string name;
    XEventSummary event;
    Verdict verdict;
};

// The first event of each kind in a turn.
TEST(XEventBudget, WhatAnotherClientSendsAndWhatTheServerMakes) {
    // Many rows differ from a neighbour in one respect, which then decides the verdict: a key is
    // dropped when sent and admitted when real, and property 400 is dropped on our window but
    // admitted on the other one.
    const OnceCase cases[] = {
        {"sent key", event(x::kKeyPress, true), Verdict::Drop},
        {"sent key release", event(x::kKeyRelease, true), Verdict::Drop},
        {"sent button", event(x::kButtonPress, true), Verdict::Drop},
        {"sent button release", event(x::kButtonRelease, true), Verdict::Drop},
        {"sent motion", event(x::kMotionNotify, true), Verdict::Drop},
        {"sent exposure", event(x::kExpose, true), Verdict::Drop},
        {"sent graphics exposure", event(x::kGraphicsExpose, true), Verdict::Drop},
        {"real key", event(x::kKeyPress, false), Verdict::Admit},
        {"real button", event(x::kButtonRelease, false), Verdict::Admit},
        {"real exposure", event(x::kExpose, false), Verdict::Admit},
        {"sent configure (window managers do)", event(x::kConfigureNotify, true), Verdict::Admit},
        {"close request", event(x::kClientMessage, true, 301, 302), Verdict::Admit},
        {"ping", event(x::kClientMessage, true, 301, 303), Verdict::Admit},
        {"another message", event(x::kClientMessage, true, kSomeMessage), Verdict::Admit},
        {"drag entering", event(x::kClientMessage, true, 310), Verdict::Drop},
        {"drop", event(x::kClientMessage, true, 314), Verdict::Drop},
        {"selection answer a drop asked for", event(x::kSelectionNotify, true), Verdict::Drop},
        {"selection answer to another window", event(x::kSelectionNotify, true, 0, 0, kOtherWindow),
         Verdict::Admit},
        {"window state", event(x::kPropertyNotify, false, 304), Verdict::Admit},
        {"frame extents", event(x::kPropertyNotify, false, 305), Verdict::Admit},
        {"keyboard layout", event(x::kPropertyNotify, false, 306), Verdict::Admit},
        {"a property nothing reads", event(x::kPropertyNotify, false, kSomeProperty), Verdict::Drop},
        {"a property of another window", event(x::kPropertyNotify, false, kSomeProperty, 0, kOtherWindow),
         Verdict::Admit},
        {"an extension's event", event(x::kLastEvent + 30, true), Verdict::Admit},
    };
    for (const auto& one : cases) {
        // A new budget for each row, so that no verdict depends on what earlier rows have spent.
        XEventBudget budget(kOurWindow, budgetAtoms());
        EXPECT_EQ(budget.judge(one.event).verdict, one.verdict) << one.name;
    }
}

TEST(XEventBudget, EachKindHasItsBudgetATurnAndThenIsHeldBack) {
    XEventBudget budget(kOurWindow, budgetAtoms());
    const auto ping = event(x::kClientMessage, true, 301, 303);
    for (int i = 0; i < XEventBudget::kPerKindPerTurn; ++i)
        ASSERT_EQ(budget.judge(ping).verdict, Verdict::Admit) << i;
    // The loop used up the budget exactly, so this is the first ping beyond it.
    const auto heldPing = budget.judge(ping);
    EXPECT_EQ(heldPing.verdict, Verdict::HoldBack);
    // Held events of one sort must keep the same kind number, or a later one could not take the
    // place of an earlier one.
    EXPECT_EQ(budget.judge(ping).kind, heldPing.kind);

    // A flood of one kind spends no other kind's budget, whoever sends it: the close request, the
    // window manager's focus message and the window's state still come.
    EXPECT_EQ(budget.judge(event(x::kClientMessage, true, 301, 302)).verdict, Verdict::Admit);
    // Shares message type 301 with the ping and differs only in its protocol, so the type alone
    // must not decide which budget is spent.
    EXPECT_EQ(budget.judge(event(x::kClientMessage, true, 301, kTakeFocus)).verdict, Verdict::Admit);
    EXPECT_EQ(budget.judge(event(x::kPropertyNotify, false, 304)).verdict, Verdict::Admit);
    // One state change was already admitted above, so the last pass here is itself over budget;
    // the verdicts are left unchecked for that reason.
    for (int i = 0; i < XEventBudget::kPerKindPerTurn; ++i)
        budget.judge(event(x::kPropertyNotify, false, 304));
    const auto heldState = budget.judge(event(x::kPropertyNotify, false, 304));
    EXPECT_EQ(heldState.verdict, Verdict::HoldBack);
    EXPECT_NE(heldState.kind, heldPing.kind);
    // The kind has to lie from 0 to kKinds - 1 to serve as an index into one slot per kind.
    EXPECT_GE(heldState.kind, 0);
    EXPECT_LT(heldState.kind, XEventBudget::kKinds);

    // Real input has no budget: a person typing fast loses nothing.
    for (int i = 0; i < 10 * XEventBudget::kPerKindPerTurn; ++i)
        ASSERT_EQ(budget.judge(event(x::kKeyPress, false)).verdict, Verdict::Admit) << i;

    // Both kinds are spent by now, so the two admissions below can only come from this refill.
    budget.nextTurn();
    EXPECT_EQ(budget.judge(ping).verdict, Verdict::Admit);
    EXPECT_EQ(budget.judge(event(x::kPropertyNotify, false, 304)).verdict, Verdict::Admit);
}

} // namespace
