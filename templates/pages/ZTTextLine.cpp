/*
 * Builds text lines from plain coordinates or from a page table's slot, all by way of
 * TextLineMakeAligned.
 */
#include "templates/pages/ZTTextLine.h"

#include "templates/pages/TextParam.h"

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

// Both ends resolve against the width and the baseline against the height, so the page's size must
// be known first.
ZTTextLine TextLineFromSlot(const pages::Slot& slot, double width, double height) {
    return TextLineMakeAligned(slot.x.resolve(width), slot.endX.resolve(width), slot.baseline.resolve(height),
                               textAlignmentOf(slot.align));
}

} // namespace templates
