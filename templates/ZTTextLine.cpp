/*
 * Fills a text line from its horizontal span, base line and alignment; the shorter maker delegates
 * to the other with left alignment.
 */
#include "templates/ZTTextLine.h"

namespace templates {

ZTTextLine TextLineMakeAligned(double x, double endX, double baseLine, gfx::TextAlignment alignment) {
    ZTTextLine line;
    line.x = x;
    line.endX = endX;
    line.baseLine = baseLine;
    line.textAlignment = alignment;
    return line;
}

ZTTextLine TextLineMake(double x, double endX, double baseLine) {
    return TextLineMakeAligned(x, endX, baseLine, gfx::TextAlignment::Left);
}

} // namespace templates
