#pragma once

namespace ui {

// The keys the desktop host hands to the window. Letters and digits are named by their place on
// the keyboard (the US letter printed there), not by what the layout types, so Ctrl+C is Ctrl+C
// under a Russian or Ukrainian layout too; what a key types arrives separately as text.
enum class Key {
    Other,
    Return,
    Backspace,
    Delete,
    Tab,
    Escape,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F2,
    F3,
    F4,
    // A letter or digit key, given in `character` (lower case): for Ctrl+C and the like. Also the
    // "=" and "-" keys and the keypad's "+" and "-" ('=', '-', '+'), which zoom.
    Character,
};

struct KeyPress {
    Key key{Key::Other};
    char character{0};
    bool control{false};
    bool shift{false};
    bool alt{false};
};

} // namespace ui
