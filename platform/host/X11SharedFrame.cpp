#include "platform/host/X11SharedFrame.h"

#include <SDL.h>
#include <cairo.h>
#include <cstring>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
// Last: Xlib's macros (Status, None, Bool...) would clash with the names of the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace host {

namespace {

// Requests that may fail (a server that cannot reach our memory refuses the attachment) are
// judged by a handler of their own while they run: Xlib's own would end the process.
bool g_requestFailed = false;

int noteFailure(Display*, XErrorEvent*) {
    g_requestFailed = true;
    return 0;
}

class FailureTrap final {
public:
    explicit FailureTrap(Display* display) : m_display(display) {
        XSync(m_display, False);
        g_requestFailed = false;
        m_previous = XSetErrorHandler(noteFailure);
    }
    ~FailureTrap() { XSetErrorHandler(m_previous); }
    FailureTrap(const FailureTrap&) = delete;
    FailureTrap& operator=(const FailureTrap&) = delete;
    // Whether a request since the trap was set failed (every one answered by now).
    bool failed() {
        XSync(m_display, False);
        return g_requestFailed;
    }

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*){nullptr};
};

} // namespace

struct X11SharedFrame::Connection {
    Display* display{nullptr};
    Window window{0};
    Visual* visual{nullptr};
    int depth{0};
    GC gc{nullptr};
    XShmSegmentInfo segment{};
    std::size_t bytes{0};
    bool attached{false};
    // The X image of the size last asked for: a description of the shared pixels, no copy of them.
    XImage* image{nullptr};

    ~Connection() {
        if (image) {
            image->data = nullptr; // the pixels are the segment's
            XDestroyImage(image);
        }
        if (attached)
            XShmDetach(display, &segment);
        if (gc)
            XFreeGC(display, gc);
        if (attached || gc)
            XSync(display, False);
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(segment.shmaddr);
    }
};

std::unique_ptr<X11SharedFrame> X11SharedFrame::create(SDL_Window* window, std::size_t bytes) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (bytes == 0 || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto connection = std::make_unique<Connection>();
    Display* const display = info.info.x11.display;
    connection->display = display;
    connection->window = info.info.x11.window;
    if (!XShmQueryExtension(display))
        return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, connection->window, &attributes) || !attributes.visual)
        return nullptr;
    const Visual& visual = *attributes.visual;
    // Cairo's ARGB32 as the machine stores it: a 32-bit word a pixel, red in its third byte (as SDL
    // shows its own pixels: a direct-colour visual, Xvfb's, takes them as they are too).
    if (attributes.depth != 24 || (visual.c_class != TrueColor && visual.c_class != DirectColor) ||
        visual.red_mask != 0xFF0000 ||
        visual.green_mask != 0xFF00 || visual.blue_mask != 0xFF)
        return nullptr;
    connection->visual = attributes.visual;
    connection->depth = attributes.depth;

    connection->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (connection->segment.shmid < 0)
        return nullptr;
    connection->segment.shmaddr = static_cast<char*>(shmat(connection->segment.shmid, nullptr, 0));
    connection->segment.readOnly = False;
    bool attached = false;
    if (connection->segment.shmaddr != reinterpret_cast<char*>(-1)) {
        // Made in memory in one call, where the first frame would fault its pages in one by one
        // (an older system without the call leaves that to the frame).
        madvise(connection->segment.shmaddr, bytes, MADV_POPULATE_WRITE);
        FailureTrap trap(display);
        XShmAttach(display, &connection->segment);
        attached = !trap.failed();
    }
    // Marked for removal at once: it goes when the server and this process have both let it go,
    // however the process ends.
    shmctl(connection->segment.shmid, IPC_RMID, nullptr);
    if (!attached)
        return nullptr;
    connection->attached = true;
    connection->bytes = bytes;
    connection->gc = XCreateGC(display, connection->window, 0, nullptr);
    if (!connection->gc)
        return nullptr;
    return std::unique_ptr<X11SharedFrame>(new X11SharedFrame(std::move(connection)));
}

X11SharedFrame::X11SharedFrame(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

X11SharedFrame::~X11SharedFrame() {
    m_picture.reset();
}

std::shared_ptr<gfx::Image> X11SharedFrame::pixels(int width, int height, double scale) {
    Connection& c = *m_connection;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width <= 0 || height <= 0 || stride <= 0 ||
        static_cast<std::size_t>(stride) * static_cast<std::size_t>(height) > c.bytes)
        return nullptr;
    if (m_picture && m_picture->pixelWidth() == width && m_picture->pixelHeight() == height &&
        m_picture->scale() == scale)
        return m_picture;
    if (!c.image || c.image->width != width || c.image->height != height) {
        XImage* const image =
            XShmCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, c.segment.shmaddr,
                            &c.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
        // The server must read the rows as Cairo writes them.
        if (!image || image->bits_per_pixel != 32 || image->bytes_per_line != stride ||
            image->byte_order != LSBFirst) {
            if (image) {
                image->data = nullptr;
                XDestroyImage(image);
            }
            return nullptr;
        }
        if (c.image) {
            c.image->data = nullptr;
            XDestroyImage(c.image);
        }
        c.image = image;
    }
    auto picture = gfx::Image::adopt(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(c.segment.shmaddr), CAIRO_FORMAT_ARGB32,
                                            width, height, stride),
        scale);
    if (!picture || cairo_surface_status(picture->surface()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    m_picture = picture;
    return m_picture;
}

bool X11SharedFrame::show() {
    Connection& c = *m_connection;
    if (!m_picture || !c.image)
        return false;
    cairo_surface_flush(m_picture->surface());
    if (!XShmPutImage(c.display, c.window, c.gc, c.image, 0, 0, 0, 0, static_cast<unsigned>(c.image->width),
                      static_cast<unsigned>(c.image->height), False))
        return false;
    // The next frame is drawn in the same pixels: the server must have read these first.
    XSync(c.display, False);
    return true;
}

std::shared_ptr<gfx::Image> X11SharedFrame::copy() const {
    if (!m_picture)
        return nullptr;
    auto copy = gfx::Image::create(m_picture->pixelWidth(), m_picture->pixelHeight(), m_picture->scale());
    cairo_surface_flush(m_picture->surface());
    cairo_surface_flush(copy->surface());
    const int stride = cairo_image_surface_get_stride(m_picture->surface());
    const int copyStride = cairo_image_surface_get_stride(copy->surface());
    const unsigned char* from = cairo_image_surface_get_data(m_picture->surface());
    unsigned char* to = cairo_image_surface_get_data(copy->surface());
    for (int y = 0; y < m_picture->pixelHeight(); ++y)
        std::memcpy(to + static_cast<std::size_t>(y) * static_cast<std::size_t>(copyStride),
                    from + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                    static_cast<std::size_t>(m_picture->pixelWidth()) * 4);
    cairo_surface_mark_dirty(copy->surface());
    return copy;
}

} // namespace host
