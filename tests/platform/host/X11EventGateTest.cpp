#include "platform/host/X11EventGate.h"

#include "tests/support/VirtualDisplay.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>
// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using host::X11EventGate;
using host::XEventBudget;

// Our connection with a window under the gate, and another program's connection on the same
// display.
class X11EventGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.isUp())
            GTEST_SKIP() << "no Xvfb here to send events on";
        ours = XOpenDisplay(nullptr);
        other = XOpenDisplay(nullptr);
        ASSERT_TRUE(ours && other);
        window = XCreateSimpleWindow(ours, DefaultRootWindow(ours), 0, 0, 40, 40, 0, 0, 0);
        XSelectInput(ours, window,
                     KeyPressMask | KeyReleaseMask | ButtonPressMask | ExposureMask | StructureNotifyMask |
                         PropertyChangeMask);
        XSync(ours, False);
        gate = X11EventGate::install(ours, window);
        ASSERT_TRUE(gate);
    }
    void TearDown() override {
        gate.reset();
        if (other)
            XCloseDisplay(other);
        if (ours)
            XCloseDisplay(ours);
    }

    void send(XEvent event, long mask) {
        event.xany.window = window;
        XSendEvent(other, window, False, mask, &event);
    }
    void sendKey() {
        XEvent event{};
        event.xkey.type = KeyPress;
        event.xkey.root = DefaultRootWindow(other);
        event.xkey.keycode = XKeysymToKeycode(other, XK_1);
        event.xkey.same_screen = True;
        send(event, KeyPressMask);
    }
    void sendPing(long serial) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "_NET_WM_PING", False));
        event.xclient.data.l[1] = serial;
        send(event, NoEventMask);
    }
    void sendConfigure(int width) {
        XEvent event{};
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.event = window;
        event.xconfigure.window = window;
        event.xconfigure.width = width;
        event.xconfigure.height = 40;
        send(event, StructureNotifyMask);
    }
    void sendExpose() {
        XEvent event{};
        event.xexpose.type = Expose;
        event.xexpose.width = 10;
        event.xexpose.height = 10;
        send(event, ExposureMask);
    }
    // A real PropertyNotify, made by the server for our window.
    void changeProperty(const char* name, long value) {
        XChangeProperty(other, window, XInternAtom(other, name, False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
    }

    // Everything the other program sent has reached our connection's queue, as far as the gate let it.
    void receiveAll() {
        XSync(other, False);
        XSync(ours, False);
        XPending(ours);
    }
    std::vector<XEvent> takeQueue() {
        std::vector<XEvent> taken;
        while (QLength(ours) > 0) {
            XEvent event;
            XNextEvent(ours, &event);
            taken.push_back(event);
        }
        return taken;
    }

    testing_support::VirtualDisplay server;
    Display* ours{nullptr};
    Display* other{nullptr};
    Window window{0};
    std::unique_ptr<X11EventGate> gate;
};

TEST_F(X11EventGateTest, AnotherProgramTypesNothingAndItsFloodsTakeNoRoom) {
    constexpr int kFlood = 20000;
    sendKey();
    for (int i = 1; i <= kFlood; ++i)
        sendPing(i);
    for (int i = 1; i <= kFlood; ++i)
        sendExpose();
    for (int i = 1; i <= kFlood; ++i)
        changeProperty("SOME_PROPERTY", i);
    for (int i = 1; i <= kFlood; ++i)
        sendConfigure(100 + i);
    for (int i = 1; i <= 1000; ++i)
        changeProperty("_NET_WM_STATE", i);
    receiveAll();

    // A turn's worth of pings, configures and state changes; no key, exposure or unread property.
    const auto turn = takeQueue();
    std::map<int, int> counts;
    for (const auto& event : turn)
        ++counts[event.type];
    EXPECT_EQ(counts, (std::map<int, int>{{ConfigureNotify, XEventBudget::kPerKindPerTurn},
                                          {PropertyNotify, XEventBudget::kPerKindPerTurn},
                                          {ClientMessage, XEventBudget::kPerKindPerTurn}}));
    EXPECT_EQ(turn.front().xclient.data.l[1], 1); // the first ping went through as it came

    // The next turn hears the latest of each kind, in the order they came, and nothing more.
    gate->nextTurn();
    const auto next = takeQueue();
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[0].type, ClientMessage);
    EXPECT_EQ(next[0].xclient.data.l[1], kFlood);
    EXPECT_EQ(next[1].type, ConfigureNotify);
    EXPECT_EQ(next[1].xconfigure.width, 100 + kFlood);
    EXPECT_EQ(next[2].type, PropertyNotify);
    EXPECT_EQ(next[2].xproperty.atom, XInternAtom(ours, "_NET_WM_STATE", False));
    gate->nextTurn();
    EXPECT_EQ(QLength(ours), 0);
    EXPECT_EQ(gate->dropped(), 1 + 2 * kFlood);
}

TEST_F(X11EventGateTest, AnEventWithinItsBudgetArrivesAsSentAndTheGateGoesWhole) {
    sendConfigure(321);
    changeProperty("_NET_WM_STATE", 7);
    receiveAll();
    const auto turn = takeQueue();
    ASSERT_EQ(turn.size(), 2u);
    EXPECT_EQ(turn[0].type, ConfigureNotify);
    EXPECT_TRUE(turn[0].xany.send_event);
    EXPECT_EQ(turn[0].xconfigure.width, 321);
    EXPECT_EQ(turn[1].type, PropertyNotify);
    EXPECT_FALSE(turn[1].xany.send_event);

    // Gone, it leaves the connection as it found it: a key sent then arrives.
    gate.reset();
    EXPECT_FALSE(X11EventGate::install(ours, window) == nullptr);
    gate.reset();
    sendKey();
    receiveAll();
    const auto after = takeQueue();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].type, KeyPress);
}

TEST_F(X11EventGateTest, OneGateAProcess) {
    EXPECT_EQ(X11EventGate::install(other, window), nullptr);
}

} // namespace
