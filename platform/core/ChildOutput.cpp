#include <BitmapControls/ChildOutput.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace bc {

namespace {

// All size bytes through read or write, going on after an interruption; false at the end of the
// pipe or on an error.
template <class TByte, class TMove>
bool MoveAll(TMove move, int fd, TByte* at, size_t size) {
  while (size > 0) {
    const ssize_t n = move(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The child has only this thread and shares the parent's descriptors; it flushes nothing and runs
// no exit handler of the parent's.
[[noreturn]] void RunChild(int output,
                           const std::function<bool(const TChildOutput::TWrite&)>& work) {
  // A handler installed by the program (or a sanitizer, or a fuzzer) would report a crash of the
  // child as the program's own.
  for (const int crash : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS})
    signal(crash, SIG_DFL);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  const bool ok = work([output](const void* data, size_t size) {
    return MoveAll(::write, output, static_cast<const char*>(data), size);
  });
  _exit(ok ? 0 : 1);
}

}  // namespace

TChildOutput::TChildOutput(const std::function<bool(const TWrite& write)>& work) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    RunChild(ends[1], work);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return;
  }
  FInput = ends[0];
  FChild = child;
}

TChildOutput::~TChildOutput() {
  if (FInput >= 0) close(FInput);
  if (FChild > 0) {
    kill(FChild, SIGKILL);
    while (waitpid(FChild, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

bool TChildOutput::Read(void* to, size_t size) {
  return FInput >= 0 && MoveAll(::read, FInput, static_cast<char*>(to), size);
}

bool TChildOutput::EndedWell() {
  char more;
  if (FChild <= 0 || Read(&more, 1)) return false;
  int status = 0;
  pid_t reaped;
  while ((reaped = waitpid(FChild, &status, 0)) < 0 && errno == EINTR) {
  }
  FChild = -1;
  return reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bc
