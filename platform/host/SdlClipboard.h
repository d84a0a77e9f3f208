#pragma once

#include "platform/ui/ClipboardMirror.h"

namespace host {

// The desktop clipboard through SDL (which must be started), for the pasteboard's text.
class SdlClipboard final : public ui::ClipboardMirror {
public:
    void writeText(const std::string& text) override;
    std::optional<std::string> readText() override;
};

} // namespace host
