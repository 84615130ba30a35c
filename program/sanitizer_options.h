// The options of the address sanitizer's runtime, in a build with the
// sanitizer. Included by the one file of an executable that holds its main.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
// The leak checker of this compiler's runtime follows each thread's dynamic
// TLS blocks through its hook on __tls_get_addr, and with the plugins Qt
// loads for printing (and this C library) it can record a block from a wrong
// address and then crash in its own scan at exit, after the program's work
// is done. The blocks are left unfollowed: they hold no memory of the
// program's.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
