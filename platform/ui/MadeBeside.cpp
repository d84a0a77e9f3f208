/*
 * Builds the pictures' serial queue on the first call and keeps it.
 */
#include "platform/ui/MadeBeside.h"

namespace ui {

core::SerialQueue& picturesQueue() {
    static core::SerialQueue queue("pictures");
    return queue;
}

} // namespace ui
