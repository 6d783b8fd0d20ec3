/*
 * Turns file names, metadata and contents into strings, holding no state between calls. PathOf
 * builds a path that Read and Replace can take, and Stamp gives text to compare with an earlier
 * stamp. File errors raise nothing: they come back as an empty value, or from Replace not at all.
 */
#include <BitmapControls/CacheFiles.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace bc::CacheFiles {

std::string PathOf(const std::string& name) {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::string(xdg) + "/bitmapcontrols/" + name;
  if (const char* home = std::getenv("HOME"); home && *home && home[0] == '/')
    return std::string(home) + "/.cache/bitmapcontrols/" + name;
  return {};
}

std::string Stamp(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "-";
  using std::to_string;
  // The change time moves even when the modification time is set back, so an edit of equal size
  // still shows.
  return to_string(st.st_mtim.tv_sec) + '.' + to_string(st.st_mtim.tv_nsec) + ' ' +
         to_string(st.st_ctim.tv_sec) + '.' + to_string(st.st_ctim.tv_nsec) + ' ' +
         to_string(st.st_size) + ' ' + to_string(st.st_ino);
}

std::optional<std::string> Read(const std::string& path, size_t maxBytes) {
  // Without streams: a program's start need not set up the C++ library's locales.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return std::nullopt;
  struct stat st {};
  // An empty file yields an empty string, not none.
  std::optional<std::string> text;
  // Sized by the file, not by the bound: a small file costs a small block.
  if (fstat(fileno(in), &st) == 0 && st.st_size >= 0 &&
      static_cast<unsigned long long>(st.st_size) <= maxBytes) {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    // A file that grew or shrank since is not trusted.
    if (std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size() && std::fgetc(in) == EOF)
      text = std::move(bytes);
  }
  std::fclose(in);
  return text;
}

void Replace(const std::string& path, const std::string& text) {
  // Starts past the root slash: "/a/b/c" makes "/a", then "/a/b". A folder already there just
  // fails mkdir, which is ignored.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return;
  bool written = true;
  for (size_t at = 0; written && at < text.size();) {
    // A write may take only part of the bytes, so the rest goes round again.
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    written = n > 0;
    if (written) at += static_cast<size_t>(n);
  }
  // The close comes first so that it runs whatever happened; the rename is reached only after a
  // complete write.
  if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0)
    unlink(temporary.c_str());
}

}  // namespace bc::CacheFiles
