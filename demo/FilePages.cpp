#include "FilePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

// Whether [begin, end) lies in one mapping that is readable, not writable and backed by a file:
// dropping the pages of any other memory would lose what it holds.
bool InReadOnlyFileMapping(uintptr_t begin, uintptr_t end) {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return false;
  bool found = false;
  char line[512];
  while (!found && std::fgets(line, sizeof line, maps)) {
    uintptr_t from = 0, to = 0;
    char perms[5] = {};
    unsigned long long offset = 0, inode = 0;
    unsigned major = 0, minor = 0;
    if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s %llx %x:%x %llu", &from, &to, perms,
                    &offset, &major, &minor, &inode) != 7)
      continue;
    found = from <= begin && end <= to && perms[0] == 'r' && perms[1] == '-' && inode != 0;
  }
  std::fclose(maps);
  return found;
}

}  // namespace

void ReleaseFilePages(const void* data, size_t size) {
#ifdef MADV_DONTNEED
  const long page = sysconf(_SC_PAGESIZE);
  if (!data || page <= 0) return;
  const auto pageSize = static_cast<uintptr_t>(page);
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t begin = (start + pageSize - 1) / pageSize * pageSize;
  const uintptr_t end = (start + size) / pageSize * pageSize;
  if (size == 0 || end <= begin || !InReadOnlyFileMapping(begin, end)) return;
  // Unchanged pages of a private file mapping are read again from the file when touched.
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
  (void)data;
  (void)size;
#endif
}
