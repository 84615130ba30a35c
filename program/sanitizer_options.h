// The options of the address sanitizer's runtime and the leaks its leak
// checker passes over, in a build with the sanitizer. Included by the one
// file of an executable that holds its main.
#pragma once

// g++ says so by __SANITIZE_ADDRESS__, clang only by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define CORVALEN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVALEN_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(CORVALEN_ADDRESS_SANITIZER)
// The leak checker of this compiler's runtime follows each thread's dynamic
// TLS blocks through its hook on __tls_get_addr, and with the plugins Qt
// loads for printing (and this C library) it can record a block from a wrong
// address and then crash in its own scan at exit, after the program's work
// is done. The blocks are left unfollowed: they hold no memory of the
// program's.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// The session bus library, which Qt's X11 platform uses, keeps a buffer
// until the process ends; the leak checker would take it for the program's
// and make every exit on X11 fail. Only a block allocated under that
// library's own code is passed over: a leak of the program's is still
// reported. Suppressions given in LSAN_OPTIONS apply besides this one.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
