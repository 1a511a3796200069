#pragma once
// LV_ADDRESS_SANITIZER is defined in a build under AddressSanitizer (gcc
// says so by a macro of its own, clang by __has_feature), where a helper
// process's memory cannot be limited and its system calls include the
// sanitizer's own.

#if defined(__SANITIZE_ADDRESS__)
#define LV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LV_ADDRESS_SANITIZER 1
#endif
#endif
