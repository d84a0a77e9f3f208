#pragma once

#include "platform/services/ClipboardMirror.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace host {

// The X display's clipboard (the CLIPBOARD selection), held and read over a connection of its
// own and served from a thread of its own, so another program can paste while the program's loop
// is busy. Copied text is offered as UTF8_STRING, text/plain;charset=utf-8 and STRING (Latin-1,
// "?" for what it lacks); a copied JPEG as image/jpeg and image/png (encoded when first asked
// for). Data longer than a piece goes in the incremental transfer. What was copied is served until
// another program takes the clipboard or this object goes, which gives it up.
class X11Clipboard final : public services::ClipboardMirror {
public:
    struct Options {
        // The most bytes sent in one property change; longer data goes in pieces of this size.
        // Kept within the server's request limit whatever is asked.
        std::size_t pieceBytes{256 * 1024};
        // How long reading another program's text waits for its answer.
        std::chrono::milliseconds readTimeout{1000};
    };

    // Connects to the display DISPLAY names; none when it cannot be reached.
    static std::shared_ptr<X11Clipboard> connect();
    static std::shared_ptr<X11Clipboard> connect(const Options& options);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    void writeText(const std::string& text) override;
    // "public.jpeg" is offered; other types leave the clipboard as it is.
    void writeData(const std::string& type, const core::Bytes& data) override;
    // Our own copy while we hold the clipboard (none for a picture), else the holder's UTF-8
    // text; none when nobody holds it, it has no text or it does not answer in time.
    std::optional<std::string> readText() override;

private:
    struct Connection; // Xlib's names stay out of this header
    explicit X11Clipboard(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_connection;
};

} // namespace host
