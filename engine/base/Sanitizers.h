// BRIVEL_ASAN is defined when the build runs under AddressSanitizer (GCC and Clang say so differently):
// the pools and arenas then hand their memory to the heap, so that the sanitizer sees every block.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define BRIVEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIVEL_ASAN 1
#endif
#endif
