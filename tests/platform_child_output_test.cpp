// Work run in a child process: its output comes back whole, and its failure, its crash or a
// reader that stops early costs this process nothing.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <BitmapControls/ChildOutput.h>

using namespace bc;

namespace {

std::string ReadAll(TChildOutput& child) {
  std::string out;
  char c;
  while (child.Read(&c, 1))
    out += c;
  return out;
}

}  // namespace

TEST(PlatformChildOutput, GivesTheOutputAndHowTheChildEnded) {
  struct Case {
    const char* name;
    std::function<bool(const TChildOutput::TWrite&)> work;
    std::string output;
    bool endedWell;
  };
  const std::vector<Case> cases{
      {"writes and succeeds", [](auto& write) { return write("abc", 3) && write("de", 2); },
       "abcde", true},
      {"writes nothing", [](auto&) { return true; }, "", true},
      {"fails after writing", [](auto& write) { return write("ab", 2) && false; }, "ab", false},
      {"crashes after writing",
       [](auto& write) {
         write("ab", 2);
         std::raise(SIGSEGV);
         return true;
       },
       "ab", false},
      {"aborts", [](auto&) -> bool { std::abort(); }, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TChildOutput child(c.work);
    EXPECT_EQ(ReadAll(child), c.output);
    EXPECT_EQ(child.EndedWell(), c.endedWell);
  }
}

TEST(PlatformChildOutput, OutputLeftUnreadIsNotEndingWell) {
  TChildOutput child([](auto& write) { return write("abc", 3); });
  char first;
  ASSERT_TRUE(child.Read(&first, 1));
  EXPECT_FALSE(child.EndedWell());
}

// The child blocks on a full pipe; the reader gives up after a byte and must not wait for it.
TEST(PlatformChildOutput, AReaderThatStopsEarlyEndsTheChild) {
  const std::vector<char> block(1 << 20, 'x');
  for (int i = 0; i < 3; ++i) {
    TChildOutput child([&](auto& write) {
      while (write(block.data(), block.size())) {
      }
      return true;
    });
    char first;
    ASSERT_TRUE(child.Read(&first, 1));
  }
}
