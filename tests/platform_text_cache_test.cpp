// The texts kept from SDL2_ttf's answers: drawn from them exactly as SDL2_ttf draws, kept only
// while the libraries that gave them hold, and a broken or hostile file read as none.

#include <SDL_surface.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <BitmapControls/Colors.h>
#include <BitmapControls/FontFiles.h>
#include <BitmapControls/Fonts.h>
#include <BitmapControls/Surface.h>
#include <BitmapControls/TextCache.h>
#include "TestSupport.h"

using namespace bc;

namespace {

// Gives the four bytes of v lowest first, as the kept file stores its counts and lengths: U32(3)
// is 03 00 00 00, U32(0xFFFFFFF0) is F0 FF FF FF. The patches of the broken file test rely on this
// order.
std::string U32(uint32_t v) {
  std::string s;
  for (int shift = 0; shift < 32; shift += 8)
    s += static_cast<char>((v >> shift) & 0xFF);
  return s;
}

// Each test keeps its texts in a folder of its own.
class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FFolder = UseNewCacheFolder("text-cache-test");
    ASSERT_FALSE(FFolder.empty());
    FFile = FFolder + "/bitmapcontrols/texts";
    // Fonts is given no path by these tests, so the drawing test finds its kept texts in FFile
    // only if the platform's own path is the same.
    ASSERT_EQ(TTextCache::CachePath(), FFile);
    FLibrary = FFolder + "/libttf.so";
    // A plain text file stands in for the library: the tests replace or remove it but never load
    // it.
    WriteText(FLibrary, "a library");
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }

  // The braces build the cache in the caller's variable, so it need be neither copied nor moved.
  TTextCache Open(const std::string& environment = "env") { return {FFile, environment}; }
  // Alpha counts up in steps of 37 modulo 256, for 3 x 2: 0, 37, 74, 111, 148, 185. As 37 is odd,
  // no value returns within 256 bytes, so bytes lost or shifted in a small rendering show.
  static TTextCache::TCoverage Coverage(int w, int h) {
    TTextCache::TCoverage c{w, h, {}};
    for (int i = 0; i < w * h; ++i)
      c.Alpha.push_back(static_cast<uint8_t>(i * 37));
    return c;
  }
  // A file holding a height and a rendering, as a run that loaded the library writes it.
  void WriteGood() {
    TTextCache cache = Open();
    cache.SetLibraries({FLibrary});
    cache.PutNumber("height", 13);
    cache.PutCoverage("Hello", Coverage(3, 2));
    cache.Save();
  }
  static void ExpectGood(TTextCache& cache) {
    EXPECT_EQ(cache.Number("height"), 13);
    const TTextCache::TCoverage* c = cache.Coverage("Hello");
    // A failure here leaves only this function, before c is used; the calling test goes on.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Width, 3);
    EXPECT_EQ(c->Height, 2);
    EXPECT_EQ(c->Alpha, Coverage(3, 2).Alpha);
  }
  std::string FFolder, FFile, FLibrary;
};

TEST_F(TextCacheTest, KeptAnswersAreReadBackAsTheyWereGiven) {
  WriteGood();
  TTextCache cache = Open();
  ExpectGood(cache);
  EXPECT_EQ(cache.Number("Hello"), std::nullopt);  // each kind of answer is asked apart
  EXPECT_EQ(cache.Coverage("height"), nullptr);
}

TEST_F(TextCacheTest, AnswersOfOtherLibrariesOrAnotherEnvironmentAreNotGiven) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the library's path is
    // handed in.
    void (*change)(const std::string& library);
    const char* environment;
  };
  const Case cases[] = {
      {"the same", [](const std::string&) {}, "env"},
      {"the library was replaced",
       [](const std::string& library) { WriteText(library, "another version of the library"); },
       "env"},
      {"the library has gone", [](const std::string& library) { std::filesystem::remove(library); },
       "env"},
      {"another environment", [](const std::string&) {}, "other env"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have replaced or removed the library. It is put back before WriteGood,
    // so that the answers are kept for the library as it is before the change.
    WriteText(FLibrary, "a library");
    WriteGood();
    c.change(FLibrary);
    TTextCache cache = Open(c.environment);
    // The expectation hangs on the case's name: only "the same" may still give the height, so
    // renaming that case turns its check round.
    EXPECT_EQ(cache.Number("height").has_value(), std::string(c.name) == "the same");
  }
  // A run that loads libraries other than those that answered drops their answers.
  WriteText(FLibrary, "a library");
  WriteGood();
  TTextCache cache = Open();
  // The answer is given here before any library is named in this run; naming another one below
  // must take it back.
  ASSERT_EQ(cache.Number("height"), 13);
  const std::string other = FFolder + "/libother.so";
  WriteText(other, "another library");
  cache.SetLibraries({other});
  EXPECT_EQ(cache.Number("height"), std::nullopt);
}

TEST_F(TextCacheTest, TheSameLibrariesLoadedInAnotherOrderKeepTheirAnswers) {
  // A run that found its fonts through fontconfig has FreeType loaded before SDL2_ttf; the next
  // run, which finds them in the kept list, loads them the other way round.
  const std::string freetype = FFolder + "/libfreetype.so";
  WriteText(freetype, "another library");
  {
    TTextCache cache = Open();
    cache.SetLibraries({freetype, FLibrary});
    cache.PutNumber("height", 13);
    cache.Save();
  }
  {
    TTextCache cache = Open();
    ASSERT_EQ(cache.Number("height"), 13);
    // Naming the same two files the other way round must neither drop the height nor, after the
    // save, keep the next run from reading it.
    cache.SetLibraries({FLibrary, freetype});
    EXPECT_EQ(cache.Number("height"), 13);
    cache.PutNumber("width", 40);
    cache.Save();
  }
  TTextCache cache = Open();
  EXPECT_EQ(cache.Number("height"), 13);
  EXPECT_EQ(cache.Number("width"), 40);
}

TEST_F(TextCacheTest, ABrokenOrHostileFileIsReadAsNoneAndReplaced) {
  WriteGood();
  const std::string good = ReadText(FFile);
  // Where the fields are: a string's length comes just before it.
  const size_t libraries = good.find(FLibrary) - 8;
  // The same step back leads to the count of answers, which works only while the height is the
  // first one written. A key starts with a letter for its kind, n for a number and c for a
  // coverage, and a coverage's width and height follow its key directly.
  const size_t entries = good.find("nheight") - 8;
  const size_t coverage = good.find("cHello") + 6;
  // These three checks stop the test when the file's layout changes; otherwise the patches would
  // land on other fields and the cases would no longer test what their names say.
  ASSERT_EQ(good.substr(libraries, 4), U32(1));
  ASSERT_EQ(good.substr(entries, 4), U32(2));
  ASSERT_EQ(good.substr(coverage, 8), U32(3) + U32(2));
  // Overwrites bytes in place and keeps the file's length, so a patched case differs from the good
  // file in that field alone.
  const auto patched = [&](size_t at, const std::string& bytes) {
    return good.substr(0, at) + bytes + good.substr(at + bytes.size());
  };
  struct Case {
    std::string name, text;
  };
  // The good file holds two answers: a count of 3 runs past its end, a count of 1 leaves bytes
  // over, and both must void the whole file. The garbage is given its length, 13, because it
  // starts with a zero byte, which would otherwise end the string.
  std::vector<Case> cases = {
      {"empty", ""},
      {"garbage", std::string("\0\xff garbage \n\t", 13)},
      {"another format", patched(21, U32(2))},
      {"a huge number of libraries", patched(libraries, U32(0xFFFFFFFF))},
      {"no library", patched(libraries, U32(0))},
      {"a huge number of answers", patched(entries, U32(0xFFFFFFFF))},
      {"more answers than it holds", patched(entries, U32(3))},
      {"fewer answers than it holds", patched(entries, U32(1))},
      {"a huge string", patched(entries + 4, U32(0xFFFFFFF0))},
      {"a huge coverage", patched(coverage, U32(0xFFFF) + U32(0xFFFF))},
      {"a coverage beyond the file", patched(coverage, U32(300) + U32(200))},
      {"an unknown kind of answer", patched(entries + 8, "x")},
      {"a byte more", good + "x"},
      {"far too long", good + std::string(TTextCache::kMaxFileBytes, 'x')},
  };
  // Cut anywhere.
  for (size_t size = 1; size < good.size(); size += 3)
    cases.push_back({"cut to " + std::to_string(size), good.substr(0, size)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(FFile, c.text);
    {
      TTextCache cache = Open();
      EXPECT_EQ(cache.Number("height"), std::nullopt);
      EXPECT_EQ(cache.Coverage("Hello"), nullptr);
      // What is given again is kept again.
      cache.SetLibraries({FLibrary});
      cache.PutNumber("height", 13);
      cache.PutCoverage("Hello", Coverage(3, 2));
      cache.Save();
    }
    // A second cache reads from the file, so this shows that the save replaced the broken text and
    // not merely that the first cache remembered its answers.
    TTextCache cache = Open();
    ExpectGood(cache);
  }
}

TEST_F(TextCacheTest, TheFileIsWrittenOnlyForNewAnswersAndStaysBounded) {
  {
    TTextCache cache = Open();
    cache.SetLibraries({FLibrary});
    cache.Save();
  }
  EXPECT_FALSE(std::filesystem::exists(FFile)) << "written with nothing to keep";
  {
    TTextCache cache = Open();
    cache.SetLibraries({FLibrary});
    // The names checked below take kMaxEntries to be 1024: of text 0 to text 1033, the last one
    // kept is text 1023.
    for (size_t i = 0; i < TTextCache::kMaxEntries + 10; ++i)
      cache.PutNumber("text " + std::to_string(i), static_cast<int>(i));
    // A rendering too large to be worth keeping is not kept.
    cache.PutCoverage("large", Coverage(1024, 257));
    cache.Save();
  }
  const auto written = std::filesystem::last_write_time(FFile);
  {
    TTextCache cache = Open();
    EXPECT_EQ(cache.Number("text 0"), 0);
    EXPECT_EQ(cache.Number("text 1023"), 1023);
    EXPECT_EQ(cache.Number("text 1024"), std::nullopt);
    EXPECT_EQ(cache.Coverage("large"), nullptr);
    cache.Save();
  }
  EXPECT_EQ(std::filesystem::last_write_time(FFile), written) << "written with nothing new";
  {
    // A run keeps what it used and what it added before the others.
    TTextCache cache = Open();
    // This lookup is part of the set-up: it marks text 1000 as used in this run, which puts it
    // ahead of the others at the save.
    EXPECT_EQ(cache.Number("text 1000"), 1000);
    cache.SetLibraries({FLibrary});
    cache.PutNumber("new", -5);
    cache.Save();
  }
  {
    TTextCache cache = Open();
    EXPECT_EQ(cache.Number("new"), -5);
    EXPECT_EQ(cache.Number("text 1000"), 1000);
    // Of 1024 places, "new" and text 1000 take two. The other 1022 go to text 0 to text 1022
    // without text 1000, so text 1023 is the one that falls out.
    EXPECT_EQ(cache.Number("text 1023"), std::nullopt);
    EXPECT_EQ(cache.Number("text 0"), 0);
  }
  // Large renderings: a run keeps its own up to the file's bound, others only a little.
  std::filesystem::remove(FFile);
  {
    TTextCache cache = Open();
    cache.SetLibraries({FLibrary});
    // Each rendering has 500 x 400 = 200000 bytes. Five make 1000000 and a sixth 1200000, so the
    // checks for "large 4" and "large 5" hold only while kMaxFileBytes lies between these.
    for (int i = 0; i < 8; ++i)
      cache.PutCoverage("large " + std::to_string(i), Coverage(500, 400));
    cache.Save();
  }
  EXPECT_LE(std::filesystem::file_size(FFile), TTextCache::kMaxFileBytes);
  {
    TTextCache cache = Open();
    // These lookups also mark "large 0" and "large 4" as used, which is why they outlive the next
    // save. Asking for "large 1" here as well would upset the last checks.
    EXPECT_NE(cache.Coverage("large 0"), nullptr);
    EXPECT_NE(cache.Coverage("large 4"), nullptr);
    EXPECT_EQ(cache.Coverage("large 5"), nullptr);
    cache.SetLibraries({FLibrary});
    cache.PutNumber("new", 1);
    cache.Save();
  }
  TTextCache cache = Open();
  EXPECT_NE(cache.Coverage("large 0"), nullptr);
  EXPECT_NE(cache.Coverage("large 4"), nullptr);
  // Not used by the run before, it is dropped although three renderings, 600000 bytes, would have
  // fitted in the file.
  EXPECT_EQ(cache.Coverage("large 1"), nullptr);
  EXPECT_EQ(cache.Number("new"), 1);
}

// What SDL2_ttf itself draws for a text at (x, y) on surface, as the platform asks it.
void DrawWithSdlTtf(TSurface& surface, const TRect& clip, int x, int y, const std::string& file,
                    int pixels, int style, TColor color, const std::string& text) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
  ASSERT_NE(font, nullptr);
  TTF_SetFontStyle(font, style);
  const SDL_Color fg{GetRValue(color), GetGValue(color), GetBValue(color), 255};
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), fg);
  ASSERT_NE(glyphs, nullptr);
  SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
  // SDL's structure shares the surface's pixels, so the blit below draws straight into surface.
  SDL_Surface* target = surface.Native<SDL_Surface>();
  // SDL takes a position and a size where TRect holds edges: Rect(5, 3, 60, 20) becomes 5, 3, 55,
  // 17.
  SDL_Rect sdlClip{clip.Left, clip.Top, clip.Width(), clip.Height()};
  SDL_SetClipRect(target, &sdlClip);
  SDL_Rect dest{x, y, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs, nullptr, target, &dest);
  // The clip stays with the structure, which lives on in surface, so it is opened again to the
  // whole.
  SDL_SetClipRect(target, nullptr);
  SDL_FreeSurface(glyphs);
  TTF_CloseFont(font);
  TTF_Quit();
}

// A background the blending shows through.
TSurface Background() {
  // Red is the column and green falls by 5 a row, from 255 to 60, so no two pixels are alike and a
  // text drawn over the wrong place blends differently.
  TSurface s = TSurface::Create(240, 40);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.SetPixel(x, y, RGB(x, 255 - y * 5, (x * y) & 0xFF));
  return s;
}

// The size is taken from a; where b is smaller its pixels read as CLR_INVALID and differ, but what
// b has beyond a is not compared.
bool SamePixels(const TSurface& a, const TSurface& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

TEST_F(TextCacheTest, TextsAreDrawnFromTheCacheAsSdlTtfDrawsThem) {
  constexpr const char* kFamily = "MS Sans Serif";
  struct Case {
    int height;
    TFontStyles style;
    int ttfStyle;
    TColor color;
    TRect clip;
    std::string text;
  };
  const TRect all = Rect(0, 0, 240, 40);
  // The first two cases differ in colour alone: a text already drawn in black must come out red
  // when red is asked for.
  const Case cases[] = {
      {-11, {}, TTF_STYLE_NORMAL, clBlack, all, "Test Grouping TBtnAni"},
      {-11, {}, TTF_STYLE_NORMAL, clRed, all, "Test Grouping TBtnAni"},
      {-16, TFontStyles{fsBold}, TTF_STYLE_BOLD, clNavy, all, "PanelHint6"},
      {-13, TFontStyles{fsItalic}, TTF_STYLE_ITALIC, RGB(10, 200, 90), Rect(5, 3, 60, 20),
       "Grüße, naïve façade"},
      {-12, TFontStyles{fsUnderline, fsStrikeOut}, TTF_STYLE_UNDERLINE | TTF_STYLE_STRIKETHROUGH,
       clWhite, all, "W i d e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file =
        FontFiles::Find(kFamily, c.style.Contains(fsBold), c.style.Contains(fsItalic));
    ASSERT_FALSE(file.empty()) << "no font is installed";
    TSurface expected = Background();
    // The heights are negative, as fonts give a size in pixels, while SDL2_ttf wants it positive:
    // -11 is passed as 11.
    DrawWithSdlTtf(expected, c.clip, 4, 6, file, -c.height, c.ttfStyle, c.color, c.text);
    // Rendered by SDL2_ttf at the first draw, from the kept coverage at the second.
    for (int draw = 0; draw < 2; ++draw) {
      // Each draw needs a fresh background, since blending a second time over the same text would
      // thicken its soft edges.
      TSurface got = Background();
      Fonts::Draw(got, c.clip, 4, 6, kFamily, c.height, c.style, c.color, c.text);
      EXPECT_TRUE(SamePixels(got, expected)) << "draw " << draw;
    }
  }
  Fonts::KeepTexts();
  // The texts stand in the file as plain UTF-8, so a search for their bytes finds them, accented
  // ones included.
  const std::string kept = ReadText(FFile);
  for (const Case& c : cases)
    EXPECT_NE(kept.find(c.text), std::string::npos) << c.text << " was not kept";
}

}  // namespace
