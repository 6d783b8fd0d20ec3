// The platform's pixel surface: made, read and written only inside itself, copied on request,
// moved otherwise; SDL's structure over it made only when asked for; and a canvas held over a
// form's surface while the form shrinks.

#include <SDL_surface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>

#include <BitmapControls/Controls.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/Surface.h>
#include "SdlAllocationWatch.h"
#include "TestSupport.h"

using namespace bc;

TEST(PlatformSurface, MadeFilledAndEmptyWhenASideIsNotPositive) {
  const TSurface s = TSurface::Create(3, 2, clRed);
  ASSERT_FALSE(s.Empty());
  EXPECT_EQ(s.Width(), 3);
  EXPECT_EQ(s.Height(), 2);
  EXPECT_EQ(s.Pixel(0, 0), clRed);
  EXPECT_EQ(s.Pixel(2, 1), clRed);
  // A system colour is resolved.
  EXPECT_EQ(TSurface::Create(1, 1, clBtnFace).Pixel(0, 0), ColorToRGB(clBtnFace));

  for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -3}}) {
    const TSurface none = TSurface::Create(w, h);
    EXPECT_TRUE(none.Empty()) << w << " x " << h;
    EXPECT_EQ(none.Width(), 0);
    EXPECT_EQ(none.Height(), 0);
    EXPECT_EQ(none.Pixel(0, 0), CLR_INVALID);
    EXPECT_TRUE(none.Duplicate().Empty());
  }
}

TEST(PlatformSurface, ReadsAndWritesOnlyInside) {
  TSurface s = TSurface::Create(4, 3, clWhite);
  s.SetPixel(3, 2, clBlue);
  EXPECT_EQ(s.Pixel(3, 2), clBlue);
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
    s.SetPixel(x, y, clBlue);
    EXPECT_EQ(s.Pixel(x, y), CLR_INVALID) << x << ", " << y;
  }
  // A fill reaching past every edge covers the surface and nothing else.
  s.Fill(Rect(-5, -5, 50, 50), clLime);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(s.Pixel(x, y), clLime) << x << ", " << y;
  s.Fill(Rect(1, 1, 3, 2), clRed);
  EXPECT_EQ(s.Pixel(1, 1), clRed);
  EXPECT_EQ(s.Pixel(2, 1), clRed);
  EXPECT_EQ(s.Pixel(3, 1), clLime);
  EXPECT_EQ(s.Pixel(1, 2), clLime);
}

TEST(PlatformSurface, DuplicateIsAnIndependentCopyAndMovesHandOver) {
  TSurface a = TSurface::Create(2, 2, clRed);
  TSurface copy = a.Duplicate();
  copy.SetPixel(0, 0, clBlue);
  EXPECT_EQ(a.Pixel(0, 0), clRed);
  EXPECT_EQ(copy.Pixel(0, 0), clBlue);
  EXPECT_EQ(copy.Pixel(1, 1), clRed);

  TSurface b(std::move(a));
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(b.Pixel(1, 1), clRed);
  // Assigning frees what was held and takes the other's pixels; the sanitizer build sees a
  // double free or a leak here.
  b = std::move(copy);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(b.Pixel(0, 0), clBlue);
  b = TSurface{};
  EXPECT_TRUE(b.Empty());
}

namespace {

// b r w
// b w r   (the pattern our code writes)
void Write(TSurface& s) {
  s.Fill(s.BoundsRect(), clWhite);
  s.Fill(Rect(0, 0, 1, 2), clBlue);
  s.SetPixel(1, 0, clRed);
  s.SetPixel(2, 1, clRed);
}

TColor NativePixel(const SDL_Surface* n, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(n->pixels) + ptrdiff_t{y} * n->pitch;
  return TSurface::UnmapPixel(reinterpret_cast<const uint32_t*>(row)[x]);
}

}  // namespace

// SDL's structure is made over the pixels when first asked for, however the surface was made:
// it shows what our code wrote before, and both sides see what the other writes after.
TEST(PlatformSurface, NativeMadeWhenAskedShowsAndSharesThePixels) {
  const auto written = [] {
    TSurface s = TSurface::Create(3, 2);
    Write(s);
    return s;
  };
  const struct {
    const char* Name;
    std::function<TSurface()> Make;
  } cases[] = {
      {"created", written},
      {"copied from one without a native", [&] { return written().Copy(Rect(0, 0, 3, 2)); }},
      {"duplicated from one without a native", [&] { return written().Duplicate(); }},
      {"duplicated from an adopted one",
       [] {
         TSurface a =
             TSurface::Adopt(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888));
         Write(a);
         return a.Duplicate();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSurface s = c.Make();
    SDL_Surface* n = s.Native<SDL_Surface>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(s.Native<SDL_Surface>(), n);
    ASSERT_EQ(n->w, 3);
    ASSERT_EQ(n->h, 2);
    const TColor expected[2][3] = {{clBlue, clRed, clWhite}, {clBlue, clWhite, clRed}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(NativePixel(n, x, y), expected[y][x]) << x << ", " << y;

    SDL_Rect r{1, 0, 2, 1};
    SDL_FillRect(n, &r, TSurface::MapColor(clLime));
    EXPECT_EQ(s.Pixel(2, 0), clLime);
    EXPECT_EQ(s.Duplicate().Pixel(1, 0), clLime);
    s.SetPixel(0, 1, clYellow);
    EXPECT_EQ(NativePixel(n, 0, 1), clYellow);

    // The native goes with a move; assigning over it frees it before the pixels under it (the
    // sanitizer build sees a double free or a leak).
    TSurface moved(std::move(s));
    EXPECT_EQ(moved.Native<SDL_Surface>(), n);
    EXPECT_EQ(s.Native<SDL_Surface>(), nullptr);
    moved = c.Make();
    EXPECT_EQ(moved.Pixel(1, 0), clRed);
  }
}

// Memory too short for SDL's structure: no native, nothing drawn that needs one, the pixels as
// they were; it is made at a later ask.
TEST(PlatformSurface, NativeThatCannotBeMadeLeavesThePixelsAndIsMadeLater) {
  auto bitmap = MakeStrip(3, 2, {clRed});
  TSdlAllocationWatch watch;
  watch.SetRefusing(true);
  EXPECT_EQ(bitmap->Surface().Native<SDL_Surface>(), nullptr);
  bitmap->Canvas()->Brush.Style = bsClear;
  bitmap->Canvas()->TextOut(0, 0, "Hi");
  EXPECT_THROW(bitmap->SaveToBytes(), EOutOfResources);
  watch.SetRefusing(false);

  EXPECT_EQ(bitmap->Canvas()->Pixels(2, 1), clRed);
  const SDL_Surface* n = bitmap->Surface().Native<SDL_Surface>();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(NativePixel(n, 2, 1), clRed);
  EXPECT_FALSE(bitmap->SaveToBytes().empty());
}

// A copy into memory of another pitch (a window's) keeps every row where that pitch puts it and
// the padding between them untouched; memory too short, a pitch too narrow or misaligned storage
// give an empty surface and write nothing.
TEST(PlatformSurface, ACopyIntoLentMemoryTakesItsPitchOrNothing) {
  TSurface source = TSurface::Create(3, 2, clBlue);
  source.SetPixel(2, 1, clRed);
  constexpr int kPitch = 16;
  alignas(16) std::array<std::byte, kPitch * 2> memory;
  memory.fill(std::byte{0x5A});
  const TSurface placed = source.CopyInto(memory, kPitch);
  ASSERT_FALSE(placed.Empty());
  EXPECT_TRUE(placed.LiesIn(memory.data()));
  EXPECT_EQ(placed.Pitch(), kPitch);
  EXPECT_EQ(placed.Pixel(2, 1), clRed);
  EXPECT_EQ(placed.Pixel(0, 1), clBlue);
  EXPECT_EQ(memory[12], std::byte{0x5A}) << "the padding after the first row was written";

  struct TCase {
    const char* Name;
    std::span<std::byte> Storage;
    int Pitch;
  };
  alignas(16) std::array<std::byte, kPitch * 2 + 1> spare;
  spare.fill(std::byte{0x5A});
  for (const TCase& c :
       {TCase{"memory one byte short", std::span(spare).first(kPitch + 11), kPitch},
        TCase{"pitch narrower than a row", spare, 8}, TCase{"pitch not of whole pixels", spare, 14},
        TCase{"misaligned", std::span(spare).subspan(1), kPitch}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(source.CopyInto(c.Storage, c.Pitch).Empty());
  }
  EXPECT_TRUE(
      std::all_of(spare.begin(), spare.end(), [](std::byte b) { return b == std::byte{0x5A}; }));
  EXPECT_TRUE(TSurface{}.CopyInto(memory, kPitch).Empty());
}

namespace {

class PlatformSurfaceCanvas : public HeadlessTest {};

}  // namespace

// A control's canvas taken outside the paint cycle, kept while the form shrinks, then drawn on:
// the drawing lands on the form's new surface, within it. It used to write into the freed one.
TEST_F(PlatformSurfaceCanvas, CanvasKeptOverAShrinkingFormDrawsInsideTheNewSurface) {
  Form->SetClientSize(100, 100);
  auto* control = new TGraphicControl(Form);
  control->SetBounds(0, 0, 100, 100);
  control->SetParent(Form);
  Settle();
  TCanvas* canvas = control->Canvas();
  const auto picture = MakeStrip(100, 100, {clRed});

  Form->SetClientSize(20, 10);
  ASSERT_EQ(Form->Surface().Width(), 20);
  canvas->Draw(0, 0, picture.get());
  canvas->StretchDraw(Rect(0, 0, 90, 90), picture.get());
  canvas->Brush.Color = clBlue;
  canvas->FillRect(Rect(0, 0, 100, 100));
  EXPECT_EQ(FormPixel(19, 9), clBlue);
  EXPECT_EQ(FormPixel(20, 9), CLR_INVALID);
}
