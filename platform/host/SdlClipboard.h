#pragma once

#include "platform/services/ClipboardMirror.h"

#include <optional>
#include <string>

namespace host {

// The desktop clipboard through SDL (which must be started), for the pasteboard's text: where
// the window is not on an X display of its own reach (SDL's offscreen drivers).
class SdlClipboard final : public services::ClipboardMirror {
public:
    void writeText(const std::string& text) override;
    // SDL's clipboard carries text only: data stays in the process.
    void writeData(const std::string&, const core::Bytes&) override {}
    std::optional<std::string> readText() override;
    // Empties the clipboard while it still holds the text we wrote last.
    void withdraw() override;

private:
    std::optional<std::string> m_written;
};

} // namespace host
