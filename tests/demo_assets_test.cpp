// The demonstration's pictures and wave files as the build generated them: the bitmap format
// and sizes the form's controls expect, the key colour in every push-button frame, no two
// pictures alike, each picture's @2x variant held to the same, and the wave format.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <BitmapControls/Bitmap.h>
#include <BitmapControls/Picture.h>

using namespace bc;

namespace {

// Where the build wrote the assets: given, or the folder next to the one of the test programs.
std::filesystem::path AssetsDir() {
#ifdef DEMO_ASSETS_DIR
  return DEMO_ASSETS_DIR;
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets";
#endif
}

TBinary ReadAsset(const std::string& name) {
  std::ifstream in(AssetsDir() / name, std::ios::binary);
  return TBinary(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le(const TBinary& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | b.at(at + i);
  return v;
}

struct TPictureCase {
  const char* Name;
  int Width, Height, Frames;
  TColor Key;  // clNone: drawn opaque
};

const TPictureCase kPictures[] = {
    {"PanelBmp1.bmp", 46, 141, 1, clNone},
    {"BtnAni1.bmp", 400, 35, 10, RGB(0, 0, 255)},
    {"BtnAni2.bmp", 400, 35, 10, RGB(0x6A, 0x51, 0x1B)},
    {"BtnAni3.bmp", 400, 40, 10, RGB(0x89, 0x72, 0x3C)},
    {"PnlPrim.bmp", 115, 46, 1, clNone},
    {"BtnAni6.bmp", 300, 25, 12, clNone},
    {"BtnAni4.bmp", 300, 25, 12, clNone},
    {"BtnAni5.bmp", 300, 25, 12, clNone},
};

const TPictureCase kPushStrips[] = {kPictures[1], kPictures[2], kPictures[3]};

// Each drawn at twice the density: twice the size, the same frames and keys.
const TPictureCase kVariants[] = {
    {"PanelBmp1@2x.bmp", 92, 282, 1, clNone},
    {"BtnAni1@2x.bmp", 800, 70, 10, RGB(0, 0, 255)},
    {"BtnAni2@2x.bmp", 800, 70, 10, RGB(0x6A, 0x51, 0x1B)},
    {"BtnAni3@2x.bmp", 800, 80, 10, RGB(0x89, 0x72, 0x3C)},
    {"PnlPrim@2x.bmp", 230, 92, 1, clNone},
    {"BtnAni6@2x.bmp", 600, 50, 12, clNone},
    {"BtnAni4@2x.bmp", 600, 50, 12, clNone},
    {"BtnAni5@2x.bmp", 600, 50, 12, clNone},
};

const TPictureCase kPushVariants[] = {kVariants[1], kVariants[2], kVariants[3]};

void PrintTo(const TPictureCase& c, std::ostream* os) {
  *os << c.Name;
}

std::string CaseName(const ::testing::TestParamInfo<TPictureCase>& info) {
  std::string name = info.param.Name;
  name = name.substr(0, name.find('.'));
  if (const size_t at = name.find('@'); at != std::string::npos) name[at] = '_';
  return name;
}

class DemoAssetsPicture : public ::testing::TestWithParam<TPictureCase> {};
class DemoAssetsPushStrip : public ::testing::TestWithParam<TPictureCase> {};

TEST_P(DemoAssetsPicture, IsAn24BitUncompressedBitmapOfItsSize) {
  const TPictureCase& c = GetParam();
  const TBinary bytes = ReadAsset(c.Name);
  ASSERT_GE(bytes.size(), 54u) << c.Name;
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Le(bytes, 10, 4), 54u) << "no colour table";
  EXPECT_EQ(Le(bytes, 14, 4), 40u) << "info header";
  EXPECT_EQ(Le(bytes, 28, 2), 24u) << "bits per pixel";
  EXPECT_EQ(Le(bytes, 30, 4), 0u) << "compression";
  const size_t row = (size_t(c.Width) * 3 + 3) / 4 * 4;
  EXPECT_EQ(bytes.size(), 54 + row * c.Height);

  TBitmap bmp;
  bmp.LoadFromBytes(bytes);
  EXPECT_EQ(bmp.Width(), c.Width);
  EXPECT_EQ(bmp.Height(), c.Height);
  EXPECT_EQ(c.Width % c.Frames, 0);
}

INSTANTIATE_TEST_SUITE_P(All, DemoAssetsPicture, ::testing::ValuesIn(kPictures), CaseName);
INSTANTIATE_TEST_SUITE_P(Variants, DemoAssetsPicture, ::testing::ValuesIn(kVariants), CaseName);

// The push buttons are drawn leaving out their key colour, taken from the bottom-left pixel.
TEST_P(DemoAssetsPushStrip, FramesAreKeyedAndNothingElseLooksLikeTheKey) {
  const TPictureCase& c = GetParam();
  TBitmap bmp;
  bmp.LoadFromBytes(ReadAsset(c.Name));
  ASSERT_EQ(bmp.Width(), c.Width);
  const int frameWidth = c.Width / c.Frames;
  for (int f = 0; f < c.Frames; ++f)
    EXPECT_EQ(bmp.Canvas()->Pixels(f * frameWidth, c.Height - 1), c.Key) << "frame " << f;
  EXPECT_EQ(bmp.TransparentColor(), c.Key | PaletteRelativeFlag);
  const auto near = [&](TColor p) {
    const auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    return d(GetRValue(p), GetRValue(c.Key)) + d(GetGValue(p), GetGValue(c.Key)) +
               d(GetBValue(p), GetBValue(c.Key)) <
           48;
  };
  int keyed = 0;
  for (int y = 0; y < c.Height; ++y) {
    for (int x = 0; x < c.Width; ++x) {
      const TColor p = bmp.Canvas()->Pixels(x, y);
      keyed += p == c.Key;
      ASSERT_FALSE(p != c.Key && near(p)) << c.Name << " at " << x << "," << y;
    }
  }
  // Every frame is a shape on the key, not a filled rectangle.
  EXPECT_GT(keyed, c.Frames * 20);
  EXPECT_LT(keyed, c.Width * c.Height / 2);
}

INSTANTIATE_TEST_SUITE_P(All, DemoAssetsPushStrip, ::testing::ValuesIn(kPushStrips), CaseName);
INSTANTIATE_TEST_SUITE_P(Variants, DemoAssetsPushStrip, ::testing::ValuesIn(kPushVariants),
                         CaseName);

// A variant is its picture drawn finer, not enlarged: some block of 2 x 2 pixels that one pixel
// of the picture covers holds more than one colour, and a picture read from its file brings it.
TEST(DemoAssets, EachPictureComesWithItsVariantDrawnAtTwice) {
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    SCOPED_TRACE(kPictures[i].Name);
    TBitmap variant;
    variant.LoadFromBytes(ReadAsset(kVariants[i].Name));
    bool finer = false;
    for (int y = 0; y + 1 < variant.Height() && !finer; y += 2)
      for (int x = 0; x + 1 < variant.Width() && !finer; x += 2) {
        const TColor c = variant.Canvas()->Pixels(x, y);
        finer = c != variant.Canvas()->Pixels(x + 1, y) ||
                c != variant.Canvas()->Pixels(x, y + 1) ||
                c != variant.Canvas()->Pixels(x + 1, y + 1);
      }
    EXPECT_TRUE(finer);
    TPicture picture;
    picture.LoadFromFile((AssetsDir() / kPictures[i].Name).string());
    ASSERT_EQ(picture.VariantCount(), 1);
    EXPECT_EQ(picture.Variant(0).Density, 2);
  }
}

TEST(DemoAssets, NoTwoPicturesAreAlike) {
  for (size_t i = 0; i < std::size(kPictures); ++i) {
    const TBinary a = ReadAsset(kPictures[i].Name);
    ASSERT_FALSE(a.empty()) << kPictures[i].Name;
    for (size_t j = i + 1; j < std::size(kPictures); ++j)
      EXPECT_NE(a, ReadAsset(kPictures[j].Name))
          << kPictures[i].Name << " and " << kPictures[j].Name;
  }
}

TEST(DemoAssets, WaveFilesAreShortMono16BitPcm) {
  const struct {
    const char* Name;
    int MinMs, MaxMs;
  } waves[] = {{"Click.wav", 30, 60},
               {"MscSub00.wav", 150, 300},
               {"MscSub01.wav", 150, 300},
               {"MscSub02.wav", 150, 300}};
  for (const auto& w : waves) {
    SCOPED_TRACE(w.Name);
    const TBinary b = ReadAsset(w.Name);
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(Le(b, 20, 2), 1u) << "PCM";
    EXPECT_EQ(Le(b, 22, 2), 1u) << "mono";
    const uint32_t rate = Le(b, 24, 4);
    EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
    EXPECT_EQ(Le(b, 34, 2), 16u) << "bits per sample";
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    const uint32_t samples = Le(b, 40, 4) / 2;
    EXPECT_EQ(b.size(), 44 + size_t(samples) * 2);
    EXPECT_GE(samples * 1000, uint32_t(w.MinMs) * rate);
    EXPECT_LE(samples * 1000, uint32_t(w.MaxMs) * rate);
  }
}

}  // namespace
