/*
 * Holds the process's one device kind and scale; the bounds follow the kind alone, whatever the
 * scale.
 */
#include "platform/gfx/Screen.h"

namespace gfx {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const {
    return Rect({0, 0}, m_idiom == Idiom::Phone ? kPhoneSize : kPadSize);
}

void Screen::configure(Idiom idiom, double scale) {
    m_idiom = idiom;
    m_scale = scale > 0 ? scale : 1.0;
}

} // namespace gfx
