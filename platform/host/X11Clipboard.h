#pragma once

#include "platform/services/ClipboardMirror.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace host {

// The X display's clipboard (the CLIPBOARD selection), held and read over a connection of its
// own and served from a thread of its own, so another program can paste while the program's loop
// is busy. Copied text is offered as UTF8_STRING, text/plain;charset=utf-8 and STRING (Latin-1,
// "?" for what it lacks); a copied JPEG as image/jpeg and image/png (made on a thread of its own
// when first asked for, and given to whoever asked once it is made). Data longer than a piece goes
// in the incremental transfer; at most 64 transfers run at once (one past them takes the place of
// the one that has waited longest for its requestor) and as many requests wait for the PNG (one
// past them is refused). What was copied is served until another program takes the clipboard,
// the program takes its copy back (withdraw; a flood of requests does not hold it back) or this
// object goes. At the end every request not yet answered is refused, transfers under way get a
// moment to finish (then they are cut short), and the clipboard is given up.
//
// Another program's text is read only when asked for, each read into a window of its own that goes
// with the read, so nothing a holder sends after the read ended is taken: at most readCap bytes (a
// longer text is cut at a character's end) within readTimeout. The answer is kept until the
// clipboard changes hands (the display's XFIXES extension says when), so the asking thread waits
// on a holder at most askWait, once a copy.
class X11Clipboard final : public services::ClipboardMirror {
public:
    struct Options {
        // The most bytes sent in one property change; longer data goes in pieces of this size.
        // Kept within the server's request limit whatever is asked.
        std::size_t pieceBytes{256 * 1024};
        // How long a read of another program's text may take in all; it then reads as none.
        std::chrono::milliseconds readTimeout{1000};
        // How long readText waits for a holder's answer, once a copy.
        std::chrono::milliseconds askWait{50};
        // The most text a read takes.
        std::size_t readCap{services::kPastedTextLimit};
        // At the end, how long transfers under way may take to finish.
        std::chrono::milliseconds closingGrace{250};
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
    // text; none when nobody holds it, it has no text or it has not answered (yet).
    std::optional<std::string> readText() override;
    // Gives the clipboard up while it holds our copy (a copy not yet taken goes too); requests
    // waiting for its PNG are refused, and transfers under way end where they are.
    void withdraw() override;

private:
    struct Connection; // Xlib's names stay out of this header
    explicit X11Clipboard(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_connection;
};

} // namespace host
