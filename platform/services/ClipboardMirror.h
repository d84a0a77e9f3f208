#pragma once

#include "platform/core/Bytes.h"

#include <optional>
#include <string>

namespace services {

// The desktop's clipboard as the pasteboard sees it: the window host installs one, so what the
// program copies can be pasted elsewhere and text copied elsewhere can be pasted here.
class ClipboardMirror {
public:
    virtual ~ClipboardMirror() = default;
    virtual void writeText(const std::string& text) = 0;
    // Offers data under the pasteboard's type ("public.jpeg") in the desktop's own forms; a
    // clipboard that carries no such data leaves what it holds.
    virtual void writeData(const std::string& type, const core::Bytes& data) = 0;
    // The clipboard's text, or none when it holds no text. Never holds the caller up for longer
    // than a moment: a copy whose holder has not answered by then reads as none, until it answers.
    virtual std::optional<std::string> readText() = 0;
    // Takes back what the program put on the clipboard, if the clipboard still holds it; another
    // program's copy stays.
    virtual void withdraw() = 0;
};

} // namespace services
