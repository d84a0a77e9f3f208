#include "platform/host/SdlWindowHost.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/host/FrameLog.h"
#include "platform/host/SdlClipboard.h"
#include "platform/host/X11Clipboard.h"
#include "platform/host/X11EventGate.h"
#include "platform/host/X11SharedFrame.h"
#include "platform/host/XErrors.h"
#include "platform/services/Pasteboard.h"

#include <SDL.h>
#include <algorithm>
#include <cairo.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace host {
namespace {

constexpr const char* kWindowErrorDomain = "SdlWindowErrorDomain";
// Points a wheel notch moves the content by.
constexpr double kWheelStep = 40;
// Work due sooner than this (a timer of an animation, a posted block) leaves no quiet moment.
constexpr double kNothingDueSeconds = 0.05;
// How long the window stays without events and frames before the pixels of the next frames are
// made: not among the frames of an open, nor between a document's pictures coming in.
constexpr double kQuietSeconds = 0.3;
// Events handled in one turn at most: past them the loop runs and a frame is drawn, whatever
// keeps coming.
constexpr int kWindowEventsPerTurn = 256;

core::Error sdlError(const std::string& what) {
    return core::Error(kWindowErrorDomain, 1, what + ": " + SDL_GetError());
}

// SDL counts the composition's cursor in code points; the responders count UTF-16 units.
std::size_t utf16Offset(const char* utf8, int codePoints) {
    std::size_t units = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p && codePoints > 0; ++p) {
        if ((*p & 0xC0) == 0x80)
            continue;
        units += *p >= 0xF0 ? 2 : 1;
        --codePoints;
    }
    return units;
}

// The keys that zoom, by their place: "=" (with Shift, "+") and "-" of the main block, and the
// keypad's "+" and "-".
char zoomKeyOf(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_EQUALS:
        return '=';
    case SDL_SCANCODE_MINUS:
    case SDL_SCANCODE_KP_MINUS:
        return '-';
    case SDL_SCANCODE_KP_PLUS:
        return '+';
    default:
        return 0;
    }
}

// Whether text that comes while these modifiers are held is typed: not with Ctrl, Alt or the
// Super key, which make shortcuts (under a Cyrillic layout the window system still sends the
// letter of Ctrl+A as text). SDL reports AltGr as the right Alt, so that one alone types: it
// makes the third-level characters of many layouts ("$" on the Ukrainian 4 key).
bool typesText(std::uint16_t modifiers) {
    return (modifiers & (KMOD_CTRL | KMOD_LALT | KMOD_GUI)) == 0;
}

KeyPress keyPressOf(const SDL_KeyboardEvent& event) {
    KeyPress press;
    press.control = (event.keysym.mod & KMOD_CTRL) != 0;
    press.shift = (event.keysym.mod & KMOD_SHIFT) != 0;
    press.alt = (event.keysym.mod & KMOD_ALT) != 0;
    const SDL_Keycode code = event.keysym.sym;
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        press.key = Key::Return;
        break;
    case SDLK_BACKSPACE:
        press.key = Key::Backspace;
        break;
    case SDLK_DELETE:
        press.key = Key::Delete;
        break;
    case SDLK_TAB:
        press.key = Key::Tab;
        break;
    case SDLK_ESCAPE:
        press.key = Key::Escape;
        break;
    case SDLK_LEFT:
        press.key = Key::Left;
        break;
    case SDLK_RIGHT:
        press.key = Key::Right;
        break;
    case SDLK_UP:
        press.key = Key::Up;
        break;
    case SDLK_DOWN:
        press.key = Key::Down;
        break;
    case SDLK_HOME:
        press.key = Key::Home;
        break;
    case SDLK_END:
        press.key = Key::End;
        break;
    case SDLK_F2:
        press.key = Key::F2;
        break;
    case SDLK_F3:
        press.key = Key::F3;
        break;
    case SDLK_F4:
        press.key = Key::F4;
        break;
    case SDLK_PAGEUP:
        press.key = Key::PageUp;
        break;
    case SDLK_PAGEDOWN:
        press.key = Key::PageDown;
        break;
    default: {
        // Letters and digits by their place on the keyboard, whatever the layout types there.
        const SDL_Scancode scancode = event.keysym.scancode;
        if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
            press.key = Key::Character;
            press.character = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
        } else if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
            press.key = Key::Character;
            press.character = static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
        } else if (scancode == SDL_SCANCODE_0) {
            press.key = Key::Character;
            press.character = '0';
        } else if (const char sign = zoomKeyOf(scancode)) {
            press.key = Key::Character;
            press.character = sign;
        }
        break;
    }
    }
    return press;
}

// One line of the input log for the keyboard and text events SDL hands over (null for others): what
// the window system sent, to set against what a field shows.
std::optional<std::string> inputLogLine(const SDL_Event& event) {
    const auto stamp = [](std::uint32_t ms) { return std::to_string(ms) + " ms "; };
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const auto& key = event.key;
        char line[160];
        std::snprintf(line, sizeof line, "key %s scancode %d key 0x%x \"%s\" mod 0x%x%s",
                      event.type == SDL_KEYDOWN ? "down" : "up", static_cast<int>(key.keysym.scancode),
                      static_cast<unsigned>(key.keysym.sym), SDL_GetKeyName(key.keysym.sym),
                      static_cast<unsigned>(key.keysym.mod), key.repeat ? " repeat" : "");
        return stamp(key.timestamp) + line;
    }
    case SDL_TEXTINPUT:
        return stamp(event.text.timestamp) + "text \"" + event.text.text + "\"";
    case SDL_TEXTEDITING:
        return stamp(event.edit.timestamp) + "composition \"" + event.edit.text + "\" at " +
               std::to_string(event.edit.start);
    case SDL_KEYMAPCHANGED:
        return stamp(event.common.timestamp) + "keymap changed";
    default:
        return std::nullopt;
    }
}

// The X display's clipboard carries pictures as well as text; SDL's, the offscreen drivers' own,
// text only.
std::shared_ptr<services::ClipboardMirror> desktopClipboard() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "x11")
        if (auto clipboard = X11Clipboard::connect())
            return clipboard;
    return std::make_shared<SdlClipboard>();
}

} // namespace

void SdlWindowHost::Deleters::operator()(SDL_Window* w) const {
    SDL_DestroyWindow(w);
}
void SdlWindowHost::Deleters::operator()(SDL_Renderer* r) const {
    SDL_DestroyRenderer(r);
}
void SdlWindowHost::Deleters::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}

SdlWindowHost::SdlWindowHost(Host& host) : m_host(host) {}

SdlWindowHost::~SdlWindowHost() {
    core::RunLoop::main().setWakeHandler(nullptr);
    m_host.window()->onNeedsRedraw = nullptr;
    m_sharedFrame.reset(); // before SDL closes its display
    m_eventGate.reset();
    m_texture.reset();
    m_renderer.reset();
    m_window.reset();
    if (m_sdlStarted) {
        services::Pasteboard::general().setMirror(nullptr);
        SDL_StopTextInput();
        SDL_Quit();
    }
}

core::Status SdlWindowHost::open(const std::string& title) {
    // DORVELLA_INPUT_LOG=1 writes every key and text event to the log, to tell a letter the window
    // system never sent from one the program lost.
    if (const char* setting = std::getenv("DORVELLA_INPUT_LOG"); setting && std::string_view(setting) == "1")
        m_logInput = true;
    m_frameLog = FrameLog::fromEnvironment();
    // The program turns SIGINT and SIGTERM into a quit of its run loop itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    passOverXErrors();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return sdlError("cannot start SDL video");
    m_sdlStarted = true;
    // Without a display it can reach, SDL falls back to a driver that draws nowhere: the program
    // would run on unseen, with no window to close, until killed. Only a driver asked for by name
    // (SDL_VIDEODRIVER, as the tests do) may draw nowhere.
    if (const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        (driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        const char* display = std::getenv("DISPLAY");
        return core::Error(
            kWindowErrorDomain, 1,
            "no display to open the window on (DISPLAY=" + std::string(display ? display : "") + ")");
    }
    // Pixels go to the screen one for one: no filtering, no scaling.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The window's own pixels, not a GL texture: SDL would otherwise load the GL driver (a
    // software rasteriser with threads of its own under Xvfb) only to copy our frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Nothing another program drops onto the window is taken: the window does not offer itself
    // as a drop target, and no dropped file's name or text is kept (each would be a copy SDL holds
    // until freed). Set before the window is made, which reads it.
    for (const auto drop : {SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN, SDL_DROPCOMPLETE})
        SDL_EventState(drop, SDL_DISABLE);
    const int width = m_host.options().pixelWidth();
    const int height = m_host.options().pixelHeight();
    const bool resizable = m_host.options().idiom == gfx::Idiom::Pad;
    m_window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0)));
    if (!m_window)
        return sdlError("cannot open the window");
    m_eventGate = X11EventGate::install(m_window.get());
    // On X the frame is drawn in pixels shared with the server that serve both of the window's
    // shapes; elsewhere (SDL's offscreen drivers) in SDL's window surface, or through a texture.
    m_sharedFrame = X11SharedFrame::create(m_window.get(), std::size_t{4} * static_cast<std::size_t>(width) *
                                                               static_cast<std::size_t>(height));
    if (!m_sharedFrame) {
        // SDL's own software renderer: one copy of our pixels per frame needs no graphics driver,
        // and the window then shows exactly the pixels we drew.
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!m_renderer)
            return sdlError("cannot draw in the window");
        // Cairo's ARGB32 is SDL's ARGB8888 on the machines we build for (little-endian words).
        m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!m_texture)
            return sdlError("cannot make the window's texture");
        SDL_SetTextureBlendMode(m_texture.get(), SDL_BLENDMODE_NONE);
    }

    // SDL stamps events in milliseconds since it started; the touches' times are on the loop's clock.
    m_timeOffset = core::RunLoop::main().now() - SDL_GetTicks() / 1000.0;
    m_wakeEvent = SDL_RegisterEvents(1);
    const std::uint32_t wake = m_wakeEvent;
    core::RunLoop::main().setWakeHandler([wake] {
        SDL_Event event{};
        event.type = wake;
        SDL_PushEvent(&event); // safe from any thread
    });
    // Text input is on only while a text responder is first; SDL starts with it on.
    m_textInputOn = true;
    updateTextInput();
    present();
    // After the first frame: connecting to the clipboard and asking what it holds are no part of
    // what a person waits for at the start.
    services::Pasteboard::general().setMirror(desktopClipboard());
    return core::success();
}

double SdlWindowHost::timeOf(std::uint32_t timestamp) const {
    return timestamp / 1000.0 + m_timeOffset;
}

void SdlWindowHost::updateTextInput() {
    const auto& window = *m_host.window();
    const bool wanted = window.wantsTextInput();
    if (wanted != m_textInputOn) {
        m_textInputOn = wanted;
        if (m_logInput)
            core::logLine(wanted ? "input: text input on" : "input: text input off");
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        m_textInputRect.reset();
    }
    if (!wanted)
        return;
    auto rect = window.textInputRect();
    if (!rect || rect == m_textInputRect)
        return;
    m_textInputRect = rect;
    const double scale = m_host.options().scale;
    rect = m_host.display().fromScreen(*rect);
    SDL_Rect pixels{static_cast<int>(std::lround(rect->x() * scale)),
                    static_cast<int>(std::lround(rect->y() * scale)),
                    std::max(1, static_cast<int>(std::lround(rect->width() * scale))),
                    std::max(1, static_cast<int>(std::lround(rect->height() * scale)))};
    SDL_SetTextInputRect(&pixels);
}

gfx::Point SdlWindowHost::toPoints(int x, int y) const {
    const double scale = m_host.options().scale;
    return m_host.display().toScreen({x / scale, y / scale});
}

bool SdlWindowHost::fitShape() {
    const TurnedDisplay display = m_host.display();
    const double scale = m_host.options().scale;
    const int width = static_cast<int>(std::lround(display.size().width * scale));
    const int height = static_cast<int>(std::lround(display.size().height * scale));
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window.get(), &w, &h);
    if (display.orientation() == m_shownOrientation && w == width && h == height)
        return false;
    m_shownOrientation = display.orientation();
    int x = 0, y = 0;
    SDL_GetWindowPosition(m_window.get(), &x, &y);
    m_sizeGiven = {width, height};
    SDL_SetWindowSize(m_window.get(), width, height);
    // A turn keeps the window's centre, as a turned device would, rather than its top-left corner,
    // which pushed a tablet turned to landscape past the screen's right edge; and it stays on the
    // screen where it fits.
    int left = x + (w - width) / 2;
    int top = y + (h - height) / 2;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(m_window.get()), &usable) == 0) {
        left = std::clamp(left, usable.x, std::max(usable.x, usable.x + usable.w - width));
        top = std::clamp(top, usable.y, std::max(usable.y, usable.y + usable.h - height));
    }
    SDL_SetWindowPosition(m_window.get(), left, top);
    return true;
}

void SdlWindowHost::handle(const SDL_Event& event) {
    if (m_logInput)
        if (const auto line = inputLogLine(event))
            core::logLine("input: " + *line);
    if (m_frameLog) {
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
            m_frameLog->inputReceived(event.type == SDL_MOUSEBUTTONDOWN ? "button down" : "button up");
        else if (event.type == SDL_KEYDOWN)
            m_frameLog->inputReceived("key down");
    }
    switch (event.type) {
    case SDL_QUIT:
        m_closed = true;
        m_host.terminate();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            m_minimised = true;
            m_host.enterBackground();
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && m_minimised) {
            m_minimised = false;
            m_host.enterForeground();
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_host.cancelTouch(); // the button may come up where we never hear of it
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const double scale = m_host.options().scale;
            // Only a shape the program did not give the window turns the device; its own, taken
            // for an interface that may not turn, would keep the device turned after it.
            const std::pair<int, int> size{event.window.data1, event.window.data2};
            if (std::exchange(m_sizeGiven, std::nullopt) != size)
                m_host.windowResized({event.window.data1 / scale, event.window.data2 / scale});
            if (fitShape()) // a shape between the two snaps back to the device's
                m_host.window()->setNeedsRedraw();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            // The window system lost our pixels: the shared ones still hold them (a turn's new
            // shape exposes the window as well), SDL's are drawn again.
            if (m_sharedFrame)
                m_showAgain = true;
            else
                m_host.window()->setNeedsRedraw();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            m_host.mouseDown(toPoints(event.button.x, event.button.y), timeOf(event.button.timestamp));
        else if (event.button.button == SDL_BUTTON_RIGHT)
            m_host.rightMouseDown(toPoints(event.button.x, event.button.y), timeOf(event.button.timestamp));
        else
            m_host.cancelTouch();
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK))
            m_host.mouseDragged(toPoints(event.motion.x, event.motion.y), timeOf(event.motion.timestamp));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)
            m_host.mouseUp(toPoints(event.button.x, event.button.y), timeOf(event.button.timestamp));
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        const bool control = (SDL_GetModState() & KMOD_CTRL) != 0;
        // Turning the wheel away from the user (y > 0) shows what is above: the content moves down.
        m_host.wheel(toPoints(x, y), sign * event.wheel.preciseX * kWheelStep,
                     -sign * event.wheel.preciseY * kWheelStep, control);
        break;
    }
    case SDL_KEYDOWN:
        m_heldModifiers = event.key.keysym.mod;
        m_host.key(keyPressOf(event.key)); // F2 cancels a held touch on its way to the background
        break;
    case SDL_KEYUP:
        m_heldModifiers = event.key.keysym.mod;
        break;
    case SDL_TEXTINPUT:
        if (typesText(m_heldModifiers))
            m_host.textInput(event.text.text);
        break;
    case SDL_TEXTEDITING:
        // The composition so far, its cursor in characters; an empty one ends it.
        m_host.markedText(event.edit.text, utf16Offset(event.edit.text, event.edit.start));
        break;
    default:
        break; // our wake-up events only end the wait
    }
}

void SdlWindowHost::present() {
    drawFrame();
    showFrame();
}

void SdlWindowHost::drawFrame() {
    if (m_frameLog)
        m_frameLog->drawStarted();
    m_drawnInWindow = drawInWindowSurface();
    if (!m_drawnInWindow)
        m_host.render();
    if (m_frameLog)
        m_frameLog->drawEnded();
}

bool SdlWindowHost::drawInWindowSurface() {
    if (m_sharedFrame) {
        // The shared pixels serve either shape: the frame is drawn there, turned or not, before
        // the window takes the shape it has.
        const TurnedDisplay display = m_host.display();
        const double scale = m_host.options().scale;
        const auto target = m_sharedFrame->pixels(static_cast<int>(std::lround(display.size().width * scale)),
                                                  static_cast<int>(std::lround(display.size().height * scale)),
                                                  scale);
        if (!target)
            return false;
        m_host.renderInto(*target);
        return true;
    }
    // A turned interface goes through the host's own frame: while the window takes its new shape,
    // its surface may still have the old one.
    if (m_host.display().isTurned())
        return false;
    // The software renderer's window surface: its pixels are what SDL_UpdateWindowSurface shows.
    // They stay the window's until its size changes, so none is kept past this frame's drawing.
    SDL_Surface* const surface = SDL_GetWindowSurface(m_window.get());
    const gfx::Image& frame = *m_host.frame();
    if (!surface || surface->w != frame.pixelWidth() || surface->h != frame.pixelHeight() ||
        SDL_MUSTLOCK(surface) ||
        (surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
         surface->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    const auto target = gfx::Image::adopt(
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_ARGB32,
                                            surface->w, surface->h, surface->pitch),
        frame.scale());
    if (!target || cairo_surface_status(target->surface()) != CAIRO_STATUS_SUCCESS)
        return false;
    m_host.renderInto(*target);
    cairo_surface_flush(target->surface());
    return true;
}

void SdlWindowHost::showFrame() {
    if (m_sharedFrame) {
        // The shared pixels hold the last frame drawn, whatever shape the window took since; shown
        // again with nothing drawn (the window exposed), to the frame watcher it is a frame drawn
        // in no time.
        if (!std::exchange(m_drawnInWindow, false) && m_frameLog) {
            m_frameLog->drawStarted();
            m_frameLog->drawEnded();
        }
        // Nothing drawn yet, or refused by the server: nothing was shown.
        if (!m_sharedFrame->show())
            return;
        ++m_framesDrawnInWindow;
        framePresented();
        return;
    }
    // Drawn in the window's pixels, the frame is shown as it stands, unless the window took a new
    // shape since: then those pixels are no longer the ones it shows.
    if (std::exchange(m_drawnInWindow, false)) {
        if (SDL_UpdateWindowSurface(m_window.get()) == 0) {
            ++m_framesDrawnInWindow;
            framePresented();
            return;
        }
    }
    if (!m_host.frameIsCurrent())
        m_host.render();
    std::shared_ptr<gfx::Image> frame = m_host.frame();
    cairo_surface_flush(frame->surface());
    SDL_Texture* texture = m_texture.get();
    // The frame has the window's shape already, a landscape interface drawn upright in it.
    if (ui::isLandscape(m_host.display().orientation())) {
        if (!m_turnedTexture) {
            m_turnedTexture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_STREAMING, frame->pixelWidth(),
                                                    frame->pixelHeight()));
            SDL_SetTextureBlendMode(m_turnedTexture.get(), SDL_BLENDMODE_NONE);
        }
        texture = m_turnedTexture.get();
    }
    if (!copyToWindowSurface(*frame)) {
        SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(frame->surface()),
                          cairo_image_surface_get_stride(frame->surface()));
        // The frame, turned or not, is copied over the whole window without blending: no clear before.
        SDL_RenderCopy(m_renderer.get(), texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer.get());
    }
    framePresented();
}

void SdlWindowHost::framePresented() {
    if (m_frameLog)
        m_frameLog->presented();
    ++m_framesPresented;
    if (auto callback = onPresented) // the callback may replace itself
        callback();
}

bool SdlWindowHost::copyToWindowSurface(const gfx::Image& frame) {
    // The software renderer draws into the window's own surface and shows it with
    // SDL_UpdateWindowSurface; a frame of the surface's size and of its pixels' layout goes there
    // in one copy, where through the texture it was copied twice. Another size (the window about
    // to take a new shape) goes through the texture, which is stretched to the window.
    SDL_Surface* const surface = SDL_GetWindowSurface(m_window.get());
    if (!surface || surface->w != frame.pixelWidth() || surface->h != frame.pixelHeight() ||
        (surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
         surface->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    const auto* source = cairo_image_surface_get_data(frame.surface());
    const auto sourceStride = static_cast<std::size_t>(cairo_image_surface_get_stride(frame.surface()));
    auto* target = static_cast<unsigned char*>(surface->pixels);
    const auto targetStride = static_cast<std::size_t>(surface->pitch);
    const auto row = static_cast<std::size_t>(frame.pixelWidth()) * 4;
    if (sourceStride == targetStride)
        std::memcpy(target, source, sourceStride * static_cast<std::size_t>(frame.pixelHeight()));
    else
        for (int y = 0; y < frame.pixelHeight(); ++y)
            std::memcpy(target + targetStride * static_cast<std::size_t>(y),
                        source + sourceStride * static_cast<std::size_t>(y), row);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(m_window.get()) == 0;
}

bool SdlWindowHost::pump(double maxWait) {
    if (m_closed)
        return false;
    auto& loop = core::RunLoop::main();
    double wait = std::max(0.0, maxWait);
    if (const auto next = loop.secondsUntilNextWork())
        wait = std::min(wait, *next);
    // A quiet moment makes the next frames cheap (their pixels, the fonts the screens asked for), a
    // step at a time, with a look at the events between steps: a tap waits for one step at most.
    const double quietFor =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_lastBusy).count();
    if (quietFor < kQuietSeconds)
        wait = std::min(wait, kQuietSeconds - quietFor);
    else if (wait >= kNothingDueSeconds && m_host.prepareWhileQuiet())
        wait = 0;
    if (m_eventGate)
        m_eventGate->nextTurn();
    SDL_Event event;
    const int milliseconds = static_cast<int>(std::min(std::ceil(wait * 1000), double(INT_MAX)));
    if (milliseconds > 0 ? SDL_WaitEventTimeout(&event, milliseconds) : SDL_PollEvent(&event)) {
        m_lastBusy = std::chrono::steady_clock::now();
        handle(event);
        for (int handled = 1; handled < kWindowEventsPerTurn && SDL_PollEvent(&event); ++handled)
            handle(event);
    }
    loop.runTurn();
    if (m_closed)
        return false;
    // The frame is drawn before the window takes a new shape: a turn shows its new picture at once,
    // never the old one with black beside it while the new one is drawn.
    const bool due = m_host.needsRedraw();
    if (due) {
        drawFrame();
        m_lastBusy = std::chrono::steady_clock::now();
    }
    const bool reshaped = fitShape();
    // A frame drawn in the window's pixels of the old shape is drawn again for the new one (the
    // shared pixels have no shape of their own).
    if (reshaped && !m_sharedFrame)
        m_drawnInWindow = false;
    updateTextInput();
    if (due || reshaped || std::exchange(m_showAgain, false))
        showFrame();
    return true;
}

void SdlWindowHost::run() {
    auto& loop = core::RunLoop::main();
    m_host.activate();
    while (!loop.isQuitting() && pump(3600)) {
    }
}

core::Result<std::shared_ptr<gfx::Image>> SdlWindowHost::readBack() const {
    if (m_sharedFrame) {
        if (auto shown = m_sharedFrame->copy())
            return shown;
        return core::Error(kWindowErrorDomain, 2, "the window has shown nothing yet");
    }
    if (!m_renderer)
        return core::Error(kWindowErrorDomain, 2, "the window is not open");
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer.get(), &width, &height);
    auto image = gfx::Image::create(width, height, m_host.options().scale);
    cairo_surface_flush(image->surface());
    if (SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                             cairo_image_surface_get_data(image->surface()),
                             cairo_image_surface_get_stride(image->surface())) != 0)
        return sdlError("cannot read the window's pixels");
    cairo_surface_mark_dirty(image->surface());
    return std::shared_ptr<gfx::Image>(image);
}

} // namespace host
