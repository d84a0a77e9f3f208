#pragma once

#include <SDL.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace dvtest {

// The keyboard's SDL events as the desktop sends them, for tests that feed the real window host
// (SdlWindowHost) under SDL's dummy video driver.

// A key down or up: its place on the keyboard, the symbol the layout gives it, the modifiers held.
inline SDL_Event sdlKeyEvent(std::uint32_t type, SDL_Scancode place, SDL_Keycode symbol,
                             std::uint16_t modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = place;
    event.key.keysym.sym = symbol;
    event.key.keysym.mod = modifiers;
    return event;
}

// Text typed or committed, as it follows a key down.
inline SDL_Event sdlTextEvent(const std::string& text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text.c_str(), sizeof event.text.text - 1);
    return event;
}

// Queues the event for the window's next round.
inline void pushSdlEvent(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A key pressed and let go, with the text it types (none when empty), as X hands them over.
inline void pushSdlKeyPress(SDL_Scancode place, SDL_Keycode symbol, const std::string& typed = "",
                            std::uint16_t modifiers = KMOD_NONE) {
    pushSdlEvent(sdlKeyEvent(SDL_KEYDOWN, place, symbol, modifiers));
    if (!typed.empty())
        pushSdlEvent(sdlTextEvent(typed));
    pushSdlEvent(sdlKeyEvent(SDL_KEYUP, place, symbol));
}

} // namespace dvtest
