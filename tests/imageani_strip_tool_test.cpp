// The strip maker: strips it stitches from frame files, from a folder and from animated GIF and
// WebP files, shown by TImageAni frame by frame, pixel for pixel; the frame files it refuses; a
// strip it cannot write.

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <BitmapControls/ImageAni.h>
#include "TestSupport.h"

namespace {

bool Shell(const std::string& command) {
  return std::system(command.c_str()) == 0;
}
bool HaveImageMagick() {
  return Shell("command -v convert >/dev/null 2>&1");
}

// What a part of a picture shows: each pixel's colour with its alpha, every clear pixel alike.
std::vector<uint32_t> Shows(TBitmap& b, const TRect& r) {
  std::vector<uint32_t> out;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const auto alpha = static_cast<uint32_t>(b.Alpha(x, y));
      out.push_back(alpha == 0 ? 0 : alpha << 24 | ColorToRGB(b.Canvas()->Pixels(x, y)));
    }
  return out;
}

std::vector<uint32_t> Shows(const std::string& file, const TRect& r) {
  TPicture p;
  p.LoadFromFile(file);
  return Shows(*p.Bitmap(), r);
}

// What one run of the tool leaves behind: its exit status and the text of its two output streams,
// kept apart so that results and error messages can be compared separately.
struct TRun {
  int Status;
  std::string Out, Err;
};

class ImageAniStripTool : public HeadlessTest {
 protected:
  // The strip maker with args, after the shell's commands in before.
  TRun Run(const std::vector<std::string>& args, const std::string& before = "") {
    std::string command = before + "'" BCSTRIP_PATH "'";
    for (const std::string& a : args)
      command += " '" + a + "'";
    const std::string err = TempPath("stderr.txt");
    command += " 2>'" + err + "'";
    TRun r{};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      r.Out.append(buffer, n);
    r.Status = WEXITSTATUS(pclose(pipe));
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    r.Err = text.str();
    return r;
  }
  // Frame i: every pixel its own colour, so a misplaced or mirrored frame shows.
  static TColor FramePixel(int i, int x, int y) { return RGB(20 * i + 5, 40 * x, 60 * y); }
  // Colours that no picture file compresses.
  static TColor Noise(int i, int x, int y) {
    const uint32_t n =
        (static_cast<uint32_t>(i * 7919 + x * 104729 + y * 1299709) ^ 0x5bd1e995u) * 2654435761u;
    return RGB(n >> 24, n >> 16 & 0xFF, n >> 8 & 0xFF);
  }
  std::vector<std::string> WriteFrames(const std::string& folder, int count, int w, int h,
                                       TColor (*pixel)(int, int, int) = FramePixel) {
    std::filesystem::create_directories(TempPath(folder));
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      TPngImage frame;
      frame.SetSize(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          frame.Canvas()->SetPixel(x, y, pixel(i, x, y));
      names.push_back(TempPath(folder + "/f" + std::to_string(i + 1) + ".png"));
      WriteFile(names.back(), frame.SaveToBytes());
    }
    return names;
  }
  TImageAni* Show(const std::string& strip, int32_t frameCount, int32_t framesPerRow) {
    auto* img = new TImageAni(Form);
    img->SetParent(Form);
    img->SetFrameCount(frameCount);
    img->SetFramesPerRow(framesPerRow);
    img->SetFileName(strip);
    return img;
  }
  // What the control shows of frame i, as colours of its cell.
  std::vector<TColor> Shown(TImageAni& img, int32_t frame) {
    img.SetFrame(frame);
    img.Invalidate();
    Form->Update();
    std::vector<TColor> out;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x)
        out.push_back(FormPixel(x, y));
    return out;
  }
};

TEST_F(ImageAniStripTool, StripsOfEveryLayoutShowEachFrameAsItWas) {
  // These sizes keep the colour parts within a byte: the last pixel of the last frame is RGB(20 *
  // 9 + 5, 40 * 3, 60 * 2), or 185, 120, 120.
  constexpr int kCount = 10, kW = 4, kH = 3;
  const std::vector<std::string> frames = WriteFrames("frames", kCount, kW, kH);
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int32_t framesPerRow;
    int width, height;
  };
  // A single row is reported as 0 frames per row. Ten frames in a grid of 4 take three rows of 4,
  // 4 and 2, so that strip is 16 x 9.
  const std::vector<Case> cases{
      {"row", {}, 0, kW * kCount, kH},
      {"column", {"--column"}, 1, kW, kH * kCount},
      {"grid of 4", {"--grid", "4"}, 4, kW * 4, kH * 3},
  };
  for (const Case& c : cases)
    for (bool fromFolder : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (fromFolder ? ", from the folder" : ", from files"));
      // Both passes of a layout write the same file, the second over the first. It lies outside
      // the frames folder, so the folder pass does not pick up a strip as a frame.
      const std::string strip = TempPath(std::string("strip-") + c.name + ".png");
      std::vector<std::string> args = c.options;
      args.insert(args.end(), {"-o", strip});
      // The folder's f10.png comes after f9.png.
      if (fromFolder)
        args.push_back(TempPath("frames"));
      else
        args.insert(args.end(), frames.begin(), frames.end());
      const TRun r = Run(args);
      ASSERT_EQ(r.Status, 0) << r.Err;
      EXPECT_EQ(r.Out, "FrameCount = 10\nFramesPerRow = " + std::to_string(c.framesPerRow) + "\n");
      TPicture p;
      p.LoadFromFile(strip);
      EXPECT_EQ(p.Width(), c.width);
      EXPECT_EQ(p.Height(), c.height);
      TImageAni* img = Show(strip, kCount, c.framesPerRow);
      ASSERT_EQ(img->Width(), kW);
      ASSERT_EQ(img->Height(), kH);
      for (int i = 0; i < kCount; ++i) {
        std::vector<TColor> expected;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x)
            expected.push_back(FramePixel(i, x, y));
        EXPECT_EQ(Shown(*img, i), expected) << "frame " << i;
      }
      // The next strip's control takes the same place on the form, so this one has to go first.
      delete img;
    }
}

TEST_F(ImageAniStripTool, AFrameOfAnotherSizeIsRefusedByName) {
  std::vector<std::string> frames = WriteFrames("a", 3, 4, 3);
  const std::vector<std::string> odd = WriteFrames("b", 1, 5, 3);
  // The odd frame goes in third, after two good ones and before another, so the refusal must come
  // from comparing it with the frames before it.
  frames.insert(frames.begin() + 2, odd[0]);
  const std::string strip = TempPath("strip.png");
  std::vector<std::string> args{"-o", strip};
  args.insert(args.end(), frames.begin(), frames.end());
  const TRun r = Run(args);
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "bcstrip: \"" + odd[0] + "\" is 5 x 3, but the frames before it are 4 x 3\n");
  EXPECT_FALSE(std::filesystem::exists(strip));
}

TEST_F(ImageAniStripTool, AnAnimatedGifBecomesAStripWithItsInterval) {
  const std::string strip = TempPath("anim.png");
  const TRun r = Run({"--column", "-o", strip, IMAGE_SAMPLES_DIR "/anim_3frames_2x2.gif"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "FrameCount = 3\nFramesPerRow = 1\nInterval = 120\n");
  TImageAni* img = Show(strip, 3, 1);
  const std::vector<TColor> colors{clRed, clLime, clBlue};
  // Shown returns one colour for each pixel of the cell, so comparing with four of them also
  // checks that the frame is 2 x 2.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Shown(*img, i), std::vector<TColor>(4, colors[i])) << "frame " << i;
}

// GIFs as image editors optimise them, written by ImageMagick frame by frame: frames smaller than
// the screen at their places, every disposal method, with and without transparent pixels. Each
// cell shows what ImageMagick's own -coalesce makes of its frame; the cell after the last is
// clear.
TEST_F(ImageAniStripTool, OptimisedGifsShowEachFrameOnTheWholeScreen) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  struct Case {
    const char* name;
    const char* frames;  // convert's arguments
    const char* interval;
  };
  const std::vector<Case> cases{
      {"transparent pixels, the first frame smaller than the screen",
       "-delay 8 -dispose None '(' -size 8x6 xc:none -fill red -draw 'rectangle 0,0 7,4' "
       "-set page 16x12+2+2 ')' "
       "-dispose Background '(' -size 6x4 xc:none -fill blue -draw 'rectangle 1,0 5,3' "
       "-set page 16x12+8+6 ')' "
       "-dispose Previous '(' -size 4x4 xc:none -fill lime -draw 'rectangle 0,0 3,2' "
       "-set page 16x12+0+0 ')' "
       "-dispose None '(' -size 4x4 xc:none -fill yellow -draw 'rectangle 1,0 3,3' "
       "-set page 16x12+12+8 ')' "
       "-delay 30 '(' -size 3x3 xc:none -fill blue -draw 'rectangle 0,0 1,1' "
       "-set page 16x12+0+9 ')'",
       "80"},
      {"opaque frames over a whole first one",
       "-dispose None '(' -size 16x12 xc:red ')' "
       "-dispose Previous '(' -size 6x4 xc:blue -set page 16x12+8+6 ')' "
       "-dispose Background '(' -size 4x4 xc:lime -set page 16x12+0+0 ')' "
       "-dispose None '(' -size 4x4 xc:yellow -set page 16x12+12+8 ')' "
       "'(' -size 3x3 xc:blue -set page 16x12+0+9 ')'",
       "100"},
  };
  constexpr int kW = 16, kH = 12, kCount = 5, kColumns = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gif = TempPath("optimised.gif"), strip = TempPath("optimised.png");
    const std::string coalesced = TempPath("coalesced");
    std::filesystem::remove_all(coalesced);
    std::filesystem::create_directories(coalesced);
    ASSERT_TRUE(Shell(std::string("convert ") + c.frames + " '" + gif + "' && convert '" + gif +
                      "' -coalesce 'PNG32:" + coalesced + "/%d.png'"));
    const TRun r = Run({"--grid", std::to_string(kColumns), "-o", strip, gif});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "FrameCount = 5\nFramesPerRow = 3\nInterval = " + std::string(c.interval) + "\n");
    TPicture p;
    p.LoadFromFile(strip);
    ASSERT_EQ(p.Width(), kW * kColumns);
    ASSERT_EQ(p.Height(), kH * 2);
    for (int i = 0; i < kCount; ++i)
      EXPECT_EQ(Shows(*p.Bitmap(), Bounds(i % kColumns * kW, i / kColumns * kH, kW, kH)),
                Shows(coalesced + "/" + std::to_string(i) + ".png", Rect(0, 0, kW, kH)))
          << "frame " << i;
    EXPECT_EQ(Shows(*p.Bitmap(), Bounds(2 * kW, kH, kW, kH)), std::vector<uint32_t>(kW * kH, 0));
  }
}

// An animated WebP that ImageMagick writes from frames of every colour, the first with clear
// pixels (a later one would let the frame before show through them).
TEST_F(ImageAniStripTool, AnAnimatedWebPBecomesAStripWithItsInterval) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  constexpr int kW = 5, kH = 4;
  std::vector<std::string> frames = WriteFrames("webp", 4, kW, kH);
  TPngImage clear;
  clear.SetSize(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      clear.Canvas()->SetPixel(x, y, FramePixel(0, x, y));
      clear.SetAlpha(x, y, (x + y) % 2 ? 255 : 0);
    }
  WriteFile(frames[0], clear.SaveToBytes());
  const std::string webp = TempPath("anim.webp"), strip = TempPath("anim.png");
  ASSERT_TRUE(Shell("convert -delay 5 '" + frames[0] + "' -delay 12 '" + frames[1] + "' '" +
                    frames[2] + "' '" + frames[3] + "' -define webp:lossless=true '" + webp + "'"));
  const TRun r = Run({"--column", "-o", strip, webp});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "FrameCount = 4\nFramesPerRow = 1\nInterval = 120\n");
  TPicture p;
  p.LoadFromFile(strip);
  ASSERT_EQ(p.Width(), kW);
  ASSERT_EQ(p.Height(), kH * 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Shows(*p.Bitmap(), Bounds(0, i * kH, kW, kH)),
              Shows(frames[static_cast<size_t>(i)], Rect(0, 0, kW, kH)))
        << "frame " << i;
}

// A full disk, here a limit on the size of files the tool may write: the strip that was there
// stays as it was, nothing is left beside it, and the tool says why it failed. A device that is
// full fails the same way, and stays the device it was.
TEST_F(ImageAniStripTool, AStripThatCannotBeWrittenLeavesTheOldOne) {
  const std::vector<std::string> frames = WriteFrames("noise", 2, 32, 32, Noise);
  const std::string folder = TempPath("out"), strip = folder + "/strip.png";
  std::filesystem::create_directories(folder);
  const TBinary old{'o', 'l', 'd'};
  WriteFile(strip, old);
  // 512 bytes: room for the message, not for the strip.
  const TRun limited = Run({"-o", strip, frames[0], frames[1]}, "ulimit -f 1; trap '' XFSZ; exec ");
  EXPECT_EQ(limited.Status, 1);
  EXPECT_EQ(limited.Out, "");
  EXPECT_EQ(limited.Err, "bcstrip: Cannot write \"" + strip + "\": File too large\n");
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{"strip.png"});
  EXPECT_EQ(ReadFileBytes(strip), old);
  // Written unlimited, the same strip is made.
  EXPECT_EQ(Run({"-o", strip, frames[0], frames[1]}).Status, 0);
  EXPECT_GT(std::filesystem::file_size(strip), 1024u);

  const std::string full = TempPath("full.png");
  std::filesystem::create_symlink("/dev/full", full);
  const TRun r = Run({"-o", full, frames[0]});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "bcstrip: Cannot write \"" + full + "\": No space left on device\n");
  EXPECT_TRUE(std::filesystem::is_symlink(full));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(ImageAniStripTool, HelpAndMistakesInTheCommandLine) {
  const TRun help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_THAT(help.Out, ::testing::HasSubstr("usage: bcstrip"));
  EXPECT_THAT(help.Out, ::testing::HasSubstr("--grid N"));
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const std::vector<Case> cases{
      {{"a.png"}, "no strip to write: give -o STRIP"},
      {{"-o", "s.png"}, "no frames given"},
      {{"--grid", "0", "-o", "s.png", "a.png"},
       "--grid takes a number of columns from 1 to 999, not \"0\""},
      {{"--spiral", "-o", "s.png", "a.png"}, "unknown option --spiral"},
      {{"-o", "s.jpg", IMAGE_SAMPLES_DIR "/rgba_4x2.png"},
       "the strip is written as .png or .bmp, not \"s.jpg\""},
  };
  // Mistakes in the command line end with status 2, where a frame of the wrong size ends with 1.
  // The whole error text is compared, so a second message would fail too.
  for (const Case& c : cases) {
    const TRun r = Run(c.args);
    EXPECT_EQ(r.Status, 2) << c.error;
    EXPECT_EQ(r.Err, std::string("bcstrip: ") + c.error +
                         "\n(bcstrip --help explains the command line)\n");
  }
}

}  // namespace
