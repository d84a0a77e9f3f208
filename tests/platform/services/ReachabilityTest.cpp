/*
 * Checks how routing-table text and interface flags become one answer: is the network reachable.
 * The parser and decision tests pass strings straight to free functions; the fixture writes a
 * table to a temporary file so that SystemReachability goes through its real file reading. Forcing
 * modes come from a setting or from the template host and overrule what the routes say. The last
 * test swaps the process-wide shared answerer, so it has to put the default back before it ends.
 */
#include "platform/services/Reachability.h"

#include "platform/core/Files.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using services::InterfaceState;
using services::InterfaceStates;
using services::ReachabilityMode;

// The IPv4 table opens with this column line, so alone it is a table with no routes. Cases append
// tab-separated rows to it; the trailing newline is what keeps the first row off the header.
constexpr const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT   \n";

// A table as the kernel prints it: eth0 carries the default route through a gateway.
constexpr const char* kIpv4Default = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\t"
                                     "Window\tIRTT   \n"
                                     "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0     \n"
                                     "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0     \n";

// The IPv6 table has no column line. Only the second row is a default: its destination is zero and
// its prefix length is 00. The first row has prefix length hex 40, that is 64 bits, and must be
// passed over as a plain subnet route.
constexpr const char* kIpv6Default =
    "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001     wlan0\n"
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     wlan0\n";

// The kernel's own "unreachable" default on the loopback: a rejecting route.
constexpr const char* kIpv6RejectOnLoopback =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

// The values are positional: up, carrier, loopback. Reordering the members of InterfaceState would
// still compile here and silently change what the cases test.
const InterfaceState kUp{true, true, false};
const InterfaceState kDown{false, false, false};
const InterfaceState kUpNoCarrier{true, false, false};
// Up and with carrier, so only the third flag can keep it from counting as a way out.
const InterfaceState kLoopback{true, true, true};

// A yes needs both halves: a usable default route in either table, and an interface of that name
// that is up, has carrier and is not the loopback. The negative rows mostly break one of these
// conditions at a time, so a failure points to the rule that was lost.
TEST(Reachability, DecidesFromDefaultRoutesAndInterfaceState) {
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        InterfaceStates interfaces;
        bool expected;
    };
    const Case cases[] = {
        {"default route on a live interface", kIpv4Default, "", {{"eth0", kUp}, {"lo", kLoopback}}, true},
        {"interface is down", kIpv4Default, "", {{"eth0", kDown}}, false},
        {"cable unplugged", kIpv4Default, "", {{"eth0", kUpNoCarrier}}, false},
        {"interface unknown to the kernel", kIpv4Default, "", {{"eth1", kUp}}, false},
        {"only a local subnet route",
         std::string(kIpv4Header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         "",
         {{"eth0", kUp}},
         false},
        {"default route not up",
         std::string(kIpv4Header) + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {{"eth0", kUp}},
         false},
        {"zero destination with a mask is not a default",
         std::string(kIpv4Header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t000000FF\t0\t0\t0\n",
         "",
         {{"eth0", kUp}},
         false},
        {"point-to-point default without gateway",
         std::string(kIpv4Header) + "tun0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {{"tun0", kUp}},
         true},
        {"default through the loopback",
         std::string(kIpv4Header) + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {{"lo", kLoopback}},
         false},
        {"second default on a live interface",
         std::string(kIpv4Header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n" +
             "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
         "",
         {{"eth0", kDown}, {"wlan0", kUp}},
         true},
        {"IPv6 only", kIpv4Header, kIpv6Default, {{"wlan0", kUp}}, true},
        {"IPv6 rejecting default", kIpv4Header, kIpv6RejectOnLoopback, {{"lo", kLoopback}}, false},
        {"empty tables", "", "", {{"eth0", kUp}}, false},
        {"damaged lines", "garbage\neth0 zz 00 0003 0 0 0 00000000\n\n", "0 0 0\n", {{"eth0", kUp}}, false},
    };
    // The case name is printed on failure, and EXPECT lets the remaining rows run.
    for (const auto& c : cases)
        EXPECT_EQ(services::isReachableByRoutes(c.ipv4, c.ipv6, c.interfaces), c.expected) << c.name;
}

// The parsers return interface names, not routes, so two defaults through one interface must
// collapse into one name.
TEST(Reachability, ListsEachDefaultInterfaceOnce) {
    // The added row differs from the first default in gateway and metric only; the table already
    // ends in a newline, so it can be appended directly.
    const std::string twice =
        std::string(kIpv4Default) + "eth0\t00000000\t020200C0\t0003\t0\t0\t5\t00000000\t0\t0\t0\n";
    EXPECT_EQ(services::defaultRouteInterfacesIpv4(twice), std::vector<std::string>{"eth0"});
    EXPECT_EQ(services::defaultRouteInterfacesIpv6(kIpv6Default), std::vector<std::string>{"wlan0"});
    // The row's flags, 00200200, carry the reject bit 0200 and lack the up bit 0001. The list is
    // already empty here, so the route is dropped by the parser, before any interface state is
    // looked at.
    EXPECT_TRUE(services::defaultRouteInterfacesIpv6(kIpv6RejectOnLoopback).empty());
}

TEST(Reachability, ParsesTheForcingSetting) {
    // An empty or unknown word gives nullopt rather than Automatic, so a caller can tell a missing
    // or mistyped setting from an explicit "auto". The mixed-case entries require matching without
    // regard to case.
    const std::pair<const char*, std::optional<ReachabilityMode>> cases[] = {
        {"auto", ReachabilityMode::Automatic},
        {"on", ReachabilityMode::ForcedOn},
        {"YES", ReachabilityMode::ForcedOn},
        {"true", ReachabilityMode::ForcedOn},
        {"1", ReachabilityMode::ForcedOn},
        {"off", ReachabilityMode::ForcedOff},
        {"No", ReachabilityMode::ForcedOff},
        {"0", ReachabilityMode::ForcedOff},
        {"", std::nullopt},
        {"sometimes", std::nullopt},
    };
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(services::parseReachabilityMode(text), mode) << text;
}

// Templates on the local disk need no network, so a file URL turns Automatic into ForcedOn. Other
// hosts leave the mode as it was.
TEST(Reachability, LocalTemplateHostIsAlwaysReachable) {
    using services::reachabilityModeForTemplateHost;
    EXPECT_EQ(reachabilityModeForTemplateHost("file:///srv/templates", ReachabilityMode::Automatic),
              ReachabilityMode::ForcedOn);
    EXPECT_EQ(reachabilityModeForTemplateHost("FILE:///srv", ReachabilityMode::Automatic),
              ReachabilityMode::ForcedOn);
    EXPECT_EQ(reachabilityModeForTemplateHost("https://example.org/t", ReachabilityMode::Automatic),
              ReachabilityMode::Automatic);
    // The bare word has no "://" part, so it is not taken for a file URL.
    EXPECT_EQ(reachabilityModeForTemplateHost("file", ReachabilityMode::Automatic),
              ReachabilityMode::Automatic);
    // An explicit setting wins over the host.
    EXPECT_EQ(reachabilityModeForTemplateHost("file:///srv", ReachabilityMode::ForcedOff),
              ReachabilityMode::ForcedOff);
}

// Gives each test its own temporary directory for route files, removed again afterwards.
class SystemReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto dir = core::files::makeTemporaryDirectory("reachability");
        // A fatal failure in SetUp keeps the test body from running, so no test writes below an
        // empty m_dir.
        ASSERT_TRUE(dir.ok());
        m_dir = *dir;
    }
    void TearDown() override { (void)core::files::removeAll(m_dir); }

    // Each call overwrites the same "route" file, so earlier Sources then read the newer text. Two
    // may live side by side only when they were given the same table. The IPv6 path is left
    // without a file, which must count as a table without routes. The callback holds its own copy
    // of the states and outlives the argument.
    services::SystemReachability::Sources sources(const std::string& ipv4, InterfaceStates interfaces) {
        const auto file = m_dir / "route";
        EXPECT_TRUE(core::files::writeFileAtomically(file, std::string_view(ipv4)).ok());
        return {file, m_dir / "missing_ipv6_route", [interfaces] { return interfaces; }};
    }

    core::files::Path m_dir;
};

TEST_F(SystemReachabilityTest, ReadsTheRouteFilesAndHonoursTheForcedModes) {
    const auto live = sources(kIpv4Default, {{"eth0", kUp}});
    const auto dead = sources(kIpv4Default, {{"eth0", kDown}});
    EXPECT_TRUE(services::SystemReachability(ReachabilityMode::Automatic, live).isReachable());
    EXPECT_FALSE(services::SystemReachability(ReachabilityMode::Automatic, dead).isReachable());
    EXPECT_TRUE(services::SystemReachability(ReachabilityMode::Automatic, dead).isNotReachable());
    // The forced modes are paired with sources that say the opposite, so a mode that still
    // listened to the routes would fail.
    EXPECT_TRUE(services::SystemReachability(ReachabilityMode::ForcedOn, dead).isReachable());
    EXPECT_FALSE(services::SystemReachability(ReachabilityMode::ForcedOff, live).isReachable());

    // No files and no interface callback: the answer must be a plain no, not a crash.
    services::SystemReachability::Sources nothing{m_dir / "none4", m_dir / "none6", nullptr};
    EXPECT_FALSE(services::SystemReachability(ReachabilityMode::Automatic, nothing).isReachable());
}

// Reads the real machine and so needs a Linux-style loopback called "lo".
TEST(Reachability, ReadsTheMachinesInterfaceFlags) {
    const auto interfaces = services::currentInterfaceStates();
    const auto lo = interfaces.find("lo");
    // Must be fatal: the lines below dereference the iterator.
    ASSERT_NE(lo, interfaces.end());
    EXPECT_TRUE(lo->second.loopback);
    EXPECT_TRUE(lo->second.up);
    // Up is not enough, since a loopback leads nowhere outside the machine.
    EXPECT_FALSE(lo->second.carriesTraffic());
}

TEST(Reachability, SharedAnswererCanBeReplacedAndRestored) {
    auto fake = std::make_shared<services::FakeReachability>(false);
    services::Reachability::setShared(fake);
    EXPECT_EQ(services::Reachability::shared(), fake);
    EXPECT_TRUE(services::Reachability::shared()->isNotReachable());
    // The change goes through the test's own pointer and shows in shared(), so both are the same
    // object.
    fake->setReachable(true);
    EXPECT_TRUE(services::Reachability::shared()->isReachable());

    // Restoring gives the system's answerer in the mode of the environment setting.
    ::setenv("DORVELLA_REACHABILITY", "off", 1);
    // The variable is set before the reset and stays set until the mode has been checked, so the
    // restored answerer can only have seen "off".
    services::Reachability::setShared(nullptr);
    const auto system =
        std::dynamic_pointer_cast<const services::SystemReachability>(services::Reachability::shared());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->mode(), ReachabilityMode::ForcedOff);
    EXPECT_FALSE(system->isReachable());
    ::unsetenv("DORVELLA_REACHABILITY");
    // Reset once more with the variable gone, so the forced-off answerer does not leak into later
    // tests of the process.
    services::Reachability::setShared(nullptr);
}

} // namespace
