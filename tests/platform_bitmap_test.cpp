// Bitmap files as SDL decodes them behind the platform's guard, and the bitmap's transparent
// colour. The files are written byte by byte here so each case shows what it is made of.

#include <SDL.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BitmapControls/Graphics.h>
#include <BitmapControls/SysUtils.h>
#include "SdlAllocationWatch.h"
#include "TestSupport.h"

using namespace bc;

namespace {

// Offsets in a file with the 40-byte info header.
constexpr size_t kPixelOffset = 10, kWidth = 18, kHeight = 22, kBits = 28, kCompression = 30;

// Describes one file to be written and, through ColorAt, the pixels expected after loading it. The
// tables below fill it by position, so the order of the members is part of its use: a member
// inserted in the middle would shift the values of every case. Core must not be combined with
// TopDown or Rle, since the short header has no field for either.
struct TBmp {
  int Width = 0;
  int Height = 0;
  int Bits = 24;
  bool TopDown = false;
  // Run-length coded: RLE8 at 8 bits, RLE4 at 4.
  bool Rle = false;
  // For 1, 4 and 8 bits; fewer entries than the depth allows are declared as colours used.
  std::vector<TColor> Palette;
  // A palette index, or an RGB colour from 16 bits up; y counts from the top row.
  std::function<uint32_t(int x, int y)> Pixel;
  // The 12-byte header of the oldest files, with 3-byte palette entries.
  bool Core = false;
  // 16 bits as 5-6-5 with the masks after the header.
  bool Bitfields565 = false;

  // Gives the colour a loader should show. An index outside the palette throws from at() instead
  // of reading past it.
  TColor ColorAt(int x, int y) const {
    const uint32_t v = Pixel(x, y);
    return Bits <= 8 ? Palette.at(v) : static_cast<TColor>(v);
  }
};

// Returns the pixel data in file order, without headers. Uncompressed rows are padded to four
// bytes; run-length rows are not, and end in a marker instead.
TBinary PixelRows(const TBmp& s) {
  TBinary out;
  for (int i = 0; i < s.Height; ++i) {
    // Bottom-up files begin with the last row: at height 3, i = 0 writes y = 2.
    const int y = s.TopDown ? i : s.Height - 1 - i;
    if (s.Rle) {
      for (int x = 0; x < s.Width;) {
        const uint32_t v = s.Pixel(x, y);
        // The run grows while the index stays the same, up to the 255 that its count byte can
        // hold. A row of 0 0 0 0 1 1 1 becomes the pairs (4, 0) and (3, 1); a row 1000 pixels wide
        // in one colour takes four pairs.
        int n = 1;
        while (x + n < s.Width && n < 255 && s.Pixel(x + n, y) == v)
          ++n;
        out.push_back(static_cast<uint8_t>(n));
        // RLE4 alternates between the two halves of the byte along the run, so a run of one colour
        // needs its index in both: index 2 gives 0x22.
        out.push_back(static_cast<uint8_t>(s.Bits == 4 ? v << 4 | v : v));
        x += n;
      }
      out.push_back(0);
      out.push_back(i + 1 == s.Height ? 1 : 0);  // end of line, end of bitmap
      continue;
    }
    TBinary row;
    uint32_t pending = 0;
    int pendingBits = 0;
    for (int x = 0; x < s.Width; ++x) {
      const uint32_t v = s.Pixel(x, y);
      const auto c = static_cast<TColor>(v);
      switch (s.Bits) {
        case 16:
          // Green has six bits here and five in the plain format, which moves red up by one place:
          // pure red is 0xF800 here and 0x7C00 below. The shifts must agree with the masks that
          // WriteBmp puts after the header.
          if (s.Bitfields565)
            Put16(row,
                  ((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3));
          else
            Put16(row,
                  ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3));
          break;
        case 24:
        case 32:
          row.push_back(GetBValue(c));
          row.push_back(GetGValue(c));
          row.push_back(GetRValue(c));
          if (s.Bits == 32) row.push_back(0);
          break;
        default:
          // The leftmost pixel ends up in the highest bits: 4-bit indices 3 and 10 make 0x3A. As
          // 1, 4 and 8 all divide 8, the count meets 8 exactly and no pixel is split between
          // bytes.
          pending = (pending << s.Bits) | v;
          pendingBits += s.Bits;
          if (pendingBits == 8) {
            row.push_back(static_cast<uint8_t>(pending));
            pending = 0;
            pendingBits = 0;
          }
      }
    }
    // A part-filled last byte is moved up to the high bits, where readers look first: five 1-bit
    // pixels 0 1 0 1 0 become 01010000.
    if (pendingBits) row.push_back(static_cast<uint8_t>(pending << (8 - pendingBits)));
    while (row.size() % 4)
      row.push_back(0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

TBinary WriteBmp(const TBmp& s) {
  const TBinary pixels = PixelRows(s);
  const size_t entry = s.Core ? 3 : 4, masks = s.Bitfields565 ? 12 : 0;
  // The pixels follow the file header, info header, masks and palette without a gap. Twelve
  // colours give 14 + 40 + 48 = 102 with the long header and 14 + 12 + 36 = 62 with the short one.
  const auto offset =
      static_cast<uint32_t>(14 + (s.Core ? 12 : 40) + masks + entry * s.Palette.size());
  TBinary b{'B', 'M'};
  Put32(b, offset + static_cast<uint32_t>(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  if (s.Core) {
    Put32(b, 12);
    Put16(b, static_cast<uint32_t>(s.Width));
    Put16(b, static_cast<uint32_t>(s.Height));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(s.Bits));
  } else {
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(s.Width));
    // A negative height marks the rows as top-down; the cast keeps its bit pattern. It must match
    // the row order that PixelRows has used.
    Put32(b, static_cast<uint32_t>(s.TopDown ? -s.Height : s.Height));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(s.Bits));
    // The compression field: 0 is uncompressed, 1 RLE8, 2 RLE4 and 3 bit fields.
    Put32(b, s.Rle ? (s.Bits == 4 ? 2 : 1) : s.Bitfields565 ? 3 : 0);
    Put32(b, static_cast<uint32_t>(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<uint32_t>(s.Palette.size()));
    Put32(b, 0);
  }
  if (s.Bitfields565) {
    Put32(b, 0xF800);
    Put32(b, 0x07E0);
    Put32(b, 0x001F);
  }
  for (TColor c : s.Palette) {
    b.push_back(GetBValue(c));
    b.push_back(GetGValue(c));
    b.push_back(GetRValue(c));
    if (!s.Core) b.push_back(0);
  }
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Gives n distinct colours for n up to 16, such as (16, 239, 10) for entry 1. At 16 the red and
// green values would start to wrap around.
std::vector<TColor> Ramp(int n) {
  std::vector<TColor> p;
  for (int i = 0; i < n; ++i)
    p.push_back(RGB(static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16),
                    static_cast<uint8_t>(i * 7 + 3)));
  return p;
}

// Red tells the column and green the row, so a swapped channel, row or column shows up. The values
// wrap from x = 7 and y = 8 on, which the casts allow.
uint32_t Rich(int x, int y) {
  return static_cast<uint32_t>(
      RGB(static_cast<uint8_t>(10 + x * 40), static_cast<uint8_t>(20 + y * 30), 0x99));
}
// Exact in five bits per channel.
uint32_t Pure(int x, int y) {
  // Every channel is 0 or 255, so cutting it to five bits loses nothing. Each row starts two
  // colours further on, which makes rows in the wrong order visible.
  static constexpr TColor colors[] = {clRed, clLime, clBlue, clWhite, clBlack, clFuchsia};
  return static_cast<uint32_t>(colors[(x + 2 * y) % 6]);
}

// Exact in 5-6-5 as SDL widens it (its six bits of green come back one short of 255).
uint32_t Pure565(int x, int y) {
  // Lime and white are left out because both have full green.
  static constexpr TColor colors[] = {clRed, clBlue, clBlack, clFuchsia};
  return static_cast<uint32_t>(colors[(x + y) % 4]);
}

// Palette index (x + stride * y) mod n.
std::function<uint32_t(int, int)> Indexed(uint32_t n, int stride) {
  // Captures by value, since the returned function is called after this one has ended. Indexed(16,
  // 5) on a picture five pixels wide simply counts on from row to row: (4, 2) gives 14.
  return [=](int x, int y) { return static_cast<uint32_t>(x + stride * y) % n; };
}
// Runs of 4 and 3 pixels per row, for run-length coding.
uint32_t Runs(int x, int y) {
  // Stays within a palette of three entries as long as y is below 3. Row 2 is 2 2 2 2 0 0 0, so
  // the second run differs from the first in each row.
  return static_cast<uint32_t>(x < 4 ? y : (y + 1) % 3);
}

TBmp Good24() {
  // The sound file that the damaged ones start from: 54 bytes of headers and three rows of 12
  // bytes, which need no padding, 90 bytes in all.
  return {4, 3, 24, false, false, {}, Rich};
}

void ExpectPixels(TBitmap& b, const TBmp& s) {
  // A mismatch ends this helper at its first pixel, while the caller goes on to its next case.
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x)
      ASSERT_EQ(b.Canvas()->Pixels(x, y), s.ColorAt(x, y)) << "at " << x << "," << y;
}

}  // namespace

class PlatformBitmapLoad : public HeadlessTest {};

TEST_F(PlatformBitmapLoad, GoodVariantsLoadWithTheirSizeAndPixels) {
  // The odd widths are there for the row endings: five 24-bit pixels are 15 bytes and need one of
  // padding, and nine 1-bit pixels spill into a second byte.
  const std::pair<const char*, TBmp> cases[] = {
      {"1 bit", {5, 3, 1, false, false, {clBlack, clYellow}, Indexed(2, 1)}},
      {"4 bits", {5, 3, 4, false, false, Ramp(16), Indexed(16, 5)}},
      {"8 bits, 12 colours used", {5, 3, 8, false, false, Ramp(12), Indexed(12, 4)}},
      {"16 bits", {5, 3, 16, false, false, {}, Pure}},
      {"24 bits", {5, 3, 24, false, false, {}, Rich}},
      {"32 bits", {3, 4, 32, false, false, {}, Rich}},
      {"24 bits top-down", {5, 3, 24, true, false, {}, Rich}},
      {"8 bits top-down", {3, 2, 8, true, false, Ramp(4), Indexed(4, 1)}},
      {"RLE8", {7, 3, 8, false, true, Ramp(3), Runs}},
      {"RLE4", {7, 3, 4, false, true, Ramp(3), Runs}},
      {"16 bits, 5-6-5 bit fields", {5, 3, 16, false, false, {}, Pure565, false, true}},
      {"24 bits, 12-byte header", {5, 3, 24, false, false, {}, Rich, true}},
      {"8 bits, 12-byte header", {5, 3, 8, false, false, Ramp(12), Indexed(12, 4), true}},
      {"1 bit top-down", {9, 2, 1, true, false, {clBlack, clYellow}, Indexed(2, 3)}},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    TBitmap b;
    b.LoadFromBytes(WriteBmp(file));
    ASSERT_EQ(b.Width(), file.Width);
    ASSERT_EQ(b.Height(), file.Height);
    EXPECT_FALSE(b.Empty());
    EXPECT_EQ(b.Monochrome(), file.Bits == 1);
    ExpectPixels(b, file);
  }
}

// 24-bit files are the common kind, and the platform turns their pixels into its format itself:
// every pixel word, alpha included, is the one SDL's own conversion gives, at every row padding,
// bottom-up and top-down, with either header.
TEST_F(PlatformBitmapLoad, TwentyFourBitPixelsAreWhatSdlsConversionGives) {
  const auto varied = [](int x, int y) {
    return static_cast<uint32_t>(RGB(static_cast<uint8_t>(x * 37 + y * 11),
                                     static_cast<uint8_t>(255 - x * 13 + y * 5),
                                     static_cast<uint8_t>(x * y * 7 + 1)));
  };
  // Rows of 3, 6, 9 and 12 bytes need 1, 2, 3 and 0 bytes of padding, so widths 1 to 4 already
  // meet each case and the rest repeat them on longer rows.
  for (int width = 1; width <= 9; ++width)
    for (const bool topDown : {false, true})
      for (const bool core : {false, true}) {
        if (core && topDown) continue;
        SCOPED_TRACE(testing::Message()
                     << width << (topDown ? " top-down" : "") << (core ? " 12-byte header" : ""));
        const TBmp file{width, 5, 24, topDown, false, {}, varied, core};
        const TBinary bytes = WriteBmp(file);
        // SDL reads straight from bytes, which must outlive the call; the final 1 makes it close
        // the stream itself.
        SDL_Surface* sdl = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        ASSERT_NE(sdl, nullptr);
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(sdl, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(sdl);
        ASSERT_NE(expected, nullptr);
        TBitmap b;
        b.LoadFromBytes(bytes);
        // Borrowed from the bitmap, so it is not freed here, unlike the surface that the
        // conversion made.
        const auto* got = b.Surface().Native<SDL_Surface>();
        ASSERT_NE(got, nullptr);
        for (int y = 0; y < file.Height; ++y)
          for (int x = 0; x < width; ++x) {
            const auto at = [x, y](const SDL_Surface* s) {
              // Rows are stepped in bytes by each surface's own pitch and then indexed as 32-bit
              // words, because the two surfaces need not have the same pitch.
              return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                       y * s->pitch)[x];
            };
            ASSERT_EQ(at(got), at(expected)) << "at " << x << "," << y;
          }
        SDL_FreeSurface(expected);
        EXPECT_EQ(b.AlphaFormat(), afIgnored);
      }
}

namespace {

struct TBadCase {
  const char* Name;
  std::function<TBinary()> Make;
};

// Files the loader refuses with its error, each named by what is wrong with it.
std::vector<TBadCase> BadCases() {
  // Damages one aspect of an otherwise good file, so that a refusal can be put down to it. The
  // change is captured by value because the returned function outlives this one.
  const auto patched = [](std::function<void(TBinary&)> change) {
    return [change] {
      TBinary b = WriteBmp(Good24());
      change(b);
      return b;
    };
  };
  // Sizes are counted from the start of the file: 14 + 40 + 20 keeps both headers and five of the
  // twelve palette entries. The size must be below the full length, as resize would otherwise
  // append zeros.
  const auto cut = [](TBmp s, size_t size) {
    return [s, size] {
      TBinary b = WriteBmp(s);
      b.resize(size);
      return b;
    };
  };
  // Each row is two runs and a marker, 6 bytes, so the code is 18 bytes long. The cuts below leave
  // 9 of them, or all but the closing marker.
  const TBmp rle{7, 3, 8, false, true, Ramp(3), Runs};
  // Some values sit where 32-bit arithmetic breaks: an offset of 0xFFFFFFF0 plus the 36 pixel
  // bytes wraps to 20, which looks like a place inside the file, and -2^31 has no positive
  // counterpart in a signed 32-bit number.
  return {
      {"truncated header",
       [] {
         TBinary b = WriteBmp(Good24());
         b.resize(30);
         return b;
       }},
      {"truncated pixel data",
       [] {
         TBinary b = WriteBmp(Good24());
         b.resize(b.size() - 5);
         return b;
       }},
      {"not a bitmap",
       [] {
         return TBinary{'h', 'e', 'l', 'l', 'o'};
       }},
      {"wrong signature", patched([](TBinary& b) { b[0] = 'X'; })},
      {"unknown info header size", patched([](TBinary& b) { Set32(b, 14, 20); })},
      {"width 0", patched([](TBinary& b) { Set32(b, kWidth, 0); })},
      {"height 0", patched([](TBinary& b) { Set32(b, kHeight, 0); })},
      {"negative width", patched([](TBinary& b) { Set32(b, kWidth, static_cast<uint32_t>(-4)); })},
      {"pixel count past 32 bits", patched([](TBinary& b) {
         // 70000 * 70000 is 4,900,000,000; kept in 32 bits it would wrap to 605,032,704.
         Set32(b, kWidth, 70000);
         Set32(b, kHeight, 70000);
       })},
      {"pixel count exactly 2^32", patched([](TBinary& b) {
         // This product wraps to 0 in 32 bits, so a size check done at that width would see an
         // empty picture.
         Set32(b, kWidth, 65536);
         Set32(b, kHeight, 65536);
       })},
      {"huge dimensions in a tiny file", patched([](TBinary& b) {
         // No overflow this time: 400,000,000 pixels fit in 32 bits, and the claim has to be
         // measured against the 90 bytes of the file.
         Set32(b, kWidth, 20000);
         Set32(b, kHeight, 20000);
       })},
      {"large dimensions in a tiny file", patched([](TBinary& b) {
         Set32(b, kWidth, 8000);
         Set32(b, kHeight, 8000);
       })},
      {"RLE8 claiming far more pixels than its runs can paint",
       [] {
         // Each row is one run and a marker, 8 bytes of code in all, while the patched header
         // claims 16,000,000 pixels.
         TBmp s{3, 2, 8, false, true, Ramp(2), [](int, int) { return 1u; }};
         TBinary b = WriteBmp(s);
         Set32(b, kWidth, 4000);
         Set32(b, kHeight, 4000);
         return b;
       }},
      {"unsupported bit depth", patched([](TBinary& b) { b[kBits] = 7; })},
      {"pixel offset past the end",
       patched([](TBinary& b) { Set32(b, kPixelOffset, static_cast<uint32_t>(b.size() + 100)); })},
      {"pixel offset at the end",
       patched([](TBinary& b) { Set32(b, kPixelOffset, static_cast<uint32_t>(b.size())); })},
      {"pixel offset near 4 GiB", patched([](TBinary& b) { Set32(b, kPixelOffset, 0xFFFFFFF0u); })},
      {"file header only", cut(Good24(), 14)},
      {"info header cut short", cut(Good24(), 14 + 20)},
      {"palette cut short", cut({5, 3, 8, false, false, Ramp(12), Indexed(12, 4)}, 14 + 40 + 20)},
      {"RLE8 runs cut short", cut(rle, 14 + 40 + 12 + 9)},
      {"RLE8 without its end", cut(rle, WriteBmp(rle).size() - 2)},
      {"height of -2^31", patched([](TBinary& b) { Set32(b, kHeight, 0x80000000u); })},
      {"12-byte header with width 0",
       [] {
         TBmp s{5, 3, 24, false, false, {}, Rich, true};
         TBinary b = WriteBmp(s);
         // In the short header the width is a 16-bit field at offset 18, so two bytes are cleared
         // and the height after them stays.
         b[18] = b[19] = 0;
         return b;
       }},
      // SDL would read these as uncompressed pixels and show garbage.
      {"JPEG compression", patched([](TBinary& b) { Set32(b, kCompression, 4); })},
      {"PNG compression", patched([](TBinary& b) { Set32(b, kCompression, 5); })},
      {"RLE8 on 24 bits", patched([](TBinary& b) { Set32(b, kCompression, 1); })},
      {"RLE4 on 8 bits",
       [rle] {
         TBinary b = WriteBmp(rle);
         Set32(b, kCompression, 2);
         return b;
       }},
      // Run-length coded bitmaps are bottom-up only; SDL would show this one upside down.
      {"RLE8 top-down",
       [rle] {
         TBmp s = rle;
         s.TopDown = true;
         return WriteBmp(s);
       }},
  };
}

// What a file of this size can describe: 8 pixels a byte at 1 bit, 128 a byte of run-length
// code (two bytes paint at most 255), 4 bytes each once decoded, and a little for SDL itself.
size_t JustifiedBytes(size_t fileSize, bool rle) {
  // The 640 x 100 file at 1 bit comes close to the limit: its 8062 bytes allow 4 * 8 * 8062 +
  // 16384 = 274,368, and its pixels take 256,000.
  return 4 * (rle ? 128 : 8) * fileSize + 16384;
}

}  // namespace

TEST_F(PlatformBitmapLoad, NothingIsAllocatedBeyondWhatTheFileJustifies) {
  for (const auto& c : BadCases()) {
    SCOPED_TRACE(c.Name);
    const TBinary bytes = c.Make();
    // Starts after the file has been built, so that what it sees is the load.
    TSdlAllocationWatch watch;
    TBitmap b;
    EXPECT_THROW(b.LoadFromBytes(bytes), EInvalidGraphic);
    // The roomier run-length allowance serves for every bad file: 90 bytes permit 62,464, far
    // below what the inflated dimensions would ask for.
    EXPECT_LE(watch.Largest(), JustifiedBytes(bytes.size(), true));
  }
  // Good files: the watch sees the pixels, and they stay within what the file holds.
  const std::pair<const char*, TBmp> good[] = {
      {"24 bits", {300, 200, 24, false, false, {}, Rich}},
      {"1 bit", {640, 100, 1, false, false, {clBlack, clWhite}, Indexed(2, 1)}},
      {"long runs", {1000, 100, 8, false, true, Ramp(2), [](int, int) { return 1u; }}},
  };
  for (const auto& [name, file] : good) {
    SCOPED_TRACE(name);
    const TBinary bytes = WriteBmp(file);
    TSdlAllocationWatch watch;
    TBitmap b;
    b.LoadFromBytes(bytes);
    // Without this lower bound a watch that saw nothing would pass the upper one. For 300 x 200 it
    // is 240,000 bytes.
    EXPECT_GE(watch.Largest(), size_t{4} * file.Width * file.Height);
    EXPECT_LE(watch.Largest(), JustifiedBytes(bytes.size(), file.Rle));
  }
}

TEST_F(PlatformBitmapLoad, BadFilesAreRefusedAndThePreviousGraphicStays) {
  const std::vector<TBadCase> cases = BadCases();
  const std::string path = TempPath("bad.bmp");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBinary bytes = c.Make();
    auto picture = MakeStripPicture(2, 2, {clRed});
    TGraphic* before = picture->Graphic();
    int changes = 0;
    picture->OnChange = [&](TObject*) { ++changes; };
    WriteFile(path, bytes);
    try {
      // Written as a try block because the message is checked along with the type; the line after
      // this one is reached if nothing was thrown.
      picture->LoadFromFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    // The same object, not an equal copy: pointers taken before a failed load must stay good.
    EXPECT_EQ(picture->Graphic(), before);
    EXPECT_EQ(picture->Width(), 2);
    EXPECT_EQ(picture->Bitmap()->Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(changes, 0);

    // The bitmap itself keeps its content too.
    TBitmap* b = picture->Bitmap();
    // Takes the other way in, straight into the bitmap without the picture around it, and the
    // change count still has to be 0 afterwards.
    EXPECT_THROW(b->LoadFromBytes(bytes), EInvalidGraphic);
    EXPECT_EQ(b->Width(), 2);
    EXPECT_EQ(b->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(changes, 0);
  }
}

// ---- Transparent colour ----

struct TTransparentCase {
  const char* Name;
  std::function<void(TBitmap&)> Setup;
  TColor Expected;
  TTransparentMode Mode;
};

class PlatformBitmapTransparentColor : public HeadlessTest {};

TEST_F(PlatformBitmapTransparentColor, ReadsFixedOrAutomaticWithTheFlag) {
  // 3x2, bottom-left pure blue, everything else red.
  const auto strip = [](TBitmap& b) { b.Assign(MakeStrip(3, 2, {clRed}, {clBlue}).get()); };
  // The bottom-left pixel is black and the others white, so the automatic rule would give black if
  // it were applied to a monochrome file.
  const TBmp mono{5, 2, 1, false, false, {clBlack, clWhite}, [](int x, int y) {
                    return static_cast<uint32_t>(x == 0 && y == 1 ? 0 : 1);
                  }};
  // Expected carries 0x02000000 on top of the colour, except for clNone, which comes back as it
  // is. The setups capture strip and mono by reference and so must run within this test.
  const TTransparentCase cases[] = {
      {"new bitmap with pixels", [](TBitmap& b) { b.SetSize(2, 2); }, clWhite | 0x02000000, tmAuto},
      {"automatic: bottom-left pixel", strip, 0x02FF0000, tmAuto},
      {"fixed",
       [&](TBitmap& b) {
         strip(b);
         b.SetTransparentColor(clLime);
       },
       0x0200FF00, tmFixed},
      {"system colour resolved",
       [&](TBitmap& b) {
         strip(b);
         b.SetTransparentColor(clBtnFace);
       },
       ColorToRGB(clBtnFace) | 0x02000000, tmFixed},
      {"clDefault makes it automatic again",
       [&](TBitmap& b) {
         strip(b);
         b.SetTransparentColor(clLime);
         b.SetTransparentColor(clDefault);
       },
       0x02FF0000, tmAuto},
      {"clNone fixed",
       [&](TBitmap& b) {
         strip(b);
         b.SetTransparentColor(clNone);
       },
       clNone, tmFixed},
      {"automatic follows the pixel",
       [&](TBitmap& b) {
         strip(b);
         // (0, 1) is the bottom-left pixel of the 3 x 2 bitmap; the automatic colour has to be
         // read from the present pixels and not remembered from before.
         b.Canvas()->SetPixel(0, 1, clYellow);
       },
       clYellow | 0x02000000, tmAuto},
      {"monochrome file: white, whatever the corner",
       [&](TBitmap& b) { b.LoadFromBytes(WriteBmp(mono)); }, clWhite | 0x02000000, tmAuto},
      {"a loaded file starts automatic",
       [&](TBitmap& b) {
         b.SetSize(2, 2);
         // Fixes a colour first, so that the load has a setting to reset. The expected corner is
         // Rich(0, 2), red 10, green 80 and blue 0x99, which with the flag is 0x0299500A.
         b.SetTransparentColor(clLime);
         b.LoadFromBytes(WriteBmp(Good24()));
       },
       static_cast<TColor>(Rich(0, 2)) | 0x02000000, tmAuto},
      {"assigned with its setting",
       [&](TBitmap& b) {
         auto other = MakeStrip(2, 2, {clRed});
         other->SetTransparentColor(clAqua);
         b.Assign(other.get());
       },
       clAqua | 0x02000000, tmFixed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap b;
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    c.Setup(b);
    EXPECT_EQ(b.TransparentColor(), c.Expected);
    EXPECT_EQ(b.TransparentMode(), c.Mode);
  }
  // The value the controls' documentation gives for pure blue.
  EXPECT_EQ(0x02FF0000, 50266112);
}

TEST_F(PlatformBitmapTransparentColor, OnlyANewValueIsAChange) {
  auto b = MakeStrip(2, 2, {clRed});
  int changes = 0;
  b->OnChange = [&](TObject*) { ++changes; };
  b->SetTransparentColor(clDefault);  // already automatic
  EXPECT_EQ(changes, 0);
  // Red is also what the automatic rule gives for this bitmap, yet it counts as a change because
  // the mode goes from automatic to fixed.
  b->SetTransparentColor(clRed);
  EXPECT_EQ(changes, 1);
  b->SetTransparentColor(clRed);
  EXPECT_EQ(changes, 1);
  b->SetTransparentColor(clDefault);
  EXPECT_EQ(changes, 2);
}

class PlatformBitmapSize : public HeadlessTest {};

TEST_F(PlatformBitmapSize, NoBitmapIsMadeBeyondTheBoundsOfALoadedOne) {
  auto b = MakeStrip(2, 2, {clRed});
  TSdlAllocationWatch watch;
  // Each side is within the limit, but the pixels together would take 1,600,000,000 bytes at four
  // each. The next two calls break the limit on one side instead.
  EXPECT_THROW(b->SetSize(20000, 20000), EOutOfResources);
  EXPECT_THROW(b->SetSize(40000, 1), EOutOfResources);
  EXPECT_THROW(b->SetHeight(40000), EOutOfResources);
  // The refusal has to come before the pixels are requested, not from an allocation that fails.
  EXPECT_LT(watch.Largest(), size_t{1} << 20);
  EXPECT_EQ(b->Width(), 2);
  EXPECT_EQ(b->Canvas()->Pixels(1, 1), clRed);
  // The widest that may be made.
  b->SetSize(32768, 2);
  EXPECT_EQ(b->Canvas()->Pixels(1, 1), clRed);
}

TEST_F(PlatformBitmapSize, ResizeKeepsWhatFitsAndFillsTheRestWhite) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  b.SetSize(2, 2);
  EXPECT_FALSE(b.Empty());
  b.Canvas()->SetPixel(1, 1, clRed);
  b.SetWidth(3);
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(2, 1), clWhite);
  b.SetHeight(1);
  EXPECT_EQ(b.Height(), 1);
  // Row 1 went with the height, so reading it gives the invalid colour and not the old red.
  EXPECT_EQ(b.Canvas()->Pixels(1, 1), CLR_INVALID);
  // A side of 0 leaves no pixels, but the other side is kept for later.
  b.SetHeight(0);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 3);
  // Setting the height alone is enough to get pixels again, because the width of 3 was remembered.
  b.SetHeight(2);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_FALSE(b.Empty());
}

// Drawing on a bitmap's canvas is a change of the bitmap, also while the canvas has a handler of
// its own, which runs as well: the bitmap's change is raised and what it kept scaled for a dense
// surface goes, so the next scaled draw shows the new pixels.
TEST_F(PlatformBitmapSize, DrawingOnItsCanvasIsAChangeOfTheBitmap) {
  auto b = MakeStrip(2, 2, {clRed});
  TSurface dense = TSurface::Create(4, 4, clWhite);
  dense.SetScale(TDeviceScale(2));
  TCanvas target;
  target.Bind(&dense, {0, 0}, Rect(0, 0, 2, 2));
  b->DrawPart(target, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), clNone);
  ASSERT_EQ(dense.Pixel(1, 1), clRed);
  int bitmapChanges = 0, canvasChanges = 0;
  b->OnChange = [&](TObject*) { ++bitmapChanges; };
  b->Canvas()->OnChange = [&](TObject*) { ++canvasChanges; };
  b->Canvas()->SetPixel(0, 0, clBlue);
  EXPECT_EQ(bitmapChanges, 1);
  EXPECT_EQ(canvasChanges, 1);
  b->DrawPart(target, Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), clNone);
  EXPECT_EQ(dense.Pixel(1, 1), clBlue) << "the red kept scaled was drawn";
}

// A copy of a part of a strip into bitmaps as they come: empty, of the part's size already (its
// pixels overwritten in place), of another size, or the source itself; each ends the part's size
// with its pixels, raises one change and keeps its transparent settings.
TEST_F(PlatformBitmapSize, CopyFromTakesThePartIntoABitmapOfAnySize) {
  // Three parts of 3 x 2, nine columns in all, each with its own colour in the bottom-left pixel;
  // the part taken is the middle one, lime with an olive corner.
  const auto strip = MakeStrip(3, 2, {clRed, clLime, clBlue}, {clNavy, clOlive, clTeal});
  const TRect part = Rect(3, 0, 6, 2);
  const struct {
    const char* name;
    int width, height;
  } cases[] = {{"empty", 0, 0}, {"the part's size", 3, 2}, {"another size", 5, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap b;
    b.SetSize(c.width, c.height);
    b.SetTransparentColor(clFuchsia);
    int changes = 0;
    // Hooked up after the size and the colour are set, so that their changes are not counted with
    // the copy's.
    b.OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(b.CopyFrom(*strip, part));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Canvas()->Pixels(2, 0), clLime);
    EXPECT_EQ(b.Canvas()->Pixels(0, 1), clOlive);
    EXPECT_EQ(b.Canvas()->Pixels(3, 0), CLR_INVALID);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    // A part outside the source copies nothing.
    EXPECT_FALSE(b.CopyFrom(*strip, Rect(7, 0, 10, 2)));
    // The refused rectangle overhangs the nine columns by just one; no partial copy is made and
    // the earlier pixels stay.
    EXPECT_EQ(b.Canvas()->Pixels(2, 0), clLime);
  }
  // Source and target are the same object here, so the pixels must survive being read and replaced
  // in one call. Column 4 belongs to the middle part and (6, 1) is the last part's corner.
  TBitmap& self = *strip;
  ASSERT_TRUE(self.CopyFrom(self, Rect(0, 0, 9, 2)));
  EXPECT_EQ(self.Canvas()->Pixels(4, 0), clLime);
  EXPECT_EQ(self.Canvas()->Pixels(6, 1), clTeal);
}
