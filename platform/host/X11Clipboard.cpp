#include "platform/host/X11Clipboard.h"

#include "platform/host/XErrors.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/gfx/Image.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>
// Last: Xlib's macros (Status, None, Bool...) would clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
using SharedBytes = std::shared_ptr<const core::Bytes>;

constexpr const char* kJpegType = "public.jpeg";
// An incremental transfer the requestor stopped taking is dropped after this long.
constexpr auto kStalledTransfer = std::chrono::seconds(10);

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPointer = std::unique_ptr<Display, DisplayCloser>;

struct XFreer {
    void operator()(unsigned char* data) const { XFree(data); }
};

// What was copied, in the forms it is served in (made on the copying thread, then only read).
struct Offer {
    std::optional<std::string> text;
    SharedBytes utf8;
    SharedBytes latin1;
    SharedBytes jpeg;
};

SharedBytes sharedBytes(std::string_view text) {
    return std::make_shared<const core::Bytes>(core::bytesOf(text));
}

// STRING is Latin-1: a character past it becomes "?".
std::string latin1Of(std::string_view utf8) {
    std::string out;
    for (const char16_t unit : core::text::toUtf16(utf8)) {
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            continue; // the second half of a pair already gave its "?"
        out.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
    }
    return out;
}

SharedBytes pngOf(const core::Bytes& jpeg) {
    auto image = gfx::Image::decode(jpeg);
    if (!image) {
        core::logLine("clipboard: the copied picture does not decode: " + image.error().describe());
        return nullptr;
    }
    auto png = (*image)->encodePng();
    if (!png) {
        core::logLine("clipboard: the copied picture does not encode as PNG: " + png.error().describe());
        return nullptr;
    }
    return std::make_shared<const core::Bytes>(std::move(*png));
}

} // namespace

struct X11Clipboard::Connection {
    Connection(DisplayPointer display, core::FileDescriptor wake, const Options& options);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void offer(std::shared_ptr<const Offer> offer);
    std::optional<std::string> readText();

private:
    // Data going to a requestor in pieces, each sent when it deleted the last.
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        SharedBytes data;
        std::size_t sent;
        Clock::time_point lastMove;
    };
    // Another holder's text coming to us.
    struct Read {
        unsigned serial;
        bool incremental{false};
        std::string text;
    };

    void wake();
    void run();
    bool takeRequests();
    void handle(const XEvent& event);
    void propertyChanged(const XPropertyEvent& event);
    void own(Time time);
    void lose();
    void answer(const XSelectionRequestEvent& request);
    bool put(Window requestor, Atom property, Atom target);
    SharedBytes dataFor(Atom target);
    std::vector<Atom> targets() const;
    void sendPiece(Transfer& transfer);
    void endTransfer(std::size_t index);
    void dropStalledTransfers();
    void startRead(unsigned serial);
    void selectionArrived(const XSelectionEvent& event);
    std::optional<std::string> takeReadProperty(Atom* type);
    void finishRead(std::optional<std::string> text);

    DisplayPointer m_display;
    const Options m_options;
    std::size_t m_pieceBytes;
    Window m_window{0};
    core::FileDescriptor m_wake;
    struct {
        Atom clipboard, targets, timestamp, incr, utf8, textPlain, png, jpeg, readInto, stamp;
    } m_atoms{};

    // Shared with the program's thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_readAnswered;
    // A copy the connection has yet to take.
    std::shared_ptr<const Offer> m_copied;
    unsigned m_readsAsked{0};
    unsigned m_readsAnswered{0};
    std::optional<std::string> m_readText;
    // Set when the object goes, or the connection broke: nothing is served or read any more.
    bool m_stopping{false};

    // The connection's thread only.
    std::shared_ptr<const Offer> m_toOwn;
    std::shared_ptr<const Offer> m_serving;
    SharedBytes m_png;
    Time m_ownedSince{CurrentTime};
    std::vector<Transfer> m_transfers;
    unsigned m_readsStarted{0};
    std::optional<Read> m_read;
    // The display went away (its server ended): the connection is not used again.
    bool m_broken{false};

    // Last: started once everything above is ready.
    std::thread m_thread;
};

X11Clipboard::Connection::Connection(DisplayPointer display, core::FileDescriptor wake, const Options& options)
    : m_display(std::move(display)), m_options(options), m_wake(std::move(wake)) {
    Display* d = m_display.get();
    // A request carries at most this many bytes; leave room for its header.
    const long maximumRequest = XExtendedMaxRequestSize(d) > 0 ? XExtendedMaxRequestSize(d) : XMaxRequestSize(d);
    m_pieceBytes = std::clamp<std::size_t>(options.pieceBytes, 1, static_cast<std::size_t>(maximumRequest) * 4 - 1024);
    m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, m_window, PropertyChangeMask);
    m_atoms.clipboard = XInternAtom(d, "CLIPBOARD", False);
    m_atoms.targets = XInternAtom(d, "TARGETS", False);
    m_atoms.timestamp = XInternAtom(d, "TIMESTAMP", False);
    m_atoms.incr = XInternAtom(d, "INCR", False);
    m_atoms.utf8 = XInternAtom(d, "UTF8_STRING", False);
    m_atoms.textPlain = XInternAtom(d, "text/plain;charset=utf-8", False);
    m_atoms.png = XInternAtom(d, "image/png", False);
    m_atoms.jpeg = XInternAtom(d, "image/jpeg", False);
    m_atoms.readInto = XInternAtom(d, "DORVELLA_CLIPBOARD", False);
    m_atoms.stamp = XInternAtom(d, "DORVELLA_CLIPBOARD_TIME", False);
    // Xlib ends the process when a connection breaks, from the thread that met it; the program's
    // own window connection decides that, this one only stops serving.
    XSetIOErrorExitHandler(
        d, [](Display*, void* connection) { static_cast<Connection*>(connection)->m_broken = true; }, this);
    XFlush(d);
    m_thread = std::thread([this] { run(); });
}

X11Clipboard::Connection::~Connection() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_readAnswered.notify_all();
    wake();
    m_thread.join();
    if (m_broken) {
        // Closing meets the broken connection again: nothing is left to stop then.
        XSetIOErrorExitHandler(m_display.get(), [](Display*, void*) {}, nullptr);
        return;
    }
    // The window's end gives the clipboard up.
    XDestroyWindow(m_display.get(), m_window);
    XSync(m_display.get(), False);
}

void X11Clipboard::Connection::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake.get(), &one, sizeof one);
}

void X11Clipboard::Connection::offer(std::shared_ptr<const Offer> offer) {
    {
        const std::lock_guard lock(m_mutex);
        m_copied = std::move(offer);
    }
    wake();
}

std::optional<std::string> X11Clipboard::Connection::readText() {
    // Even our own copy is read on the connection: only the server knows whether another program
    // took the clipboard meanwhile.
    std::unique_lock lock(m_mutex);
    const unsigned serial = ++m_readsAsked;
    lock.unlock();
    wake();
    lock.lock();
    if (!m_readAnswered.wait_for(lock, m_options.readTimeout,
                                 [&] { return m_readsAnswered >= serial || m_stopping; }) ||
        m_readsAnswered != serial)
        return std::nullopt;
    return m_readText;
}

void X11Clipboard::Connection::run() {
    Display* d = m_display.get();
    while (takeRequests() && !m_broken) {
        while (!m_broken && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            handle(event);
        }
        dropStalledTransfers();
        XFlush(d);
        if (m_broken)
            break;
        pollfd watched[] = {{ConnectionNumber(d), POLLIN, 0}, {m_wake.get(), POLLIN, 0}};
        // While a transfer runs, look at it now and then to drop one its requestor left.
        ::poll(watched, 2, m_transfers.empty() ? -1 : 1000);
        if (watched[1].revents & POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] const auto read = ::read(m_wake.get(), &count, sizeof count);
        }
    }
    if (m_broken) {
        // Xlib keeps the display locked for the exit it expected; closing it needs the lock back.
        XUnlockDisplay(d);
        core::logLine("clipboard: the display's connection broke; the clipboard is no longer served");
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_readAnswered.notify_all();
    }
}

bool X11Clipboard::Connection::takeRequests() {
    std::shared_ptr<const Offer> copied;
    std::optional<unsigned> read;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        copied = std::move(m_copied);
        m_copied.reset();
        if (m_readsAsked != m_readsStarted)
            read = m_readsStarted = m_readsAsked;
    }
    if (copied) {
        // Taking the clipboard wants the server's time, which a property change brings back.
        m_toOwn = std::move(copied);
        XChangeProperty(m_display.get(), m_window, m_atoms.stamp, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    }
    if (read)
        startRead(*read);
    return true;
}

void X11Clipboard::Connection::handle(const XEvent& event) {
    switch (event.type) {
    case PropertyNotify:
        propertyChanged(event.xproperty);
        break;
    case SelectionRequest:
        answer(event.xselectionrequest);
        break;
    case SelectionClear:
        if (event.xselectionclear.selection == m_atoms.clipboard)
            lose();
        break;
    case SelectionNotify:
        selectionArrived(event.xselection);
        break;
    default:
        break;
    }
}

void X11Clipboard::Connection::propertyChanged(const XPropertyEvent& event) {
    if (event.window == m_window) {
        if (event.atom == m_atoms.stamp && event.state == PropertyNewValue && m_toOwn)
            own(event.time);
        else if (event.atom == m_atoms.readInto && event.state == PropertyNewValue && m_read &&
                 m_read->incremental) {
            Atom type = 0;
            auto piece = takeReadProperty(&type);
            if (!piece)
                finishRead(std::nullopt);
            else if (piece->empty())
                finishRead(std::move(m_read->text));
            else
                m_read->text += *piece;
        }
        return;
    }
    if (event.state != PropertyDelete)
        return;
    for (auto& transfer : m_transfers)
        if (transfer.requestor == event.window && transfer.property == event.atom) {
            sendPiece(transfer);
            return;
        }
}

void X11Clipboard::Connection::own(Time time) {
    Display* d = m_display.get();
    const auto offer = std::move(m_toOwn);
    m_toOwn.reset();
    XSetSelectionOwner(d, m_atoms.clipboard, m_window, time);
    if (XGetSelectionOwner(d, m_atoms.clipboard) != m_window) {
        core::logLine("clipboard: the display did not let us hold the clipboard");
        m_serving = offer;
        lose();
        return;
    }
    m_serving = offer;
    m_png.reset();
    m_ownedSince = time;
}

void X11Clipboard::Connection::lose() {
    m_serving.reset();
    m_png.reset();
}

void X11Clipboard::Connection::answer(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = request.display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    // Requestors of old pass no property: the target names it then.
    const Atom property = request.property != None ? request.property : request.target;
    const bool ours = m_serving && request.selection == m_atoms.clipboard && request.owner == m_window &&
                      (request.time == CurrentTime || request.time >= m_ownedSince);
    if (ours && put(request.requestor, property, request.target))
        reply.xselection.property = property;
    XSendEvent(m_display.get(), request.requestor, False, NoEventMask, &reply);
}

std::vector<Atom> X11Clipboard::Connection::targets() const {
    std::vector<Atom> list{m_atoms.targets, m_atoms.timestamp};
    if (m_serving->text)
        list.insert(list.end(), {m_atoms.utf8, m_atoms.textPlain, XA_STRING});
    if (m_serving->jpeg)
        list.insert(list.end(), {m_atoms.png, m_atoms.jpeg});
    return list;
}

SharedBytes X11Clipboard::Connection::dataFor(Atom target) {
    if (target == m_atoms.utf8 || target == m_atoms.textPlain)
        return m_serving->utf8;
    if (target == XA_STRING)
        return m_serving->latin1;
    if (target == m_atoms.jpeg)
        return m_serving->jpeg;
    if (target == m_atoms.png && m_serving->jpeg) {
        if (!m_png)
            m_png = pngOf(*m_serving->jpeg);
        return m_png;
    }
    return nullptr;
}

bool X11Clipboard::Connection::put(Window requestor, Atom property, Atom target) {
    Display* d = m_display.get();
    if (target == m_atoms.targets) {
        const auto list = targets();
        XChangeProperty(d, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
        return true;
    }
    if (target == m_atoms.timestamp) {
        const long time = static_cast<long>(m_ownedSince);
        XChangeProperty(d, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    const SharedBytes data = dataFor(target);
    if (!data)
        return false;
    if (data->size() <= m_pieceBytes) {
        XChangeProperty(d, requestor, property, target, 8, PropModeReplace, data->data(),
                        static_cast<int>(data->size()));
        return true;
    }
    // Too long for one request: the requestor takes it in pieces, asking for each by deleting the
    // property; the first goes when it deletes this announcement.
    const long length = static_cast<long>(std::min<std::size_t>(data->size(), LONG_MAX));
    // A requestor asking again into the same property gave the earlier transfer up.
    std::erase_if(m_transfers, [&](const Transfer& earlier) {
        return earlier.requestor == requestor && earlier.property == property;
    });
    XSelectInput(d, requestor, PropertyChangeMask);
    XChangeProperty(d, requestor, property, m_atoms.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&length), 1);
    m_transfers.push_back({requestor, property, target, data, 0, Clock::now()});
    return true;
}

void X11Clipboard::Connection::sendPiece(Transfer& transfer) {
    const std::size_t length = std::min(m_pieceBytes, transfer.data->size() - transfer.sent);
    XChangeProperty(m_display.get(), transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    transfer.data->data() + transfer.sent, static_cast<int>(length));
    transfer.lastMove = Clock::now();
    // The empty piece after the last ends the transfer.
    if (length == 0)
        endTransfer(static_cast<std::size_t>(&transfer - m_transfers.data()));
    else
        transfer.sent += length;
}

void X11Clipboard::Connection::endTransfer(std::size_t index) {
    const Window requestor = m_transfers[index].requestor;
    m_transfers.erase(m_transfers.begin() + static_cast<std::ptrdiff_t>(index));
    const bool stillServed = std::any_of(m_transfers.begin(), m_transfers.end(),
                                         [&](const Transfer& other) { return other.requestor == requestor; });
    if (!stillServed)
        XSelectInput(m_display.get(), requestor, NoEventMask);
}

void X11Clipboard::Connection::dropStalledTransfers() {
    const auto now = Clock::now();
    for (std::size_t i = m_transfers.size(); i-- > 0;)
        if (now - m_transfers[i].lastMove > kStalledTransfer)
            endTransfer(i);
}

void X11Clipboard::Connection::startRead(unsigned serial) {
    m_read = Read{serial};
    // Our own copy, held or about to be, needs no round through the server's selection.
    if (m_toOwn) {
        finishRead(m_toOwn->text);
        return;
    }
    if (m_serving && XGetSelectionOwner(m_display.get(), m_atoms.clipboard) == m_window) {
        finishRead(m_serving->text);
        return;
    }
    XDeleteProperty(m_display.get(), m_window, m_atoms.readInto);
    XConvertSelection(m_display.get(), m_atoms.clipboard, m_atoms.utf8, m_atoms.readInto, m_window, CurrentTime);
}

void X11Clipboard::Connection::selectionArrived(const XSelectionEvent& event) {
    if (!m_read || event.requestor != m_window || event.selection != m_atoms.clipboard)
        return;
    if (event.property == None) {
        finishRead(std::nullopt);
        return;
    }
    Atom type = 0;
    auto text = takeReadProperty(&type);
    if (text && type == m_atoms.incr)
        m_read->incremental = true; // the pieces follow, the deletion asked for the first
    else
        finishRead(std::move(text));
}

std::optional<std::string> X11Clipboard::Connection::takeReadProperty(Atom* type) {
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(m_display.get(), m_window, m_atoms.readInto, 0, LONG_MAX / 4, True, AnyPropertyType,
                           type, &format, &items, &after, &raw) != Success)
        return std::nullopt;
    const std::unique_ptr<unsigned char, XFreer> data(raw);
    if (*type == None)
        return std::nullopt;
    if (format != 8)
        return std::string();
    return std::string(reinterpret_cast<const char*>(data.get()), items);
}

void X11Clipboard::Connection::finishRead(std::optional<std::string> text) {
    {
        const std::lock_guard lock(m_mutex);
        m_readText = std::move(text);
        m_readsAnswered = m_read->serial;
    }
    m_read.reset();
    m_readAnswered.notify_all();
}

std::shared_ptr<X11Clipboard> X11Clipboard::connect() {
    return connect(Options{});
}

std::shared_ptr<X11Clipboard> X11Clipboard::connect(const Options& options) {
    // A requestor gone in the middle of a transfer makes our next request to its window fail:
    // Xlib's own handler would end the process over it.
    passOverXErrors();
    DisplayPointer display(XOpenDisplay(nullptr));
    core::FileDescriptor wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!display || wake.get() < 0)
        return nullptr;
    return std::shared_ptr<X11Clipboard>(
        new X11Clipboard(std::make_unique<Connection>(std::move(display), std::move(wake), options)));
}

X11Clipboard::X11Clipboard(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

X11Clipboard::~X11Clipboard() = default;

void X11Clipboard::writeText(const std::string& text) {
    auto offer = std::make_shared<Offer>();
    offer->text = text;
    offer->utf8 = sharedBytes(text);
    offer->latin1 = sharedBytes(latin1Of(text));
    m_connection->offer(std::move(offer));
}

void X11Clipboard::writeData(const std::string& type, const core::Bytes& data) {
    if (type != kJpegType)
        return;
    auto offer = std::make_shared<Offer>();
    offer->jpeg = std::make_shared<const core::Bytes>(data);
    m_connection->offer(std::move(offer));
}

std::optional<std::string> X11Clipboard::readText() {
    return m_connection->readText();
}

} // namespace host
