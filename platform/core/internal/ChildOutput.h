#pragma once
// Work run in a child process of its own, its output read here as it comes: for third-party code
// known to crash on some hostile input, so that a crash costs this process only the answer.

#include <cstddef>
#include <functional>

namespace bc {

class TChildOutput {
 public:
  // Where the work writes what it produces; false once the reader has gone.
  using TWrite = std::function<bool(const void* data, size_t size)>;

  // Starts the child, which runs work and ends: with status 0 when work returned true. It keeps
  // nothing of this process's standard error, and a crash signal ends it at once, whatever
  // handlers this process has. Read reports failure when no child could be started.
  explicit TChildOutput(const std::function<bool(const TWrite& write)>& work);
  // Kills and reaps a child still running: a reader that stops early never waits for it.
  ~TChildOutput();
  TChildOutput(const TChildOutput&) = delete;
  TChildOutput& operator=(const TChildOutput&) = delete;

  // Exactly size more bytes of the output; false when the output ends before them.
  bool Read(void* to, size_t size);
  // True when the output has no byte more and the child ended with status 0.
  bool EndedWell();

 private:
  int FInput = -1;
  int FChild = -1;
};

}  // namespace bc
