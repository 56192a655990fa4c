#include "platform/process_end.h"

#include <cstdio>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VELLUMBA_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELLUMBA_LEAK_CHECK 1
#endif

#ifdef VELLUMBA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace kit {

void EndProcess(int code) {
  std::fflush(nullptr);
#ifdef VELLUMBA_LEAK_CHECK
  // Reports and ends the process with the sanitizer's own exit code if
  // anything unreachable is left.
  __lsan_do_leak_check();
#endif
  std::_Exit(code);
}

}  // namespace kit
