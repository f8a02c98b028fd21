#pragma once

// heapInUse(): the bytes the program's heap holds in use now. Under the address sanitizer that is its
// allocator's count (the C library's heap is not where memory comes from then); otherwise the C
// library's figure over every arena. Zero where neither can be read.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime gives it; g++ ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

inline std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#if __GLIBC_PREREQ(2, 33)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
#else
    return 0;
#endif
}
