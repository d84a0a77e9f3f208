#include "platform/host/X11Clipboard.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/Log.h"
#include "platform/gfx/Image.h"
#include "platform/host/XErrors.h"
#include "platform/host/XQueueBound.h"
#include "tests/support/VirtualDisplay.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::VirtualDisplay;

// Another program pasting: asks the clipboard's holder for a target, as xclip does.
class Requestor {
public:
    struct Answer {
        // The holder answered (with its data or a refusal); the data came (all of it, for a
        // transfer in pieces: its end came).
        bool answered{false};
        bool given{false};
        std::string type;
        std::string bytes;
        bool incremental{false};
    };

    Requestor() : m_display(XOpenDisplay(nullptr)) {
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(m_display, m_window, PropertyChangeMask);
        m_clipboard = atom("CLIPBOARD");
        m_property = atom("PASTED");
    }
    ~Requestor() { XCloseDisplay(m_display); }
    Requestor(const Requestor&) = delete;
    Requestor& operator=(const Requestor&) = delete;

    Atom atom(const char* name) { return XInternAtom(m_display, name, False); }
    std::string nameOf(Atom atom) {
        const std::unique_ptr<char, int (*)(void*)> name(XGetAtomName(m_display, atom), XFree);
        return name ? name.get() : "";
    }
    Window owner() { return XGetSelectionOwner(m_display, m_clipboard); }
    // Waits until someone other than `before` holds the clipboard.
    bool waitForOwnerOtherThan(Window before) {
        for (const auto end = Clock::now() + 5s; Clock::now() < end; std::this_thread::sleep_for(5ms))
            if (const Window now = owner(); now != None && now != before)
                return true;
        return false;
    }

    Answer convert(const char* target) {
        ask(target);
        return receive();
    }
    // Sends the request only (flushed: it reaches the server now).
    void ask(const char* target) {
        XConvertSelection(m_display, m_clipboard, atom(target), m_property, m_window, CurrentTime);
        XFlush(m_display);
    }
    // Sends the request and waits until the server took it: one asked next, from another
    // connection, reaches the holder after it.
    void askInTurn(const char* target) {
        ask(target);
        XSync(m_display, False);
    }
    // The answer to the request sent; `afterFirstPiece` runs once the first piece of a transfer in
    // pieces was taken (the next is asked for, not yet taken).
    Answer receive(const std::function<void()>& afterFirstPiece = {}) {
        Answer answer = firstAnswer();
        if (!answer.given)
            return answer;
        XEvent event;
        auto [type, bytes] = take();
        if (type != atom("INCR")) {
            answer.type = nameOf(type);
            answer.bytes = std::move(bytes);
            return answer;
        }
        // Taking the announcement asked for the first piece; each piece taken asks for the next,
        // and an empty one ends.
        answer.incremental = true;
        for (;;) {
            if (!nextEvent(&event)) {
                answer.given = false;
                return answer;
            }
            if (event.type != PropertyNotify || event.xproperty.state != PropertyNewValue ||
                event.xproperty.atom != m_property)
                continue;
            auto [pieceType, piece] = take();
            answer.type = nameOf(pieceType);
            if (piece.empty())
                return answer;
            answer.bytes += piece;
            if (afterFirstPiece && answer.bytes.size() == piece.size())
                afterFirstPiece();
        }
    }

    // The holder's answer to the request sent, without taking any of a transfer in pieces.
    Answer firstAnswer() {
        Answer answer;
        XEvent event;
        do
            if (!nextEvent(&event))
                return answer;
        while (event.type != SelectionNotify);
        answer.answered = true;
        answer.given = event.xselection.property != None;
        return answer;
    }

    // Takes the announcement of a transfer in pieces, which asks for the first piece; and whether
    // a piece came since, without waiting for one.
    void takeAnnouncement() { take(); }
    bool pieceArrived() {
        XSync(m_display, False);
        XEvent event;
        while (XCheckTypedWindowEvent(m_display, m_window, PropertyNotify, &event))
            if (event.xproperty.state == PropertyNewValue && event.xproperty.atom == m_property)
                return true;
        return false;
    }

    std::vector<std::string> targets() {
        const Answer answer = convert("TARGETS");
        std::vector<std::string> names;
        const auto* atoms = reinterpret_cast<const Atom*>(answer.bytes.data());
        for (std::size_t i = 0; i < answer.bytes.size() / sizeof(Atom); ++i)
            names.push_back(nameOf(atoms[i]));
        return names;
    }

private:
    bool nextEvent(XEvent* event) {
        const auto end = Clock::now() + 10s;
        while (XPending(m_display) == 0) {
            pollfd watched{ConnectionNumber(m_display), POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || poll(&watched, 1, static_cast<int>(left)) <= 0)
                return false;
        }
        XNextEvent(m_display, event);
        return true;
    }
    std::pair<Atom, std::string> take() {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display, m_window, m_property, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                           &format, &items, &after, &data);
        // Format 32 comes as longs whatever their width on the wire.
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format) / 8;
        std::string bytes(reinterpret_cast<const char*>(data), data ? items * unit : 0);
        if (data)
            XFree(data);
        return {type, bytes};
    }

    Display* m_display;
    Window m_window;
    Atom m_clipboard;
    Atom m_property;
};

// Another program holding the clipboard that answers a paste badly: not at all, or with a
// transfer in pieces that never ends, its pieces coming at once or each after a pause.
class BadHolder {
public:
    enum class Manner { Silent, EndlessPieces };

    BadHolder(Manner manner, std::string piece, std::chrono::milliseconds pause = {})
        : m_manner(manner), m_piece(std::move(piece)), m_pause(pause), m_display(XOpenDisplay(nullptr)),
          m_stop(eventfd(0, EFD_CLOEXEC)) {
        // Its pieces may go to a window the reader already let go of.
        host::passOverXErrors();
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
        m_incr = XInternAtom(m_display, "INCR", False);
        m_utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
        XSync(m_display, False);
        m_thread = std::thread([this] { serve(); });
    }
    ~BadHolder() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(m_stop.get(), &one, sizeof one);
        m_thread.join();
        XCloseDisplay(m_display);
    }
    BadHolder(const BadHolder&) = delete;
    BadHolder& operator=(const BadHolder&) = delete;

    Window window() const { return m_window; }
    int piecesSent() const { return m_pieces.load(); }

private:
    void serve() {
        for (;;) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                handle(event);
            }
            int wait = -1;
            if (m_due)
                wait = static_cast<int>(std::max<long long>(
                    0, std::chrono::duration_cast<std::chrono::milliseconds>(*m_due - Clock::now()).count()));
            pollfd watched[] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_stop.get(), POLLIN, 0}};
            poll(watched, 2, wait);
            if (watched[1].revents & POLLIN)
                return;
            if (m_due && Clock::now() >= *m_due) {
                m_due.reset();
                sendPiece();
            }
        }
    }
    void handle(const XEvent& event) {
        if (event.type == SelectionRequest && m_manner == Manner::EndlessPieces) {
            const auto& request = event.xselectionrequest;
            m_requestor = request.requestor;
            m_property = request.property;
            XSelectInput(m_display, m_requestor, PropertyChangeMask);
            const long length = 1L << 30;
            XChangeProperty(m_display, m_requestor, m_property, m_incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&length), 1);
            XEvent reply{};
            reply.xselection = {SelectionNotify, 0,          True,        m_display, m_requestor, m_clipboard,
                                request.target,  m_property, request.time};
            XSendEvent(m_display, m_requestor, False, NoEventMask, &reply);
            XFlush(m_display);
        } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
                   event.xproperty.window == m_requestor && event.xproperty.atom == m_property) {
            if (m_pause.count() == 0)
                sendPiece();
            else
                m_due = Clock::now() + m_pause;
        }
    }
    void sendPiece() {
        XChangeProperty(m_display, m_requestor, m_property, m_utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_piece.data()),
                        static_cast<int>(m_piece.size()));
        XFlush(m_display);
        ++m_pieces;
    }

    const Manner m_manner;
    const std::string m_piece;
    const std::chrono::milliseconds m_pause;
    Display* m_display;
    core::FileDescriptor m_stop;
    Window m_window{0};
    Atom m_clipboard{0}, m_incr{0}, m_utf8{0};
    Window m_requestor{0};
    Atom m_property{0};
    std::optional<Clock::time_point> m_due;
    std::atomic<int> m_pieces{0};
    std::thread m_thread;
};

class X11ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.isUp())
            GTEST_SKIP() << "no Xvfb here to hold a clipboard on";
        requestor = std::make_unique<Requestor>();
    }
    VirtualDisplay display;
    std::unique_ptr<Requestor> requestor;
};

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A photograph-like JPEG of a few megabytes: noise does not compress.
core::Bytes noisyJpeg(int width, int height) {
    auto image = gfx::Image::create(width, height);
    cairo_surface_t* surface = image->surface();
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const std::uint32_t pixel = 0xFF000000u | (state >> 8);
            std::memcpy(pixels + y * stride + 4 * x, &pixel, 4);
        }
    cairo_surface_mark_dirty(surface);
    return image->encodeJpeg(100).value();
}

TEST_F(X11ClipboardTest, CopiedTextIsServedInEachTextFormAndLongTextInPieces) {
    auto clipboard = host::X11Clipboard::connect({.pieceBytes = 1000});
    ASSERT_TRUE(clipboard);
    clipboard->writeText("Café Київ 𝄞");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    const auto targets = requestor->targets();
    for (const char* name : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "text/plain;charset=utf-8", "STRING"})
        EXPECT_TRUE(has(targets, name)) << name;
    EXPECT_FALSE(has(targets, "image/png"));

    struct Case {
        const char* target;
        bool given;
        std::string type, bytes;
    };
    const Case cases[] = {
        {"UTF8_STRING", true, "UTF8_STRING", "Café Київ 𝄞"},
        {"text/plain;charset=utf-8", true, "text/plain;charset=utf-8", "Café Київ 𝄞"},
        {"STRING", true, "STRING", "Caf\xE9 ???? ?"}, // Latin-1
        {"image/png", false, "", ""},
        {"image/jpeg", false, "", ""},
    };
    for (const auto& c : cases) {
        const auto answer = requestor->convert(c.target);
        EXPECT_EQ(answer.given, c.given) << c.target;
        EXPECT_EQ(answer.type, c.type) << c.target;
        EXPECT_EQ(answer.bytes, c.bytes) << c.target;
        EXPECT_FALSE(answer.incremental) << c.target;
    }

    std::string letter;
    for (int line = 0; letter.size() < 100'000; ++line)
        letter += "Строка " + std::to_string(line) + " письма\n";
    const Window before = requestor->owner();
    clipboard->writeText(letter);
    // The same window holds it again: wait for the new copy by what it serves.
    for (const auto end = Clock::now() + 5s; Clock::now() < end; std::this_thread::sleep_for(5ms))
        if (requestor->convert("UTF8_STRING").bytes.size() > 100)
            break;
    EXPECT_EQ(requestor->owner(), before);
    const auto answer = requestor->convert("UTF8_STRING");
    EXPECT_TRUE(answer.incremental);
    EXPECT_EQ(answer.bytes, letter);
}

TEST_F(X11ClipboardTest, ACopiedPictureIsServedAsJpegAndPngInPieces) {
    const core::Bytes jpeg = noisyJpeg(1600, 1200);
    ASSERT_GT(jpeg.size(), 2'000'000u) << "a picture larger than a request";
    auto clipboard = host::X11Clipboard::connect();
    ASSERT_TRUE(clipboard);
    clipboard->writeData("public.jpeg", jpeg);
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    EXPECT_EQ(requestor->targets(),
              (std::vector<std::string>{"TARGETS", "TIMESTAMP", "image/png", "image/jpeg"}));

    const auto asJpeg = requestor->convert("image/jpeg");
    EXPECT_TRUE(asJpeg.incremental);
    EXPECT_EQ(asJpeg.type, "image/jpeg");
    EXPECT_EQ(asJpeg.bytes, core::textOf(jpeg));

    const auto asPng = requestor->convert("image/png");
    EXPECT_TRUE(asPng.incremental);
    EXPECT_EQ(asPng.type, "image/png");
    const auto decoded = gfx::Image::decode(core::bytesOf(asPng.bytes));
    ASSERT_TRUE(decoded) << decoded.error().describe();
    EXPECT_EQ((*decoded)->pixelWidth(), 1600);
    EXPECT_EQ((*decoded)->pixelHeight(), 1200);
    const auto original = gfx::Image::decode(jpeg).value();
    EXPECT_EQ((*decoded)->pixel(777, 555), original->pixel(777, 555)) << "the same picture, losslessly";

    EXPECT_FALSE(requestor->convert("UTF8_STRING").given) << "a picture has no text";
    EXPECT_EQ(clipboard->readText(), std::nullopt);

    // Data the desktop has no form for leaves the clipboard as it was.
    clipboard->writeData("com.example.unknown", core::Bytes{1, 2});
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(requestor->convert("image/jpeg").bytes.size(), jpeg.size());
}

TEST_F(X11ClipboardTest, ReadsAnotherHoldersTextAndGivesItsOwnUpWhenAnotherCopiesOrItEnds) {
    // Asking waits as long as a loaded machine may need; the first takes more than the longest
    // text below.
    auto first = host::X11Clipboard::connect({.askWait = 10s, .readCap = 1'000'000});
    auto second = host::X11Clipboard::connect({.askWait = 10s});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->readText(), std::nullopt) << "nobody holds the clipboard";

    first->writeText("из первой программы");
    EXPECT_EQ(first->readText(), "из первой программы");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    const Window firstWindow = requestor->owner();
    EXPECT_EQ(second->readText(), "из первой программы");

    // A text longer than a piece comes in pieces.
    const std::string longText(600'000, 'z');
    second->writeText(longText);
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(firstWindow));
    EXPECT_EQ(first->readText(), longText);
    EXPECT_EQ(second->readText(), longText) << "its own copy, whole";
    auto capped = host::X11Clipboard::connect({.askWait = 10s});
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->readText(), longText.substr(0, 64 * 1024)) << "another's text, up to the usual cap";

    // A picture has no text to give.
    second->writeData("public.jpeg", noisyJpeg(16, 16));
    for (const auto end = Clock::now() + 5s; Clock::now() < end; std::this_thread::sleep_for(5ms))
        if (requestor->convert("image/jpeg").given)
            break;
    EXPECT_EQ(first->readText(), std::nullopt);

    // The program's end gives the clipboard up.
    second.reset();
    EXPECT_EQ(requestor->owner(), static_cast<Window>(None));
    EXPECT_EQ(first->readText(), std::nullopt);
}

// The display's end breaks the clipboard's connection: it stops serving and reading, and neither
// it nor its end takes the program down with it.
TEST_F(X11ClipboardTest, ADisplayThatEndsStopsTheClipboardButNotTheProgram) {
    auto clipboard = host::X11Clipboard::connect();
    ASSERT_TRUE(clipboard);
    clipboard->writeText("до конца сеанса");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    requestor.reset();
    display.stop();
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) {
        clipboard->writeText("после");
        EXPECT_EQ(clipboard->readText(), std::nullopt);
    }
    EXPECT_LT(Clock::now() - start, 2s) << "reads answer at once once the connection is gone";
    clipboard.reset();
}

// A holder that never answers holds the asking thread up once, for the moment the asker waits,
// never for the whole read; the next copy, made elsewhere, is read at once.
TEST_F(X11ClipboardTest, AHolderThatNeverAnswersHoldsTheAskerUpOnceAndBriefly) {
    BadHolder silent(BadHolder::Manner::Silent, "");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    auto clipboard = host::X11Clipboard::connect({.readTimeout = 60s, .askWait = 2s});
    ASSERT_TRUE(clipboard);
    auto start = Clock::now();
    EXPECT_EQ(clipboard->readText(), std::nullopt);
    EXPECT_LT(Clock::now() - start, 30s) << "the asker waits its moment, not the read's minute";
    start = Clock::now();
    for (int ask = 0; ask < 3; ++ask)
        EXPECT_EQ(clipboard->readText(), std::nullopt);
    EXPECT_LT(Clock::now() - start, 1s) << "the same silent copy is not waited for again";

    auto other = host::X11Clipboard::connect();
    ASSERT_TRUE(other);
    other->writeText("из другой программы");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(silent.window()));
    EXPECT_EQ(clipboard->readText(), "из другой программы");
}

// A holder that sends pieces for ever: the read takes what the cap allows, cut at a character's
// end, and asks for no more.
TEST_F(X11ClipboardTest, AnEndlessTransferIsTakenUpToTheCapAndThenLeft) {
    std::string piece;
    for (int i = 0; i < 500; ++i)
        piece += "ж"; // two bytes each
    BadHolder endless(BadHolder::Manner::EndlessPieces, piece);
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    auto clipboard = host::X11Clipboard::connect({.readTimeout = 60s, .askWait = 30s, .readCap = 10'001});
    ASSERT_TRUE(clipboard);
    const auto text = clipboard->readText();
    ASSERT_TRUE(text);
    std::string expected;
    for (int i = 0; i < 5000; ++i)
        expected += "ж";
    EXPECT_EQ(*text, expected);
    // Taking the last piece deletes its property, which the holder may still answer with one more
    // piece, sent to nobody; a busy machine delays it past the read.
    std::this_thread::sleep_for(300ms);
    const int sent = endless.piecesSent();
    EXPECT_LE(sent, 12) << "pieces of 1000 bytes up to a cap of 10,001";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(endless.piecesSent(), sent) << "no piece is asked for after the read";
    EXPECT_EQ(clipboard->readText(), expected) << "the copy's text is kept, not read again";
    EXPECT_EQ(endless.piecesSent(), sent);
}

// A read that gave up takes nothing its holder sends later: the next copy's text comes whole and
// alone.
TEST_F(X11ClipboardTest, WhatAHolderSendsAfterTheReadGaveUpGoesNowhere) {
    BadHolder slow(BadHolder::Manner::EndlessPieces, "устаревшее", 400ms);
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    auto clipboard = host::X11Clipboard::connect({.readTimeout = 300ms, .askWait = 5s});
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(clipboard->readText(), std::nullopt) << "no piece within the read's time";

    auto other = host::X11Clipboard::connect();
    ASSERT_TRUE(other);
    other->writeText("свежее");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(slow.window()));
    for (int round = 0; round < 4; ++round) {
        EXPECT_EQ(clipboard->readText(), "свежее") << round;
        std::this_thread::sleep_for(150ms); // the slow holder's piece is due meanwhile
    }
}

// Taking the copy back gives the clipboard up, refusing a paste that waits for its PNG; once
// another program copied over it, that copy stays.
TEST_F(X11ClipboardTest, TakingTheCopyBackLeavesAnotherProgramsCopy) {
    auto ours = host::X11Clipboard::connect();
    auto other = host::X11Clipboard::connect();
    ASSERT_TRUE(ours && other);
    ours->writeText("4276 3800 1234 5678");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    ours->withdraw();
    EXPECT_EQ(ours->readText(), std::nullopt);
    EXPECT_EQ(requestor->owner(), static_cast<Window>(None));
    EXPECT_FALSE(requestor->convert("UTF8_STRING").given);

    ours->writeData("public.jpeg", noisyJpeg(1600, 1200));
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    requestor->ask("image/png");
    ours->withdraw();
    const auto refused = requestor->receive();
    EXPECT_TRUE(refused.answered);
    EXPECT_FALSE(refused.given) << "the scan is not handed out after it was taken back";

    // A paste under way when the copy is taken back gets no more of it: its transfer ends there.
    const core::Bytes jpeg = noisyJpeg(1600, 1200);
    ours->writeData("public.jpeg", jpeg);
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    requestor->ask("image/jpeg");
    const auto cut = requestor->receive([&] { ours->withdraw(); });
    EXPECT_TRUE(cut.incremental);
    EXPECT_TRUE(cut.given) << "the transfer ended";
    EXPECT_LT(cut.bytes.size(), jpeg.size() / 2) << "the rest of the scan went out after the lock";

    ours->writeText("наша копия");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    const Window oursWindow = requestor->owner();
    other->writeText("копия другой программы");
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(oursWindow));
    const Window otherWindow = requestor->owner();
    ours->withdraw();
    EXPECT_EQ(ours->readText(), "копия другой программы");
    EXPECT_EQ(requestor->owner(), otherWindow);
    EXPECT_EQ(requestor->convert("UTF8_STRING").bytes, "копия другой программы");
}

// Requestors by the score that ask for the scan and never take a piece (or wait for its PNG)
// each get an answer, but only so many transfers run at once and so many wait for the PNG: a
// transfer past them takes the place of the one whose requestor waited longest (so that such
// requestors cannot keep every later paste refused), a request for the PNG past them is refused.
TEST_F(X11ClipboardTest, AFloodOfRequestorsThatTakeNothingIsAnsweredWithinABound) {
    auto clipboard = host::X11Clipboard::connect();
    ASSERT_TRUE(clipboard);
    clipboard->writeData("public.jpeg", noisyJpeg(1600, 1200));
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    // Every connection is made before the first request goes: made one by one between the
    // requests, on a loaded machine they took long enough for the PNG to be finished before the
    // last requests came, and then no request waits for it.
    const auto askingAll = [](const char* target, bool inTurn) {
        std::vector<std::unique_ptr<Requestor>> flood;
        for (int i = 0; i < 100; ++i)
            flood.push_back(std::make_unique<Requestor>());
        // In turn where the order counts: the server reads the connections in an order of its
        // own, and which transfer gives way to which follows the order the holder heard them in.
        for (const auto& asking : flood)
            inTurn ? asking->askInTurn(target) : asking->ask(target);
        return flood;
    };

    const auto forJpeg = askingAll("image/jpeg", true);
    int announced = 0;
    for (const auto& asking : forJpeg) {
        // The answer only: an announcement of pieces is left untaken.
        const auto answer = asking->firstAnswer();
        ASSERT_TRUE(answer.answered);
        announced += answer.given ? 1 : 0;
    }
    EXPECT_EQ(announced, 100);
    for (const auto& asking : forJpeg)
        asking->takeAnnouncement();
    // Answered after the announcements taken above: the first pieces went out before.
    EXPECT_TRUE(requestor->convert("TARGETS").given);
    std::vector<bool> running;
    for (const auto& asking : forJpeg)
        running.push_back(asking->pieceArrived());
    // The first 36 asked gave way to the 64 after them.
    EXPECT_EQ(std::count(running.begin(), running.begin() + 36, true), 0);
    EXPECT_EQ(std::count(running.begin() + 36, running.end(), true), 64);

    // A camera-sized picture, whose PNG takes long enough to make that the flood comes while it is
    // made, however slowly a loaded machine lets it through.
    clipboard->writeData("public.jpeg", noisyJpeg(4000, 3000));
    int given = 0;
    int refused = 0;
    for (const auto& asking : askingAll("image/png", false)) {
        const auto answer = asking->firstAnswer();
        ASSERT_TRUE(answer.answered);
        (answer.given ? given : refused) += 1;
    }
    EXPECT_LE(given, 64);
    EXPECT_GE(refused, 36);
}

// Requests by the ten thousand, sent at once (as fast as a program on the display can send them),
// then their answers in the order the holder gave them: whether each was given or refused.
std::vector<bool> floodAndCollect(Requestor& flooder, const char* target, int count,
                                  const std::function<void()>& whileAnswering) {
    for (int i = 0; i < count; ++i)
        flooder.ask(target);
    whileAnswering();
    std::vector<bool> given;
    for (int i = 0; i < count; ++i) {
        const auto answer = flooder.firstAnswer();
        if (!answer.answered)
            break;
        given.push_back(answer.given);
    }
    return given;
}

// A flood of requests does not hold the copy's withdrawal (the account locking) back until the
// flood is answered: from the withdrawal on, each request is refused, and no answer after the
// first refusal carries the scan.
TEST_F(X11ClipboardTest, AFloodOfRequestsDoesNotHoldTheWithdrawalBack) {
    auto clipboard = host::X11Clipboard::connect();
    ASSERT_TRUE(clipboard);
    // Small enough to go whole in every answer.
    clipboard->writeData("public.jpeg", noisyJpeg(64, 64));
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    ASSERT_TRUE(requestor->convert("image/jpeg").given);
    constexpr int kRequests = 40'000;
    const auto given = floodAndCollect(*requestor, "image/jpeg", kRequests, [&] { clipboard->withdraw(); });
    ASSERT_EQ(given.size(), static_cast<std::size_t>(kRequests)) << "every request is answered";
    const auto firstRefused = std::find(given.begin(), given.end(), false);
    EXPECT_NE(firstRefused, given.end()) << "the flood was answered whole before the withdrawal";
    EXPECT_EQ(std::find(firstRefused, given.end(), true), given.end())
        << "the scan went out after the withdrawal";
    EXPECT_EQ(requestor->owner(), static_cast<Window>(None));
}

// Requests that come faster than their answers go out take a bounded place in the holder's queue:
// here another program holds the server while it asks three times the bound, so that not one
// answer goes out meanwhile (as under a flood that outruns them) and every request reaches the
// holder first. Past the bound they go unanswered; the rest are answered, and the clipboard
// serves on.
TEST_F(X11ClipboardTest, RequestsThatOutrunTheirAnswersTakeABoundedPlace) {
    auto clipboard = host::X11Clipboard::connect();
    ASSERT_TRUE(clipboard);
    // Small enough to go whole in every answer.
    clipboard->writeData("public.jpeg", noisyJpeg(8, 8));
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    ASSERT_TRUE(requestor->convert("image/jpeg").given);

    constexpr std::size_t kRequests = 3 * host::XQueueBound::kMostQueued;
    const std::unique_ptr<Display, int (*)(Display*)> flooder(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(flooder);
    Display* d = flooder.get();
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboardAtom = XInternAtom(d, "CLIPBOARD", False);
    const Atom jpeg = XInternAtom(d, "image/jpeg", False);
    const Atom property = XInternAtom(d, "PASTED", False);
    XGrabServer(d);
    for (std::size_t i = 0; i < kRequests; ++i)
        XConvertSelection(d, clipboardAtom, jpeg, property, window, CurrentTime);
    XSync(d, False);
    // Every request is in the holder's hands (or its connection's) before it may answer one.
    std::this_thread::sleep_for(500ms);
    XUngrabServer(d);
    XFlush(d);

    // Answered in order: once a later request is, every one above was (one coming while the
    // queue is still full goes unanswered, and is asked again).
    bool served = false;
    for (int attempt = 0; attempt < 30 && !served; ++attempt)
        served = requestor->convert("TARGETS").given;
    EXPECT_TRUE(served) << "the clipboard serves on after the flood";
    XSync(d, False);
    std::size_t answered = 0;
    std::size_t given = 0;
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == SelectionNotify) {
            ++answered;
            given += event.xselection.property != None ? 1 : 0;
        }
    }
    EXPECT_GT(given, 0u);
    EXPECT_EQ(given, answered) << "an answer is the scan, or none comes";
    // A few hundred may be answered before the holder's writes back up.
    EXPECT_LE(answered, host::XQueueBound::kMostQueued + 4096) << "of " << kRequests << " requests";
}

// A requestor whose window is gone before its answer makes each answer fail on the server: a
// flood of them costs the log a few lines, and the clipboard goes on serving.
TEST_F(X11ClipboardTest, RequestorsGoneBeforeTheirAnswersCostTheLogAFewLines) {
    auto clipboard = host::X11Clipboard::connect();
    ASSERT_TRUE(clipboard);
    clipboard->writeData("public.jpeg", noisyJpeg(1600, 1200));
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    core::LogCapture log;
    {
        Display* display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        const Atom clipboardAtom = XInternAtom(display, "CLIPBOARD", False);
        const Atom jpeg = XInternAtom(display, "image/jpeg", False);
        const Atom property = XInternAtom(display, "PASTED", False);
        for (int i = 0; i < 500; ++i) {
            const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
            XConvertSelection(display, clipboardAtom, jpeg, property, gone, CurrentTime);
            XDestroyWindow(display, gone);
        }
        XSync(display, False);
        XCloseDisplay(display);
    }
    // Answered in order: once this one is, every request above was.
    const auto asJpeg = requestor->convert("image/jpeg");
    EXPECT_TRUE(asJpeg.given);
    EXPECT_TRUE(asJpeg.incremental);
    const auto lines = log.lines();
    EXPECT_LE(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("failed") != std::string::npos; }),
              11)
        << "of hundreds of failed requests";
}

// The program's end answers every request still waiting (a PNG being made, a list of forms asked
// at the last moment) and ends a transfer under way, instead of leaving its requestor waiting.
TEST_F(X11ClipboardTest, AtTheEndEveryRequestIsAnsweredAndATransferUnderWayEnds) {
    const core::Bytes jpeg = noisyJpeg(1600, 1200);
    auto clipboard = host::X11Clipboard::connect({.closingGrace = 200ms});
    ASSERT_TRUE(clipboard);
    clipboard->writeData("public.jpeg", jpeg);
    ASSERT_TRUE(requestor->waitForOwnerOtherThan(None));
    Requestor png;
    Requestor targets;
    Clock::duration ending{};
    // The first piece of the JPEG taken, the next not yet: then the PNG and the forms are asked
    // for, and the program ends while its requestor takes nothing.
    requestor->ask("image/jpeg");
    const auto asJpeg = requestor->receive([&] {
        png.ask("image/png");
        targets.ask("TARGETS");
        const auto start = Clock::now();
        clipboard.reset();
        ending = Clock::now() - start;
    });
    EXPECT_TRUE(asJpeg.incremental);
    EXPECT_TRUE(asJpeg.given) << "the transfer ended";
    EXPECT_LT(asJpeg.bytes.size(), jpeg.size()) << "cut short";
    EXPECT_EQ(asJpeg.bytes, core::textOf(jpeg).substr(0, asJpeg.bytes.size()));
    EXPECT_LT(ending, 5s) << "the end does not wait on a requestor";
    for (Requestor* other : {&png, &targets})
        EXPECT_TRUE(other->receive().answered);
}

} // namespace
