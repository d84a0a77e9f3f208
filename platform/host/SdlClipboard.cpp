#include "platform/host/SdlClipboard.h"

#include <SDL.h>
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
    return std::string(text.get());
}

void SdlClipboard::withdraw() {
    if (m_written && readText() == m_written)
        SDL_SetClipboardText("");
    m_written.reset();
}

} // namespace host
