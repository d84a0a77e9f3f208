#include "platform/core/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace core::memory {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc from raising it after each large free, which is what
    // would send the next pictures back into the arenas.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

} // namespace core::memory
