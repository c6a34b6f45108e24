#pragma once
// Which sanitizer this build runs under (cmake/Sanitize.cmake), for the few places that must know. GCC names it
// with __SANITIZE_THREAD__ / __SANITIZE_ADDRESS__; clang only through __has_feature.

#if defined(__SANITIZE_THREAD__)
#define ORVANE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVANE_THREAD_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ADDRESS_SANITIZER 1
#endif
#endif
