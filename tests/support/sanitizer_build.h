// Whether this test is built with AddressSanitizer: VELLOR_TEST_ASAN is
// defined then. Clang tells it through __has_feature, GCC through
// __SANITIZE_ADDRESS__.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLOR_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VELLOR_TEST_ASAN)
#define VELLOR_TEST_ASAN 1
#endif
