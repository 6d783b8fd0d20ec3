// Third-party decoders known to crash on hostile files run in a child process, where the crash is
// contained and the file reported as not valid. A sanitizer's report there would be slow and would
// leave a crash file as though it were ours: in a child, the first error ends it at once.

#include <pthread.h>
#include <unistd.h>

#include <sanitizer/common_interface_defs.h>

namespace {

bool gInChild = false;

const bool kChildrenEndAtTheirFirstError = [] {
  pthread_atfork(nullptr, nullptr, [] {
    gInChild = true;
    __sanitizer_set_death_callback(nullptr);
  });
  return true;
}();

}  // namespace

// Called by AddressSanitizer as it starts a report.
extern "C" void __asan_on_error() {
  if (gInChild) _exit(1);
}
