#include "platform/host/X11Clipboard.h"

#include "platform/core/FileDescriptor.h"
#include "platform/gfx/Image.h"

#include <cairo.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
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

// A virtual X server of the test's own, so no other program's clipboard meddles; DISPLAY points at
// it while the object lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        core::FileDescriptor reading(ends[0]);
        core::FileDescriptor writing(ends[1]);
        const std::string fd = std::to_string(writing.get());
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "64x64x24",
                              nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, reading.get());
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawnp(&m_server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            m_server = 0;
            return;
        }
        writing = core::FileDescriptor(-1);
        std::string number;
        pollfd watched{reading.get(), POLLIN, 0};
        char c = 0;
        while (poll(&watched, 1, 10000) > 0 && read(reading.get(), &c, 1) == 1 && c != '\n')
            number += c;
        if (number.empty())
            return;
        if (const char* before = std::getenv("DISPLAY"))
            m_previous = before;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        m_name = ":" + number;
    }
    ~VirtualDisplay() {
        stop();
        if (m_name.empty())
            return;
        if (m_previous)
            setenv("DISPLAY", m_previous->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool isUp() const { return !m_name.empty(); }
    // Ends the server, as when the desktop session ends under the program.
    void stop() {
        if (m_server <= 0)
            return;
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
        m_server = 0;
    }

private:
    pid_t m_server{0};
    std::string m_name;
    std::optional<std::string> m_previous;
};

// Another program pasting: asks the clipboard's holder for a target, as xclip does.
class Requestor {
public:
    struct Answer {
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
        Answer answer;
        XConvertSelection(m_display, m_clipboard, atom(target), m_property, m_window, CurrentTime);
        XEvent event;
        do
            if (!nextEvent(&event))
                return answer;
        while (event.type != SelectionNotify);
        if (event.xselection.property == None)
            return answer;
        auto [type, bytes] = take();
        answer.given = true;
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
        }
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
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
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
        XGetWindowProperty(m_display, m_window, m_property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                           &items, &after, &data);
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
    EXPECT_EQ(requestor->targets(), (std::vector<std::string>{"TARGETS", "TIMESTAMP", "image/png", "image/jpeg"}));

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
    auto first = host::X11Clipboard::connect();
    auto second = host::X11Clipboard::connect();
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
    EXPECT_EQ(second->readText(), longText);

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

} // namespace
