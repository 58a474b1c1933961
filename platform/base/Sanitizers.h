#pragma once

// QV_UNDER_SANITIZER is 1 in a build instrumented by AddressSanitizer,
// ThreadSanitizer or MemorySanitizer. GCC says so with __SANITIZE_*__ macros,
// clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QV_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QV_UNDER_SANITIZER 1
#endif
#endif
#ifndef QV_UNDER_SANITIZER
#define QV_UNDER_SANITIZER 0
#endif
