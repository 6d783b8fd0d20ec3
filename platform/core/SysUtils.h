#pragma once
// Errors and the run-time helpers for names and files.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bc {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

class EInvalidOperation : public Exception {
  using Exception::Exception;
};
class EOutOfResources : public Exception {
  using Exception::Exception;
};
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
class EFOpenError : public Exception {
  using Exception::Exception;
};
class EReadError : public Exception {
  using Exception::Exception;
};
class EFCreateError : public Exception {
  using Exception::Exception;
};

// True for an existing regular file only; directories, empty names and names holding a NUL
// (which the system would cut short) are not files.
bool FileExists(const std::string& name);
// Reads a whole regular file into out, its size taken from what was opened before anything is
// read or allocated: false, with out untouched, for a file larger than maxBytes. EFOpenError at
// once when it cannot be opened or read or is no regular file (a FIFO, a device, a folder; never
// waiting for a writer), EOutOfResources when there is no memory for it. Every file the library
// reads is read through it.
bool ReadFileBounded(const std::string& name, uint64_t maxBytes, std::vector<uint8_t>& out);
bool ReadFileBounded(const std::string& name, uint64_t maxBytes, std::string& out);
// Writes bytes as the file of that name, which takes them only once the whole of them is on disk
// under a name of its own beside it: a full disk or a failed write leaves the file that was there.
// The file keeps its mode and a link to it stays a link; a name of something other than a file
// (a device, a pipe) is written to as it is. EFCreateError naming the file and why otherwise.
void WriteFileWhole(const std::string& name, std::string_view bytes);
// Compares ignoring the case of the ASCII letters; 0 when equal.
int CompareText(const std::string& a, const std::string& b);
// The text after the last '/' or '\\' (or drive colon); the whole text when there is none.
std::string ExtractFileName(const std::string& path);
// The extension of the file-name part, with its dot; empty when there is none.
std::string ExtractFileExt(const std::string& path);
// Only a..z change; every other byte stays.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);

}  // namespace bc
