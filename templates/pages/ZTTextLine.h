#pragma once

#include "platform/gfx/AttributedString.h"
#include "templates/pages/PageTable.h"

namespace templates {

// A line slot of a ZTTextDraw: x..endX with the first baseline at baseLine, in the drawer's view's
// points. Font and colour come from the drawer.
class ZTTextLine final {
public:
    double x{0};
    double endX{0};
    double baseLine{0};
    gfx::TextAlignment textAlignment{gfx::TextAlignment::Left};

    double width() const { return endX - x; }
};

ZTTextLine TextLineMakeAligned(double x, double endX, double baseLine, gfx::TextAlignment alignment);
ZTTextLine TextLineMake(double x, double endX, double baseLine);
// The line of a page table's slot; coordinates counted from the end are taken from the width and
// height of the view drawn on.
ZTTextLine TextLineFromSlot(const pages::Slot& slot, double width, double height);

} // namespace templates
