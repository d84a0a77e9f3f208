#pragma once

#include "platform/core/Bytes.h"

#include <cstddef>
#include <optional>
#include <string>

namespace services {

// The most of another program's text a paste takes, whichever way the desktop's clipboard is
// reached: no field holds nearly this much, and a program offering gigabytes must not swell ours.
inline constexpr std::size_t kPastedTextLimit = 64 * 1024;

// Cuts UTF-8 text to at most `bytes`, at a character's end.
inline void cutAtCharacter(std::string& text, std::size_t bytes) {
    if (text.size() <= bytes)
        return;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

// The desktop's clipboard as the pasteboard sees it: the window host installs one, so what the
// program copies can be pasted elsewhere and text copied elsewhere can be pasted here.
class ClipboardMirror {
public:
    virtual ~ClipboardMirror() = default;
    virtual void writeText(const std::string& text) = 0;
    // Offers data under the pasteboard's type ("public.jpeg") in the desktop's own forms; a
    // clipboard that carries no such data leaves what it holds.
    virtual void writeData(const std::string& type, const core::Bytes& data) = 0;
    // The clipboard's text, or none when it holds no text; at most kPastedTextLimit bytes of it.
    // Never holds the caller up for longer than a moment: a copy whose holder has not answered by
    // then reads as none, until it answers.
    virtual std::optional<std::string> readText() = 0;
    // Takes back what the program put on the clipboard, if the clipboard still holds it; another
    // program's copy stays.
    virtual void withdraw() = 0;
};

} // namespace services
