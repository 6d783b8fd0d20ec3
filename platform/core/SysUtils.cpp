#include <BitmapControls/SysUtils.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

namespace bc {

bool FileExists(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts as one.
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

int CompareText(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 128 up sort after ASCII even where char is signed.
    const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string ExtractFileName(const std::string& path) {
  const size_t pos = path.find_last_of("/\\:");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtractFileExt(const std::string& path) {
  const std::string name = ExtractFileName(path);
  // Only the name part is searched: "a.b/c" has no extension, while ".rc" is all extension.
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string UpperCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    c = AsciiUpper(c);
  return r;
}

std::string LowerCase(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    c = AsciiLower(c);
  return r;
}

namespace {

template <class Buffer>
bool ReadBounded(const std::string& name, uint64_t maxBytes, Buffer& out) {
  const auto fail = [&] { return EFOpenError("Cannot open file \"" + name + "\""); };
  if (name.empty() || name.find('\0') != std::string::npos) throw fail();
  // What is opened is what is judged: a FIFO or a device in the file's place, there now or put
  // there since a caller looked, opens at once and is refused by its status below.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw fail();
  struct TClose {
    int Fd;
    ~TClose() { ::close(Fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) throw fail();
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > maxBytes) return false;
  Buffer bytes;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Not enough memory to read \"" + name + "\"");
  }
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::read(fd, reinterpret_cast<char*>(bytes.data()) + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A file that shrank while it was read is as unreadable as one that cannot be opened.
    if (n <= 0) throw fail();
    done += static_cast<size_t>(n);
  }
  out.swap(bytes);
  return true;
}

}  // namespace

bool ReadFileBounded(const std::string& name, uint64_t maxBytes, std::vector<uint8_t>& out) {
  return ReadBounded(name, maxBytes, out);
}

bool ReadFileBounded(const std::string& name, uint64_t maxBytes, std::string& out) {
  return ReadBounded(name, maxBytes, out);
}

namespace {

// All of bytes to fd, synced when asked, and fd closed; false with errno saying why (a file system
// may report a full disk only at the sync or the close).
bool WriteAndClose(int fd, std::string_view bytes, bool sync) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n == 0 || errno != EINTR)
      break;
  }
  const bool ok = done == bytes.size() && (!sync || ::fsync(fd) == 0);
  const int error = errno;
  if (::close(fd) != 0 && ok) return false;
  errno = error;
  return ok;
}

}  // namespace

void WriteFileWhole(const std::string& name, std::string_view bytes) {
  const auto failed = [&] {
    return EFCreateError("Cannot write \"" + name + "\": " + std::strerror(errno));
  };
  struct stat old {};
  const bool exists = ::stat(name.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0 || !WriteAndClose(fd, bytes, false)) throw failed();
    return;
  }
  // Beside the file a link leads to: the link stays, and the rename stays on one file system.
  namespace fs = std::filesystem;
  std::error_code ignored;
  const fs::path target = exists ? fs::canonical(name, ignored) : fs::path(name);
  const std::string temporary =
      (target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid())))
          .string();
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        exists ? old.st_mode & 07777 : 0666);
  if (fd < 0) throw failed();
  if (!WriteAndClose(fd, bytes, true) || ::rename(temporary.c_str(), target.c_str()) != 0) {
    const EFCreateError error = failed();
    ::unlink(temporary.c_str());
    throw error;
  }
}

}  // namespace bc
