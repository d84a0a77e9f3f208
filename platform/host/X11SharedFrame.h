#pragma once

#include "platform/gfx/Image.h"

#include <cstddef>
#include <memory>

struct SDL_Window;

namespace host {

// The desktop window's frame in one piece of memory shared with the X server, made once for the
// window's life and large enough for both of its shapes (a turn swaps the width and the height, so
// the pixels are as many). SDL makes the window's pixels anew whenever the window changes size:
// on every turn each page of the new pixels was touched for the first time by the frame's copy,
// here and again in the server, 50 to 170 ms of processor time a turn of the tablet's window.
// Kept, they are ready for any shape, and the frame is drawn in them whatever the interface's
// orientation. X only, on the window's own thread.
class X11SharedFrame final {
public:
    // For an SDL window on an X server that shares memory (a local one) and shows pixels as Cairo
    // lays them out (24-bit true colour, 32 bits a pixel, blue first); null otherwise. `bytes`:
    // the most a frame of the window will need.
    static std::unique_ptr<X11SharedFrame> create(SDL_Window* window, std::size_t bytes);
    ~X11SharedFrame();
    X11SharedFrame(const X11SharedFrame&) = delete;
    X11SharedFrame& operator=(const X11SharedFrame&) = delete;

    // The shared pixels as a picture of `width` x `height` pixels at `scale`, to draw the next frame
    // in; null when it does not fit. What was drawn stays until drawn over, whatever the size asked.
    std::shared_ptr<gfx::Image> pixels(int width, int height, double scale);
    // Shows the picture last asked for at the window's top-left corner, and returns once the
    // server has taken it, so that the next frame can be drawn in the same pixels. False when the
    // server refused it.
    bool show();
    // A copy of the picture last asked for (the window's pixels once shown); null before any.
    std::shared_ptr<gfx::Image> copy() const;

private:
    struct Connection;
    explicit X11SharedFrame(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
    std::shared_ptr<gfx::Image> m_picture;
};

} // namespace host
