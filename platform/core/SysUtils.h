#pragma once
// Errors and the run-time helpers for names and files.

#include <stdexcept>
#include <string>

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

// True for an existing regular file only; directories and empty names are not files.
bool FileExists(const std::string& name);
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
