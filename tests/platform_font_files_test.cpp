// The font files kept from fontconfig's answers: the same answer as fontconfig's, used while
// what it depends on holds, and a broken or outdated file read as none.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <BitmapControls/FontFiles.h>
#include "TestSupport.h"

using namespace bc;

namespace {

constexpr const char* kFamily = "MS Sans Serif";

// Each test keeps its answers in a folder of its own.
class FontFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = UseNewCacheFolder("font-files-test");
    ASSERT_FALSE(FFolder.empty());
    FCache = FFolder + "/bitmapcontrols/font-files";
    ASSERT_EQ(FontFiles::CachePath(), FCache);
    if (const char* home = std::getenv("HOME")) FHome = home;
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    if (!FHome.empty()) setenv("HOME", FHome.c_str(), 1);
    std::filesystem::remove_all(FFolder);
  }
  // fontconfig's own answer, found with no file kept, which keeps one.
  std::string Answer() {
    std::filesystem::remove(FCache);
    const std::string file = FontFiles::Find(kFamily, false, false);
    if (file.empty()) ADD_FAILURE() << "no font is installed";
    return file;
  }
  std::string FFolder, FCache, FHome;
};

TEST_F(FontFilesTest, KeepsFontconfigsAnswerAndGivesItAgain) {
  const std::string file = Answer();
  ASSERT_FALSE(file.empty());
  EXPECT_NE(ReadText(FCache).find(std::string("\t") + kFamily + "\t" + file + "\n"),
            std::string::npos);
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), file);
  // Another style is another question; both answers are kept.
  const std::string bold = FontFiles::Find(kFamily, true, false);
  EXPECT_FALSE(bold.empty());
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), file);
  EXPECT_EQ(FontFiles::Find(kFamily, true, false), bold);
}

TEST_F(FontFilesTest, AKeptAnswerIsUsedWhileWhatItDependsOnHolds) {
  // A user's configuration that fontconfig would read: its stamp is kept with the answers.
  setenv("HOME", FFolder.c_str(), 1);
  const std::string userConfig = FFolder + "/.fonts.conf";
  WriteText(userConfig, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  const std::string file = Answer();
  ASSERT_FALSE(file.empty());
  EXPECT_NE(ReadText(FCache).find("\t" + userConfig + "\n"), std::string::npos);
  // A kept answer fontconfig would never give shows when the file was used.
  const std::string kept = FFolder + "/kept.ttf";
  WriteText(kept, "a font");
  std::string text = ReadText(FCache);
  const size_t at = text.find(file + "\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, file.size(), kept);
  WriteText(FCache, text);
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), kept);

  WriteText(userConfig, "<?xml version=\"1.0\"?>\n<fontconfig><!-- changed --></fontconfig>\n");
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), file);
  // The outdated answers were replaced.
  EXPECT_EQ(ReadText(FCache).find(kept), std::string::npos);

  // So is every answer when the environment fontconfig reads changes.
  text = ReadText(FCache);
  text.replace(text.find(file + "\n"), file.size(), kept);
  WriteText(FCache, text);
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), kept);
  setenv("FC_LANG", "de", 1);
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), file);
  unsetenv("FC_LANG");
  ASSERT_EQ(FontFiles::Find(kFamily, false, false), file);

  // A kept file that has gone is asked for again, and its answer replaced.
  text = ReadText(FCache);
  text.replace(text.find(file + "\n"), file.size(), kept);
  WriteText(FCache, text);
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), kept);
  std::filesystem::remove(kept);
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), file);
  EXPECT_EQ(ReadText(FCache).find(kept), std::string::npos);
}

TEST_F(FontFilesTest, ABrokenFileIsReadAsNone) {
  const std::string file = Answer();
  ASSERT_FALSE(file.empty());
  const std::string good = ReadText(FCache);
  const std::string header = good.substr(0, good.find('\n') + 1);
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not ours", "hello\nworld\n"},
      {"the header only", header},
      {"cut short", good.substr(0, good.size() - 3)},
      {"another version", "bitmapcontrols font files 999" + good.substr(header.size() - 1)},
      {"an unknown line", good + "what\tis\tthis\n"},
      {"a font line with too few fields", good + "font\t00\tno file\n"},
      {"a stamp after the answers", good + "stamp\t-\t/nowhere\n"},
      {"a stamp that no longer holds", good.substr(0, good.rfind("font\t")) +
                                           "stamp\t1.2 3.4 5 6\t" + FFolder + "\n" +
                                           good.substr(good.rfind("font\t"))},
      {"far too long", std::string(100 * 1024, 'x') + "\n"},
      {"binary", std::string("\0\xff\n\t\t\t\n", 7)},
  };
  const std::string wrong = FFolder + "/wrong.ttf";
  WriteText(wrong, "a font");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A wrong answer inside the broken file must not be given.
    std::string text = c.text;
    if (const size_t at = text.find(file + "\n"); at != std::string::npos)
      text.replace(at, file.size(), wrong);
    WriteText(FCache, text);
    EXPECT_EQ(FontFiles::Find(kFamily, false, false), file);
    // And the file is whole again afterwards.
    EXPECT_EQ(FontFiles::Find(kFamily, false, false), file);
    EXPECT_NE(ReadText(FCache).find(file + "\n"), std::string::npos);
  }
}

TEST_F(FontFilesTest, NamesThatCannotBeKeptAreStillAnswered) {
  const std::string file = Answer();
  ASSERT_FALSE(file.empty());
  const std::string before = ReadText(FCache);
  for (const char* family : {"MS\tSans Serif", "MS Sans\nSerif"}) {
    SCOPED_TRACE(family);
    EXPECT_FALSE(FontFiles::Find(family, false, false).empty());
    EXPECT_EQ(ReadText(FCache), before);
  }
}

TEST_F(FontFilesTest, WithoutACacheFolderFontconfigAnswersEachTime) {
  const std::string file = Answer();
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(FontFiles::CachePath(), "");
  EXPECT_EQ(FontFiles::Find(kFamily, false, false), file);
}

}  // namespace
