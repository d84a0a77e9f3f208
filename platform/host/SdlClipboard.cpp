#include "platform/host/SdlClipboard.h"

#include <SDL.h>
#include <cstring>
#include <memory>

namespace host {

void SdlClipboard::writeText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
    m_written = text;
}

std::optional<std::string> SdlClipboard::readText() {
    if (!SDL_HasClipboardText())
        return std::nullopt;
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    if (!text)
        return std::nullopt;
    // Only what a paste may take is kept: one byte past it tells a longer text, cut below.
    std::string kept(text.get(), ::strnlen(text.get(), services::kPastedTextLimit + 1));
    services::cutAtCharacter(kept, services::kPastedTextLimit);
    return kept;
}

void SdlClipboard::withdraw() {
    if (m_written && SDL_HasClipboardText()) {
        const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
        if (text && *m_written == text.get())
            SDL_SetClipboardText("");
    }
    m_written.reset();
}

} // namespace host
