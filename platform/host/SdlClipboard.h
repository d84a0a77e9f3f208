#pragma once

#include "platform/services/ClipboardMirror.h"

namespace host {

// The desktop clipboard through SDL (which must be started), for the pasteboard's text.
class SdlClipboard final : public services::ClipboardMirror {
public:
    void writeText(const std::string& text) override;
    std::optional<std::string> readText() override;
};

} // namespace host
