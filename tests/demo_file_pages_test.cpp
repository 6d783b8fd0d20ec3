// Releasing the pages of data compiled in: what they hold reads the same afterwards, and memory
// that is not a read-only file mapping is never touched.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "FilePages.h"

namespace {

// Eight pages: small enough for every compiler to build the pattern at compile time.
constexpr size_t kBytes = 32 * 1024;

constexpr std::array<uint8_t, kBytes> Pattern() {
  std::array<uint8_t, kBytes> bytes{};
  for (size_t i = 0; i < kBytes; ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
  return bytes;
}

// In the program's read-only data, as a description compiled in is.
constexpr std::array<uint8_t, kBytes> kCompiledIn = Pattern();
// In its writable data.
std::array<uint8_t, kBytes> gWritable = Pattern();

uint64_t Sum(const uint8_t* bytes, size_t n) {
  return std::accumulate(bytes, bytes + n, uint64_t{0});
}

TEST(FilePagesTest, WhatIsReleasedReadsTheSameAfterwards) {
  const uint64_t expected = Sum(Pattern().data(), kBytes);
  ASSERT_EQ(Sum(kCompiledIn.data(), kBytes), expected);
  ReleaseFilePages(kCompiledIn.data(), kBytes);
  EXPECT_EQ(Sum(kCompiledIn.data(), kBytes), expected);
  EXPECT_EQ(kCompiledIn, Pattern());
}

TEST(FilePagesTest, OtherMemoryKeepsWhatItHolds) {
  static const std::array<uint8_t, kBytes> pattern = Pattern();
  const uint64_t expected = Sum(pattern.data(), kBytes);
  std::vector<uint8_t> heap(pattern.begin(), pattern.end());
  std::array<uint8_t, 64 * 1024> stack{};
  stack.fill(0x5A);
  struct Case {
    const char* name;
    uint8_t* data;
    size_t size;
    uint64_t sum;
  };
  const Case cases[] = {
      {"heap", heap.data(), heap.size(), expected},
      {"writable data", gWritable.data(), gWritable.size(), expected},
      {"stack", stack.data(), stack.size(), uint64_t{0x5A} * stack.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseFilePages(c.data, c.size);
    EXPECT_EQ(Sum(c.data, c.size), c.sum);
  }
  // Nothing, and less than a page.
  ReleaseFilePages(nullptr, kBytes);
  ReleaseFilePages(kCompiledIn.data(), 0);
  ReleaseFilePages(kCompiledIn.data() + 10, 100);
  EXPECT_EQ(kCompiledIn, pattern);
}

}  // namespace
