#include "platform/host/X11Clipboard.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/host/PngConversion.h"
#include "platform/host/XErrors.h"
#include "platform/host/XQueueBound.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
// Last: Xlib's macros (Status, None, Bool...) would clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/Xfixes.h>
// Xlib's internal header makes these macros; std::min and std::max are meant below.
#undef min
#undef max

namespace host {

namespace {

using Clock = std::chrono::steady_clock;
using SharedBytes = std::shared_ptr<const core::Bytes>;

constexpr const char* kJpegType = "public.jpeg";
// An incremental transfer the requestor stopped taking is dropped after this long.
constexpr auto kStalledTransfer = std::chrono::seconds(10);
// While a transfer runs, it is looked at this often to drop one its requestor left.
constexpr auto kStalledTransferCheck = std::chrono::seconds(1);
// The most transfers under way, and requests waiting for the PNG, at once: a paste asks for one,
// and anyone on the display may send requests by the million (each looked through at the next).
// Past it a request waiting for the PNG is refused, and a new transfer takes the place of the one
// that has waited longest for its requestor.
constexpr std::size_t kMostAtOnce = 64;
// The most events handled in a row before the program's asks are looked at again: anyone on the
// display may keep requests coming faster than they are answered, and a withdrawal (the account
// locking) must not wait for them to stop.
constexpr std::size_t kEventsPerTurn = 64;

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

int millisecondsUntil(Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// Puts an XQueueBound between the server and one connection's queue: each event is judged as Xlib
// reads it off the wire, before it takes a place (and memory) there. Made and ended by the thread
// that reads the connection (or once it ended), while the display is open.
class QueueGate final {
public:
    // Judges the core events and the extension's event `extensionType` (0: none).
    QueueGate(Display* display, const XQueueBound& bound, int extensionType);
    ~QueueGate();
    QueueGate(const QueueGate&) = delete;
    QueueGate& operator=(const QueueGate&) = delete;

    XQueueBound& bound() { return m_bound; }

private:
    // Xlib's hook carries the display only: the gates installed, by display.
    static std::mutex& registryMutex();
    static std::vector<QueueGate*>& registry();
    static Bool fromWire(Display* display, XEvent* event, xEvent* wire);
    std::vector<int> types() const;

    Display* m_display;
    XQueueBound m_bound;
    int m_extensionType;
    // The converters the gate wraps, by event type (Xlib has 128).
    std::array<WireToEvent, 128> m_converters{};
};

QueueGate::QueueGate(Display* display, const XQueueBound& bound, int extensionType)
    : m_display(display), m_bound(bound), m_extensionType(extensionType) {
    {
        const std::lock_guard lock(registryMutex());
        registry().push_back(this);
    }
    for (const int type : types())
        m_converters[static_cast<std::size_t>(type)] = XESetWireToEvent(display, type, fromWire);
}

QueueGate::~QueueGate() {
    for (const int type : types())
        XESetWireToEvent(m_display, type, m_converters[static_cast<std::size_t>(type)]);
    const std::lock_guard lock(registryMutex());
    std::erase(registry(), this);
}

std::vector<int> QueueGate::types() const {
    std::vector<int> types;
    for (int type = KeyPress; type < LASTEvent; ++type)
        types.push_back(type);
    if (m_extensionType >= LASTEvent && m_extensionType < static_cast<int>(std::tuple_size_v<decltype(m_converters)>))
        types.push_back(m_extensionType);
    return types;
}

std::mutex& QueueGate::registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<QueueGate*>& QueueGate::registry() {
    static std::vector<QueueGate*> gates;
    return gates;
}

Bool QueueGate::fromWire(Display* display, XEvent* event, xEvent* wire) {
    QueueGate* gate = nullptr;
    {
        const std::lock_guard lock(registryMutex());
        for (QueueGate* installed : registry())
            if (installed->m_display == display)
                gate = installed;
    }
    if (!gate)
        return False;
    const WireToEvent convert = gate->m_converters[static_cast<std::size_t>(wire->u.u.type & 0x7f)];
    if (!convert || !convert(display, event, wire))
        return False;
    XEventSummary summary;
    summary.type = event->type;
    summary.synthetic = event->xany.send_event != 0;
    summary.window = event->xany.window;
    if (event->type == PropertyNotify)
        summary.atom = event->xproperty.atom;
    return gate->m_bound.admits(summary, static_cast<std::size_t>(std::max(0, XQLength(display)))) ? True : False;
}

} // namespace

static_assert(xcodes::kSelectionClear == SelectionClear && xcodes::kSelectionRequest == SelectionRequest &&
              xcodes::kSelectionNotify == SelectionNotify && xcodes::kPropertyNotify == PropertyNotify &&
              xcodes::kLastEvent == LASTEvent);

struct X11Clipboard::Connection {
    Connection(DisplayPointer display, core::FileDescriptor wake, const Options& options);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void offer(std::shared_ptr<const Offer> offer);
    void withdraw();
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
    // A request that waits for the PNG being made.
    struct Waiting {
        Window requestor;
        Atom selection;
        Atom target;
        Atom property;
        Time time;
    };
    // Another holder's text coming to us, into a window of the read's own.
    struct Read {
        std::uint64_t copy;
        Window window;
        Clock::time_point deadline;
        bool incremental{false};
        std::string text;
    };
    // The text read of one copy made elsewhere.
    struct Answer {
        std::uint64_t copy;
        std::optional<std::string> text;
    };

    void wake();
    void setUp();
    void run();
    bool takeRequests();
    void catchUp(unsigned ask);
    // The events already read from the display, no more: those before a round trip just made.
    void handleQueued();
    // A turn's events: at most kEventsPerTurn, fewer once the connection is woken.
    void handleSome();
    int waitMilliseconds() const;
    void handle(const XEvent& event);
    void propertyChanged(const XPropertyEvent& event);
    void copiedElsewhere(Window owner);
    void own(Time time);
    void giveUp();
    void lose();
    void publishHeld();
    void answer(const XSelectionRequestEvent& request);
    void reply(Window requestor, Atom selection, Atom target, Time time, Atom property);
    bool put(Window requestor, Atom property, Atom target);
    SharedBytes dataFor(Atom target) const;
    std::vector<Atom> targets() const;
    void answerWaiting();
    void refuseWaiting();
    void sendPiece(Transfer& transfer);
    void endTransfer(std::size_t index);
    void cutTransfersShort();
    void dropStalledTransfers();
    void close();
    void startRead(std::uint64_t copy);
    void selectionArrived(const XSelectionEvent& event);
    void takePiece();
    std::optional<std::string> takeReadProperty(Atom* type);
    void finishRead(std::optional<std::string> text);
    void endRead();

    DisplayPointer m_display;
    // Before the display closes, once the thread ended.
    std::unique_ptr<QueueGate> m_gate;
    const Options m_options;
    core::FileDescriptor m_wake;
    // Woken since the connection last looked at the program's asks (a copy, a withdrawal, a read)
    // or at the PNG: the events wait for those.
    std::atomic<bool> m_woken{false};

    // Set up by the connection's thread, then its own.
    std::size_t m_pieceBytes{0};
    Window m_window{0};
    struct {
        Atom clipboard, targets, timestamp, incr, utf8, textPlain, png, jpeg, readInto, stamp;
    } m_atoms{};
    // XFIXES's first event number; none without the extension.
    std::optional<int> m_fixesEvents;

    // Shared with the program's thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // A copy the connection has yet to take, and a withdrawal it has yet to make.
    std::shared_ptr<const Offer> m_copied;
    bool m_withdrawn{false};
    // Our copy held (or about to be) and its text.
    bool m_holding{false};
    std::optional<std::string> m_heldText;
    // Copies made elsewhere since the connection began (the clipboard emptied counts too).
    std::uint64_t m_copies{0};
    std::optional<Answer> m_answer;
    // The asks for the clipboard's text, and the last one the connection caught up with the
    // server for (every change of hands before it is counted in m_copies).
    unsigned m_asked{0};
    unsigned m_caughtUp{0};
    // The copy whose holder the program last waited for.
    std::optional<std::uint64_t> m_waitedFor;
    // Set when the object goes, or the connection broke: nothing is served or read any more.
    bool m_stopping{false};

    // The connection's thread only.
    std::shared_ptr<const Offer> m_toOwn;
    std::shared_ptr<const Offer> m_serving;
    Time m_ownedSince{CurrentTime};
    std::vector<Transfer> m_transfers;
    std::vector<Waiting> m_waiting;
    std::optional<Read> m_read;
    // The end began: no request is answered with data any more.
    bool m_closing{false};
    // The display went away (its server ended): the connection is not used again.
    bool m_broken{false};
    // The PNG of the copied picture, made when first asked for; it wakes the connection when made.
    std::unique_ptr<PngConversion> m_png;

    // Last: started once everything above is ready.
    std::thread m_thread;
};

X11Clipboard::Connection::Connection(DisplayPointer display, core::FileDescriptor wake,
                                     const Options& options)
    : m_display(std::move(display)), m_options(options), m_wake(std::move(wake)) {
    // Xlib ends the process when a connection breaks, from the thread that met it; the program's
    // own window connection decides that, this one only stops serving.
    XSetIOErrorExitHandler(
        m_display.get(),
        [](Display*, void* connection) { static_cast<Connection*>(connection)->m_broken = true; }, this);
    // The rest of the setting up (round trips to the server) is the thread's: the program's start
    // does not wait for it.
    m_thread = std::thread([this] {
        setUp();
        run();
    });
}

void X11Clipboard::Connection::setUp() {
    Display* d = m_display.get();
    // A request carries at most this many bytes; leave room for its header.
    const long maximumRequest =
        XExtendedMaxRequestSize(d) > 0 ? XExtendedMaxRequestSize(d) : XMaxRequestSize(d);
    m_pieceBytes =
        std::clamp<std::size_t>(m_options.pieceBytes, 1, static_cast<std::size_t>(maximumRequest) * 4 - 1024);
    m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, m_window, PropertyChangeMask);
    const char* names[] = {"CLIPBOARD",          "TARGETS",
                           "TIMESTAMP",          "INCR",
                           "UTF8_STRING",        "text/plain;charset=utf-8",
                           "image/png",          "image/jpeg",
                           "DORVELLA_CLIPBOARD", "DORVELLA_CLIPBOARD_TIME"};
    Atom atoms[std::size(names)];
    // One round trip for all of them.
    XInternAtoms(d, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
    m_atoms = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],
               atoms[5], atoms[6], atoms[7], atoms[8], atoms[9]};
    int fixesEvents = 0;
    int fixesErrors = 0;
    const bool fixes = XFixesQueryExtension(d, &fixesEvents, &fixesErrors);
    m_gate = std::make_unique<QueueGate>(d, XQueueBound(m_window, m_atoms.stamp),
                                         fixes ? fixesEvents + XFixesSelectionNotify : 0);
    if (fixes) {
        m_fixesEvents = fixesEvents;
        XFixesSelectSelectionInput(d, m_window, m_atoms.clipboard,
                                   XFixesSetSelectionOwnerNotifyMask |
                                       XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
    }
    XFlush(d);
}

X11Clipboard::Connection::~Connection() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    wake();
    m_thread.join();
    // Closing meets the broken connection again: nothing is left to stop then.
    if (m_broken)
        XSetIOErrorExitHandler(
            m_display.get(), [](Display*, void*) {}, nullptr);
}

void X11Clipboard::Connection::wake() {
    m_woken = true;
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

void X11Clipboard::Connection::withdraw() {
    {
        const std::lock_guard lock(m_mutex);
        m_copied.reset();
        m_withdrawn = true;
        m_holding = false;
        m_heldText.reset();
    }
    wake();
}

std::optional<std::string> X11Clipboard::Connection::readText() {
    std::unique_lock lock(m_mutex);
    if (m_stopping)
        return std::nullopt;
    if (m_copied)
        return m_copied->text;
    const unsigned ask = ++m_asked;
    lock.unlock();
    wake();
    lock.lock();
    const auto deadline = Clock::now() + m_options.askWait;
    // The connection first catches up with the server (a round trip to it, not to the holder), so
    // a copy made elsewhere a moment ago is not answered with the one before.
    m_changed.wait_until(lock, deadline, [&] { return m_stopping || m_caughtUp >= ask; });
    const auto settled = [&] {
        return m_stopping || m_copied || m_holding || (m_answer && m_answer->copy == m_copies);
    };
    // A holder is waited for once a copy: one that does not answer holds nothing up twice.
    if (m_caughtUp >= ask && !settled() && m_waitedFor != m_copies) {
        m_waitedFor = m_copies;
        m_changed.wait_until(lock, deadline, settled);
    }
    if (m_stopping)
        return std::nullopt;
    if (m_copied)
        return m_copied->text;
    if (m_holding)
        return m_heldText;
    if (m_answer && m_answer->copy == m_copies)
        return m_answer->text;
    return std::nullopt;
}

void X11Clipboard::Connection::run() {
    Display* d = m_display.get();
    while (takeRequests() && !m_broken) {
        handleSome();
        if (m_broken)
            break;
        answerWaiting();
        if (m_read && Clock::now() >= m_read->deadline)
            finishRead(std::nullopt); // the holder took too long: what it sends later goes nowhere
        dropStalledTransfers();
        XFlush(d);
        if (m_broken)
            break;
        pollfd watched[] = {{ConnectionNumber(d), POLLIN, 0}, {m_wake.get(), POLLIN, 0}};
        // Flushing reads what has come into Xlib's queue, where the socket no longer tells of it.
        ::poll(watched, 2, XQLength(d) > 0 ? 0 : waitMilliseconds());
        if (watched[1].revents & POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] const auto read = ::read(m_wake.get(), &count, sizeof count);
        }
    }
    if (!m_broken)
        close();
    m_png.reset();
    if (m_broken) {
        // Xlib keeps the display locked for the exit it expected; closing it needs the lock back.
        XUnlockDisplay(d);
        core::logLine("clipboard: the display's connection broke; the clipboard is no longer served");
    }
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
}

int X11Clipboard::Connection::waitMilliseconds() const {
    std::optional<Clock::time_point> next;
    if (m_read)
        next = m_read->deadline;
    if (!m_transfers.empty())
        next = std::min(next.value_or(Clock::time_point::max()), Clock::now() + kStalledTransferCheck);
    return next ? millisecondsUntil(*next) : -1;
}

bool X11Clipboard::Connection::takeRequests() {
    std::shared_ptr<const Offer> copied;
    bool withdrawn = false;
    unsigned ask = 0;
    m_woken = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        withdrawn = std::exchange(m_withdrawn, false);
        copied = std::move(m_copied);
        m_copied.reset();
        if (copied) {
            // Held from now on, as far as a reader can tell: the answer never goes missing between.
            m_holding = true;
            m_heldText = copied->text;
        }
        if (m_asked != m_caughtUp)
            ask = m_asked;
    }
    if (withdrawn)
        m_toOwn.reset(); // taken earlier, not held yet
    if (copied) {
        // Taking the clipboard wants the server's time, which a property change brings back.
        m_toOwn = std::move(copied);
        XChangeProperty(m_display.get(), m_window, m_atoms.stamp, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    }
    if (withdrawn) {
        giveUp();
        // Taken back means no more of it goes out, also to a paste that began before.
        cutTransfersShort();
    }
    if (ask)
        catchUp(ask);
    return true;
}

void X11Clipboard::Connection::catchUp(unsigned ask) {
    // Every change of hands the server made before this is among the events now.
    XSync(m_display.get(), False);
    handleQueued();
    std::optional<std::uint64_t> read;
    {
        const std::lock_guard lock(m_mutex);
        // Without XFIXES nothing says when the clipboard changed hands: every ask reads anew.
        if (!m_fixesEvents)
            ++m_copies;
        m_caughtUp = ask;
        if (!m_holding && !(m_answer && m_answer->copy == m_copies))
            read = m_copies;
    }
    m_changed.notify_all();
    if (read && !(m_read && m_read->copy == *read))
        startRead(*read);
}

void X11Clipboard::Connection::handleQueued() {
    Display* d = m_display.get();
    for (int queued = XEventsQueued(d, QueuedAlready); queued > 0 && !m_broken; --queued) {
        XEvent event;
        XNextEvent(d, &event);
        handle(event);
    }
}

void X11Clipboard::Connection::handleSome() {
    Display* d = m_display.get();
    for (std::size_t handled = 0; handled < kEventsPerTurn && !m_woken && !m_broken && XPending(d) > 0;
         ++handled) {
        XEvent event;
        XNextEvent(d, &event);
        handle(event);
    }
}

void X11Clipboard::Connection::handle(const XEvent& event) {
    if (m_fixesEvents && event.type == *m_fixesEvents + XFixesSelectionNotify) {
        const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (notice.selection == m_atoms.clipboard && !m_closing)
            copiedElsewhere(notice.owner);
        return;
    }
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
        if (event.atom == m_atoms.stamp && event.state == PropertyNewValue && m_toOwn && !m_closing)
            own(event.time);
        return;
    }
    if (m_read && event.window == m_read->window) {
        if (event.atom == m_atoms.readInto && event.state == PropertyNewValue && m_read->incremental)
            takePiece();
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

void X11Clipboard::Connection::copiedElsewhere(Window owner) {
    if (owner == m_window)
        return; // our own copy, answered from what we hold
    std::uint64_t copies = 0;
    {
        const std::lock_guard lock(m_mutex);
        copies = ++m_copies;
    }
    m_changed.notify_all();
    // What the earlier holder sends is of no use any more.
    if (m_read && m_read->copy != copies)
        endRead();
}

void X11Clipboard::Connection::own(Time time) {
    Display* d = m_display.get();
    const auto offer = std::move(m_toOwn);
    m_toOwn.reset();
    XSetSelectionOwner(d, m_atoms.clipboard, m_window, time);
    if (XGetSelectionOwner(d, m_atoms.clipboard) != m_window) {
        core::logLine("clipboard: the display did not let us hold the clipboard");
        lose();
        return;
    }
    // The requests that waited for the last copy's PNG wait in vain.
    m_png.reset();
    refuseWaiting();
    m_serving = offer;
    m_ownedSince = time;
    publishHeld();
}

void X11Clipboard::Connection::giveUp() {
    Display* d = m_display.get();
    // With our time, not the present: should another program take the clipboard meanwhile, the
    // server leaves its copy alone.
    if (m_serving && XGetSelectionOwner(d, m_atoms.clipboard) == m_window)
        XSetSelectionOwner(d, m_atoms.clipboard, None, m_ownedSince);
    lose();
}

void X11Clipboard::Connection::lose() {
    m_serving.reset();
    m_png.reset();
    refuseWaiting();
    publishHeld();
}

void X11Clipboard::Connection::publishHeld() {
    const auto& held = m_toOwn ? m_toOwn : m_serving;
    {
        const std::lock_guard lock(m_mutex);
        if (m_copied)
            return; // a newer copy answers for itself
        m_holding = held != nullptr;
        m_heldText = held ? held->text : std::nullopt;
    }
    m_changed.notify_all();
}

void X11Clipboard::Connection::answer(const XSelectionRequestEvent& request) {
    // Requestors of old pass no property: the target names it then.
    const Atom property = request.property != None ? request.property : request.target;
    const bool ours = m_serving && !m_closing && request.selection == m_atoms.clipboard &&
                      request.owner == m_window &&
                      (request.time == CurrentTime || request.time >= m_ownedSince);
    if (ours && request.target == m_atoms.png && m_serving->jpeg && !(m_png && m_png->isFinished())) {
        if (!m_png)
            m_png = std::make_unique<PngConversion>(m_serving->jpeg, [this] { wake(); });
        if (m_waiting.size() < kMostAtOnce) {
            m_waiting.push_back(
                {request.requestor, request.selection, request.target, property, request.time});
            return;
        }
        reply(request.requestor, request.selection, request.target, request.time, None);
        return;
    }
    reply(request.requestor, request.selection, request.target, request.time,
          ours && put(request.requestor, property, request.target) ? property : None);
}

void X11Clipboard::Connection::reply(Window requestor, Atom selection, Atom target, Time time,
                                     Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = m_display.get();
    reply.xselection.requestor = requestor;
    reply.xselection.selection = selection;
    reply.xselection.target = target;
    reply.xselection.time = time;
    reply.xselection.property = property;
    XSendEvent(m_display.get(), requestor, False, NoEventMask, &reply);
}

void X11Clipboard::Connection::answerWaiting() {
    if (m_waiting.empty() || !m_png || !m_png->isFinished())
        return;
    for (const auto& waiting : std::exchange(m_waiting, {}))
        reply(waiting.requestor, waiting.selection, waiting.target, waiting.time,
              put(waiting.requestor, waiting.property, waiting.target) ? waiting.property : None);
}

void X11Clipboard::Connection::refuseWaiting() {
    for (const auto& waiting : std::exchange(m_waiting, {}))
        reply(waiting.requestor, waiting.selection, waiting.target, waiting.time, None);
}

std::vector<Atom> X11Clipboard::Connection::targets() const {
    std::vector<Atom> list{m_atoms.targets, m_atoms.timestamp};
    if (m_serving->text)
        list.insert(list.end(), {m_atoms.utf8, m_atoms.textPlain, XA_STRING});
    if (m_serving->jpeg)
        list.insert(list.end(), {m_atoms.png, m_atoms.jpeg});
    return list;
}

SharedBytes X11Clipboard::Connection::dataFor(Atom target) const {
    if (target == m_atoms.utf8 || target == m_atoms.textPlain)
        return m_serving->utf8;
    if (target == XA_STRING)
        return m_serving->latin1;
    if (target == m_atoms.jpeg)
        return m_serving->jpeg;
    if (target == m_atoms.png && m_png && m_png->isFinished())
        return m_png->png();
    return nullptr;
}

bool X11Clipboard::Connection::put(Window requestor, Atom property, Atom target) {
    Display* d = m_display.get();
    if (!m_serving)
        return false;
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
    if (m_transfers.size() >= kMostAtOnce) {
        // A paste takes its pieces as they come; a requestor that asks and takes nothing (or whose
        // window went at once) would otherwise keep every paste refused for as long as it asks.
        const auto idlest =
            std::min_element(m_transfers.begin(), m_transfers.end(),
                             [](const Transfer& a, const Transfer& b) { return a.lastMove < b.lastMove; });
        endTransfer(static_cast<std::size_t>(idlest - m_transfers.begin()));
    }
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

void X11Clipboard::Connection::cutTransfersShort() {
    // A requestor still taking pieces gets the end of the transfer now, rather than the rest or
    // waiting for pieces that never come.
    while (!m_transfers.empty()) {
        auto& transfer = m_transfers.back();
        transfer.sent = transfer.data->size();
        sendPiece(transfer);
    }
}

void X11Clipboard::Connection::dropStalledTransfers() {
    const auto now = Clock::now();
    for (std::size_t i = m_transfers.size(); i-- > 0;)
        if (now - m_transfers[i].lastMove > kStalledTransfer)
            endTransfer(i);
}

void X11Clipboard::Connection::close() {
    Display* d = m_display.get();
    m_closing = true;
    endRead();
    m_toOwn.reset();
    // Given up first, and the server caught up with: every request routed to us is in our queue
    // now, and none comes after; each is refused.
    giveUp();
    XSync(d, False);
    handleQueued();
    const auto end = Clock::now() + m_options.closingGrace;
    while (!m_broken) {
        XFlush(d);
        if (m_broken || m_transfers.empty() || Clock::now() >= end)
            break;
        pollfd watched{ConnectionNumber(d), POLLIN, 0};
        ::poll(&watched, 1, XQLength(d) > 0 ? 0 : millisecondsUntil(end));
        m_woken = false; // the program's asks are no longer taken
        handleSome();    // a transfer's next piece sent
    }
    if (m_broken)
        return;
    if (!m_transfers.empty())
        core::logLine("clipboard: " + std::to_string(m_transfers.size()) +
                      " transfer(s) cut short by the program's end");
    cutTransfersShort();
    XDestroyWindow(d, m_window);
    XSync(d, False);
}

void X11Clipboard::Connection::startRead(std::uint64_t copy) {
    endRead();
    Display* d = m_display.get();
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, window, PropertyChangeMask);
    XConvertSelection(d, m_atoms.clipboard, m_atoms.utf8, m_atoms.readInto, window, CurrentTime);
    m_read = Read{copy, window, Clock::now() + m_options.readTimeout};
    m_gate->bound().setReadWindow(window);
}

void X11Clipboard::Connection::selectionArrived(const XSelectionEvent& event) {
    if (!m_read || event.requestor != m_read->window || event.selection != m_atoms.clipboard)
        return;
    if (event.property == None) {
        finishRead(std::nullopt);
        return;
    }
    Atom type = 0;
    auto text = takeReadProperty(&type);
    if (text && type == m_atoms.incr) {
        m_read->incremental = true; // the pieces follow, the deletion asked for the first
        return;
    }
    if (text)
        services::cutAtCharacter(*text, m_options.readCap);
    finishRead(std::move(text));
}

void X11Clipboard::Connection::takePiece() {
    Atom type = 0;
    auto piece = takeReadProperty(&type);
    if (!piece) {
        finishRead(std::nullopt);
        return;
    }
    if (piece->empty()) {
        finishRead(std::move(m_read->text));
        return;
    }
    m_read->text += *piece;
    if (m_read->text.size() >= m_options.readCap) {
        // Enough: the rest is not asked for.
        services::cutAtCharacter(m_read->text, m_options.readCap);
        finishRead(std::move(m_read->text));
    }
}

std::optional<std::string> X11Clipboard::Connection::takeReadProperty(Atom* type) {
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* raw = nullptr;
    // A byte past what the read may still take tells a longer text; the server keeps the rest.
    const std::size_t room = m_options.readCap - std::min(m_options.readCap, m_read->text.size()) + 1;
    const long words = static_cast<long>((room + 3) / 4);
    if (XGetWindowProperty(m_display.get(), m_read->window, m_atoms.readInto, 0, words, True, AnyPropertyType,
                           type, &format, &items, &after, &raw) != Success)
        return std::nullopt;
    const std::unique_ptr<unsigned char, XFreer> data(raw);
    if (*type == None)
        return std::nullopt;
    if (*type == m_atoms.incr)
        return std::string();
    if (format != 8)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data.get()), items);
}

void X11Clipboard::Connection::finishRead(std::optional<std::string> text) {
    {
        const std::lock_guard lock(m_mutex);
        m_answer = Answer{m_read->copy, std::move(text)};
    }
    m_changed.notify_all();
    endRead();
}

void X11Clipboard::Connection::endRead() {
    if (!m_read)
        return;
    // Whatever the holder sends into it from now on goes nowhere.
    XDestroyWindow(m_display.get(), m_read->window);
    m_read.reset();
    m_gate->bound().setReadWindow(0);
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

void X11Clipboard::withdraw() {
    m_connection->withdraw();
}

} // namespace host
