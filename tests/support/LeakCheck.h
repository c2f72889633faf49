#pragma once

// CORVANE_LEAK_CHECKED is defined in a build that has the sanitizers' leak check (AddressSanitizer's, which clang
// tells through __has_feature and gcc through __SANITIZE_ADDRESS__), and the leak check's own calls are declared
// there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(CORVANE_LEAK_CHECKED)
#define CORVANE_LEAK_CHECKED 1
#endif
#ifdef CORVANE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif
