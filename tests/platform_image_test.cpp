// Pictures SDL2_image decodes: every format by extension, the pixels and alpha that arrive,
// broken and hostile files, the size bounds, and the stored form as PNG.

#include <gmock/gmock.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <BitmapControls/Graphics.h>
#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/SysUtils.h>
#include "SdlAllocationWatch.h"
#include "TestSupport.h"

namespace {

std::string Sample(const std::string& name) {
  return std::string(IMAGE_SAMPLES_DIR) + "/" + name;
}

// The pixels every 4 x 2 sample holds, in rows, as colour and alpha.
struct TPixel {
  TColor Color;
  int Alpha;
};
// Pixels are listed row by row, so index i is at (i % 4, i / 4): index 5 is (1, 1), yellow. Blue
// has alpha 0 and green 128, so a loader that clears the colour under transparent pixels or
// premultiplies it fails the comparison.
const std::vector<TPixel> kSamplePixels{{RGB(255, 0, 0), 255},  {RGB(0, 255, 0), 128},
                                        {RGB(0, 0, 255), 0},    {RGB(255, 255, 255), 255},
                                        {RGB(0, 0, 0), 255},    {RGB(255, 255, 0), 255},
                                        {RGB(255, 0, 255), 64}, {RGB(0, 255, 255), 255}};

// The y loop must stay outside the x loop, because the expected lists are compared with this one
// index by index in row order.
std::vector<TPixel> PixelsOf(TBitmap& b) {
  std::vector<TPixel> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      out.push_back({b.Canvas()->Pixels(x, y), b.Alpha(x, y)});
  return out;
}

// The size check comes first because the loop indexes both lists by the same i. The first
// differing pixel ends the match and is reported with its colour in hex and its alpha in decimal.
MATCHER_P(SamePixels, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (size_t i = 0; i < arg.size(); ++i)
    if (arg[i].Color != expected[i].Color || arg[i].Alpha != expected[i].Alpha) {
      *result_listener << "pixel " << i << " is " << std::hex << arg[i].Color << " alpha "
                       << std::dec << arg[i].Alpha;
      return false;
    }
  return true;
}

TBinary Bytes(const std::string& path) {
  return ReadFileBytes(path);
}

// A PNG file of width x height at depth bits of colour type, interlaced or not, whose data is
// rows (filter bytes included) deflated.
TBinary Png(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, bool interlaced,
            const TBinary& rows) {
  TBinary png{137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
  const auto be32 = [](TBinary& b, uint32_t v) {
    for (int i = 3; i >= 0; --i)
      b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto chunk = [&](const char* type, const TBinary& data) {
    be32(png, static_cast<uint32_t>(data.size()));
    TBinary typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    be32(png, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  TBinary header;
  be32(header, width);
  be32(header, height);
  header.insert(header.end(), {depth, colour, 0, 0, static_cast<uint8_t>(interlaced)});
  chunk("IHDR", header);
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  TBinary deflated(size);
  EXPECT_EQ(compress2(deflated.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9),
            Z_OK);
  deflated.resize(size);
  chunk("IDAT", deflated);
  chunk("IEND", {});
  return png;
}

}  // namespace

class PlatformImage : public HeadlessTest {
 protected:
  // A picture holding a 5 x 3 bitmap, to see that a failed load keeps it.
  void HoldBitmap(TPicture& p) { p.SetGraphic(MakeStrip(5, 3, {clRed}).get()); }
};

TEST_F(PlatformImage, EveryFormatLoadsByItsExtensionWithItsAlpha) {
  struct Case {
    const char* file;
    std::vector<TPixel> pixels;
  };
  // The transparent index keeps its colour, with alpha 0.
  const std::vector<TPixel> gif{{clRed, 255},   {clLime, 255}, {clBlue, 0},   {clWhite, 255},
                                {clWhite, 255}, {clBlue, 0},   {clLime, 255}, {clRed, 255}};
  const std::vector<Case> cases{
      {"rgba_4x2.png", kSamplePixels},
      {"rgba_4x2.tga", kSamplePixels},
      {"rgba_rle_4x2.tga", kSamplePixels},
      {"rgba_4x2.qoi", kSamplePixels},
      {"palette_4x2.gif", gif},
      {"half_green_3x2.webp", std::vector<TPixel>(6, {clLime, 128})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Upper-case extensions are the same kind.
    const std::string name = c.file;
    const size_t dot = name.rfind('.');
    // substr(dot) keeps the dot, so rgba_4x2.png is copied to rgba_4x2.PNG. The content stays the
    // same and the case of the extension is the one thing that changes.
    const std::string path = TempPath(name.substr(0, dot) + UpperCase(name.substr(dot)));
    WriteFile(path, Bytes(Sample(c.file)));
    TPicture p;
    p.LoadFromFile(path);
    // This check is fatal because the next line dereferences the graphic.
    ASSERT_NE(p.Graphic(), nullptr);
    EXPECT_STREQ(p.Graphic()->ClassName(), "TPngImage");
    // The bitmap view keeps it: it is a bitmap.
    TBitmap* b = p.Bitmap();
    // The pointers must be equal: a bitmap view converted into a new object would show the same
    // size but would no longer be the loaded picture.
    EXPECT_EQ(b, p.Graphic());
    EXPECT_THAT(PixelsOf(*b), SamePixels(c.pixels));
  }
  // JPEG has no alpha and loses colour; its size and opacity are what can be told.
  TPicture jpeg;
  jpeg.LoadFromFile(Sample("rgb_4x2.jpg"));
  EXPECT_EQ(jpeg.Width(), 4);
  EXPECT_EQ(jpeg.Height(), 2);
  // (2, 0) is the pixel that has alpha 0 in the PNG, TGA, QOI and GIF samples, so an opaque answer
  // here is not just a pixel that is opaque everywhere.
  EXPECT_EQ(jpeg.Bitmap()->Alpha(2, 0), 255);
  for (const char* ext : {"jpg", "jpeg", "jpe", "JPG"})
    EXPECT_NE(GraphicKindForExtension(ext), nullptr) << ext;
}

TEST_F(PlatformImage, BrokenFilesNameTheFileAndKeepThePicture) {
  struct Case {
    const char* file;
    TBinary bytes;
    const char* format;
  };
  const auto cut = [](const char* sample, size_t size) {
    TBinary b = Bytes(Sample(sample));
    b.resize(size);
    return b;
  };
  // The 4 x 2 samples: a GIF's image data from byte 44 to its trailer at 51, a TGA's 32 bytes
  // of pixels (or 40 of packets) after a header of 18, a QOI's chunks from 14 to its end marker
  // at 54.
  TBinary gifTooLarge = Bytes(Sample("palette_4x2.gif"));
  // 200 x 200 pixels from 5 bytes of codes, which can make 13653 at most.
  gifTooLarge[13 + 12 + 8 + 5] = gifTooLarge[13 + 12 + 8 + 7] = 200;
  const std::vector<Case> cases{
      {"cut.png", cut("rgba_4x2.png", 40), "PNG"},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}, "PNG"},
      {"empty.png", {}, "PNG"},
      {"text.jpg", {0xFF, 0xD8, 0xFF, 'h', 'i'}, "JPEG"},
      {"cut.webp", cut("half_green_3x2.webp", 22), "WebP"},
      {"cut.gif", cut("palette_4x2.gif", 12), "GIF"},
      {"tiny.tga", {0, 0, 2}, "TGA"},
      {"cut.qoi", cut("rgba_4x2.qoi", 20), "QOI"},
      // Cut in their pixel data, which the decoders would fill in.
      {"cut in its image data.gif", cut("palette_4x2.gif", 48), "GIF"},
      {"cut before its trailer.gif", cut("palette_4x2.gif", 51), "GIF"},
      {"declaring more than its data makes.gif", gifTooLarge, "GIF"},
      {"cut in its pixels.tga", cut("rgba_4x2.tga", 18 + 16), "TGA"},
      {"cut in its last pixel.tga", cut("rgba_4x2.tga", 18 + 31), "TGA"},
      {"cut in its packets.tga", cut("rgba_rle_4x2.tga", 18 + 20), "TGA"},
      {"cut in its chunks.qoi", cut("rgba_4x2.qoi", 48), "QOI"},
      {"cut before its end marker.qoi", cut("rgba_4x2.qoi", 54), "QOI"},
      // A PNG under another format's name is not that format.
      {"png.qoi", Bytes(Sample("rgba_4x2.png")), "QOI"},
      // Its LZW codes make SDL2_image's decoder write past its stack and crash.
      {"lzw_overrun.gif", Bytes(Sample("lzw_overrun.gif")), "GIF"},
      // Whole, but a code names an entry not made yet, and the chain of prefixes loops.
      {"lzw_loop.gif", Bytes(Sample("lzw_loop.gif")), "GIF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = TempPath(c.file);
    WriteFile(path, c.bytes);
    TPicture p;
    HoldBitmap(p);
    const TGraphic* before = p.Graphic();
    try {
      p.LoadFromFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), std::string(c.format) + " image \"" + path + "\" is not valid");
    }
    EXPECT_EQ(p.Graphic(), before);
    EXPECT_EQ(p.Width(), 5);
  }
}

// The data of a PNG inflates to its rows, no less and no more: libpng would inflate all of it,
// however far beyond the rows it went, before a picture of one pixel is had.
TEST_F(PlatformImage, APngsDataMakesItsRowsAndNoMore) {
  struct Case {
    const char* name;
    uint32_t width, height;
    uint8_t depth, colour;
    bool interlaced;
    size_t rowBytes;
    bool valid;
  };
  // Passes of 5 x 3 interlaced: 1 x 1 three times, 3 x 1, 2 x 2 and 5 x 1.
  constexpr size_t kInterlaced = 3 * (1 + 4) + (1 + 12) + 2 * (1 + 8) + (1 + 20);
  const Case cases[] = {
      {"1 x 1 RGBA", 1, 1, 8, 6, false, 1 + 4, true},
      {"3 x 2 grey at 1 bit", 3, 2, 1, 0, false, 2 * (1 + 1), true},
      {"5 x 3 RGBA interlaced", 5, 3, 8, 6, true, kInterlaced, true},
      {"1 x 1 with 16 MB more", 1, 1, 8, 6, false, 1 + 4 + (16 << 20), false},
      {"5 x 3 interlaced with a byte more", 5, 3, 8, 6, true, kInterlaced + 1, false},
      {"5 x 3 interlaced with a byte less", 5, 3, 8, 6, true, kInterlaced - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TempPath("made.png");
    WriteFile(path,
              Png(c.width, c.height, c.depth, c.colour, c.interlaced, TBinary(c.rowBytes, 0)));
    TPicture p;
    HoldBitmap(p);
    try {
      p.LoadFromFile(path);
      EXPECT_TRUE(c.valid) << "loaded";
      EXPECT_EQ(p.Width(), static_cast<int>(c.width));
    } catch (const EInvalidGraphic& e) {
      EXPECT_FALSE(c.valid) << e.Message();
      EXPECT_EQ(e.Message(), "PNG image \"" + path + "\" is not valid");
      EXPECT_EQ(p.Width(), 5);
    }
  }
}

TEST_F(PlatformImage, HostileSizesAreRefusedWithoutAllocatingThem) {
  // QOI stores its sizes with the high byte first: 16000 is 0x3E80 and becomes 00 00 3E 80. The
  // bytes are overwritten in place, so at + 3 must lie inside the buffer.
  const auto be32 = [](TBinary& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  // TGA and GIF store the low byte first: 40000 is 0x9C40 and becomes 40 9C.
  const auto le16 = [](TBinary& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  struct Case {
    const char* name;
    const char* file;
    std::function<void(TBinary&)> edit;
  };
  const std::vector<Case> cases{
      // 16000 x 16000 pixels would be a gigabyte.
      {"QOI claims 16000 x 16000", "rgba_4x2.qoi",
       [&](TBinary& b) { be32(b, 4, 16000), be32(b, 8, 16000); }},
      {"TGA claims 65535 x 65535", "rgba_4x2.tga",
       [&](TBinary& b) { le16(b, 12, 65535), le16(b, 14, 65535); }},
      {"GIF claims 65535 x 65535", "palette_4x2.gif",
       [&](TBinary& b) {
         // Bytes 6 and 8 hold the width and height of the whole GIF screen. The frame has its own
         // size, which must be raised as well for the claim to be consistent.
         le16(b, 6, 65535), le16(b, 8, 65535);
         // The image descriptor after the header, the palette and the control extension.
         le16(b, 13 + 12 + 8 + 5, 65535), le16(b, 13 + 12 + 8 + 7, 65535);
       }},
      // Small to allocate, but longer than any side may be.
      {"TGA of 40000 x 1", "rgba_4x2.tga",
       [&](TBinary& b) {
         // The file is filled up to 18 + 160000 bytes, four for each of the 40000 pixels, so it is
         // not refused for missing data and the length of the side has to be the reason.
         le16(b, 12, 40000), le16(b, 14, 1);
         b.resize(18 + 4 * 40000, 0xFF);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBinary bytes = Bytes(Sample(c.file));
    c.edit(bytes);
    // The sample's extension is kept because it decides which decoder reads the file. The two TGA
    // cases write to the same path, one after the other.
    const std::string path = TempPath(std::string("huge") + ExtractFileExt(c.file));
    WriteFile(path, bytes);
    TPicture p;
    // The watch starts after the file is written and just before the load. The file's own bytes
    // may be held in memory, so the bound is the largest permitted file and not zero.
    TSdlAllocationWatch watch;
    EXPECT_THROW(p.LoadFromFile(path), EInvalidGraphic);
    EXPECT_LE(watch.Largest(), size_t{kMaxPictureFileBytes});
    EXPECT_EQ(p.Graphic(), nullptr);
  }
}

TEST_F(PlatformImage, AFileLargerThanAnyPictureIsNotRead) {
  for (const char* name : {"huge.png", "huge.bmp"}) {
    const std::string path = TempPath(name);
    WriteFile(path, {'x'});
    // The file is one byte over the limit, the smallest size that must be refused. Its content is
    // no picture either, so the message checked below is what tells a size refusal from a decoding
    // error.
    std::filesystem::resize_file(path, kMaxPictureFileBytes + 1);  // sparse: nothing written
    TPicture p;
    HoldBitmap(p);
    try {
      p.LoadFromFile(path);
      ADD_FAILURE() << name << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Picture file \"" + path + "\" is too large");
    }
    EXPECT_EQ(p.Width(), 5);
  }
}

TEST_F(PlatformImage, StoredAsPngUnderItsOwnClassNameWithItsAlpha) {
  for (const char* file : {"rgba_4x2.png", "rgba_4x2.tga", "rgba_4x2.qoi"}) {
    SCOPED_TRACE(file);
    TPicture p;
    p.LoadFromFile(Sample(file));
    // The stored form begins with a length byte of 9 and the nine letters of the class name, bytes
    // 0 to 9. The PNG signature follows at byte 14, and the four bytes between are not checked
    // here.
    const TBinary data = p.Data();
    const std::string head(data.begin(), data.begin() + 10);
    EXPECT_EQ(head, "\x09TPngImage");
    const std::string signature(data.begin() + 14, data.begin() + 18);
    EXPECT_EQ(signature, "\x89PNG");
    TPicture back;
    back.SetData(data);
    EXPECT_STREQ(back.Graphic()->ClassName(), "TPngImage");
    EXPECT_THAT(PixelsOf(*back.Bitmap()), SamePixels(kSamplePixels));
    // Storing a picture that was itself read from storage must give identical bytes, so a save,
    // load and save cycle changes nothing.
    EXPECT_EQ(back.Data(), data) << "stored again, the same bytes";
  }
  // Copies keep the kind and the alpha.
  TPicture p, copy;
  p.LoadFromFile(Sample("rgba_4x2.qoi"));
  copy.Assign(&p);
  EXPECT_STREQ(copy.Graphic()->ClassName(), "TPngImage");
  EXPECT_THAT(PixelsOf(*copy.Bitmap()), SamePixels(kSamplePixels));
}

TEST_F(PlatformImage, AnimationsGiveEveryFrameWithItsDelay) {
  const TImageFrames gif = LoadImageFrames(Sample("anim_3frames_2x2.gif"));
  ASSERT_EQ(gif.Frames.size(), 3u);
  EXPECT_THAT(gif.Delays, ::testing::ElementsAre(120, 120, 120));
  const std::vector<TColor> colors{clRed, clLime, clBlue};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(gif.Frames[i]->Width(), 2);
    EXPECT_EQ(gif.Frames[i]->Canvas()->Pixels(1, 1), colors[i]) << i;
  }
  // Any other picture is one frame.
  const TImageFrames png = LoadImageFrames(Sample("rgba_4x2.png"));
  ASSERT_EQ(png.Frames.size(), 1u);
  EXPECT_THAT(PixelsOf(*png.Frames[0]), SamePixels(kSamplePixels));
  const std::string cut = TempPath("cut.gif");
  WriteFile(cut, {'G', 'I', 'F'});
  // Cut in the last frame's image data, and before the trailer: no animation short of a frame.
  const TBinary animation = Bytes(Sample("anim_3frames_2x2.gif"));
  const std::string cutInAFrame = TempPath("cut in a frame.gif");
  WriteFile(cutInAFrame, TBinary(animation.begin(), animation.end() - 4));
  const std::string cutAtTheEnd = TempPath("cut at the end.gif");
  WriteFile(cutAtTheEnd, TBinary(animation.begin(), animation.end() - 1));
  for (const std::string& bad : {cut, cutInAFrame, cutAtTheEnd, Sample("lzw_overrun.gif")}) {
    SCOPED_TRACE(bad);
    try {
      LoadImageFrames(bad);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Picture \"" + bad + "\" is not valid");
    }
  }
}
