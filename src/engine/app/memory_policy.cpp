#include "engine/app/memory_policy.h"

#include <cstdlib>  // names the C library, so that __GLIBC__ is known below

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // glibc's own starting threshold: a scaled tile stays on the heap, a panel's copy is mapped.
    constexpr int kLargeBlockBytes = 128 << 10;
    // Setting it at all fixes it: glibc no longer raises it as large blocks are freed.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace engine
