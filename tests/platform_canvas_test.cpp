// The canvas on pixels: rectangle copies, drawing bitmaps plainly and transparently, reading
// pixels and outlined rectangles. Results are compared as small letter maps.

#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <BitmapControls/Controls.h>
#include <BitmapControls/Graphics.h>
#include "TestSupport.h"

using namespace bc;

using ::testing::ElementsAreArray;

namespace {

// Draws small pictures through canvases and compares the pixels that come out with expected ones.
// In most of the tests Quad or MakeStrip gives the source, Backdrop a target filled with one
// marker colour, and Map turns the result into rows of letters, so a pixel that was wrongly left
// alone or wrongly painted shows up as a wrong letter. The table-driven tests build a new target
// for each case, so no case sees what another one drew. Two tests go through a control on the form
// instead: it paints itself, Settle is called, and FormPixel reads the result. The blending test
// computes its expected channels itself.
constexpr TColor kBack = clFuchsia;  // '.' in the maps: what was there before

// The marker colour must differ from the other cases, or the switch would not compile. A colour
// not listed here, CLR_INVALID included, becomes '?', so a read outside the bitmap or an off shade
// cannot pass for the backdrop.
char Letter(TColor c) {
  switch (c) {
    case clRed:
      return 'r';
    case clLime:
      return 'g';
    case clBlue:
      return 'b';
    case clYellow:
      return 'y';
    case clBlack:
      return 'k';
    case clWhite:
      return 'w';
    case kBack:
      return '.';
    default:
      return '?';
  }
}

// Rows run from top to bottom and the position in a string is x. The caller must pass the real
// size: asking for more than the bitmap holds adds '?' at the ends.
std::vector<std::string> Map(TCanvas& c, int w, int h) {
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x)
      row += Letter(c.Pixels(x, y));
    rows.push_back(row);
  }
  return rows;
}

// r g
// b y   (bottom-left blue: the automatic transparent colour)
std::unique_ptr<TBitmap> Quad() {
  // The bitmap starts out all red, so (0, 0) needs no setting and just the other three pixels are
  // written.
  auto b = MakeStrip(2, 2, {clRed});
  b->Canvas()->SetPixel(1, 0, clLime);
  b->Canvas()->SetPixel(0, 1, clBlue);
  b->Canvas()->SetPixel(1, 1, clYellow);
  return b;
}

std::unique_ptr<TBitmap> Backdrop(int w, int h) {
  return MakeStrip(w, h, {kBack});
}

// Expected covers the whole 4x4 target, not just Dest, so painting outside the destination fails
// too.
struct TCopyCase {
  const char* Name;
  TRect Dest;
  TRect Source;
  std::vector<std::string> Expected;
};

// Draw is a callable so that plain and stretched drawing can share one table. An empty FixedColor
// means that no transparent colour is set at all, which is not the same as passing clNone.
struct TDrawCase {
  const char* Name;
  bool Transparent;
  std::optional<TColor> FixedColor;
  std::function<void(TCanvas&, TGraphic*)> Draw;
  std::vector<std::string> Expected;
};

}  // namespace

class PlatformCanvas : public HeadlessTest {};

// The scale comes from the two full rectangles, also where part of the source lies outside its
// bitmap. In "partly outside, scaled", two source columns fill four target columns: source column
// 1 gives x 0 and 1, while column 2 does not exist and leaves x 2 and 3 as they were. Shrinking
// the source first and then scaling would spread green over all four.
TEST_F(PlatformCanvas, CopyRectCopiesScalesAndReadsOnlyTheSource) {
  // "far outside" starts at INT_MIN / 2, so that the width of 4 still fits an int while the
  // distance to the bitmap is huge.
  const TCopyCase cases[] = {
      {"same size", Rect(1, 1, 3, 3), Rect(0, 0, 2, 2), {"....", ".rg.", ".by.", "...."}},
      {"scaled 2x2 to 4x4", Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), {"rrgg", "rrgg", "bbyy", "bbyy"}},
      {"scaled 2x2 to 4x2", Rect(0, 1, 4, 3), Rect(0, 0, 2, 2), {"....", "rrgg", "bbyy", "...."}},
      {"one pixel", Rect(3, 0, 4, 1), Rect(1, 1, 2, 2), {"...y", "....", "....", "...."}},
      {"partly outside, top-left",
       Rect(0, 0, 4, 4),
       Rect(-1, -1, 3, 3),
       {"....", ".rg.", ".by.", "...."}},
      {"partly outside, bottom-right",
       Rect(0, 0, 3, 3),
       Rect(1, 1, 4, 4),
       {"y...", "....", "....", "...."}},
      {"partly outside, scaled",
       Rect(0, 0, 4, 4),
       Rect(1, 0, 3, 2),
       {"gg..", "gg..", "yy..", "yy.."}},
      {"wholly outside", Rect(0, 0, 4, 4), Rect(2, 2, 6, 6), {"....", "....", "....", "...."}},
      {"wholly outside, before",
       Rect(0, 0, 2, 2),
       Rect(-3, -3, -1, -1),
       {"....", "....", "....", "...."}},
      {"far outside",
       Rect(0, 0, 4, 4),
       Rect(INT_MIN / 2, 0, INT_MIN / 2 + 4, 4),
       {"....", "....", "....", "...."}},
      {"destination partly off the canvas",
       Rect(-1, -1, 1, 1),
       Rect(0, 0, 2, 2),
       {"y...", "....", "....", "...."}},
      {"empty source", Rect(0, 0, 4, 4), Rect(1, 1, 1, 2), {"....", "....", "....", "...."}},
  };
  // One source serves all the cases, since copying from it must not change it.
  auto source = Quad();
  // Copying knows no transparency, even from a transparent bitmap's canvas.
  source->SetTransparent(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto dest = Backdrop(4, 4);
    dest->Canvas()->CopyRect(c.Dest, *source->Canvas(), c.Source);
    EXPECT_THAT(Map(*dest->Canvas(), 4, 4), ElementsAreArray(c.Expected));
  }
}

// With no fixed colour the bottom-left pixel, blue, is left out, and the backdrop shows there. A
// fixed colour replaces that choice: with clRed the blue pixel is drawn and the red one is not.
// With clNone all four pixels are drawn.
TEST_F(PlatformCanvas, DrawAndStretchDrawLeaveOutTheTransparentColourWhenSet) {
  // Both helpers capture by value, because the callable they return runs long after their own
  // parameters are gone.
  const auto at = [](int x, int y) { return [x, y](TCanvas& c, TGraphic* g) { c.Draw(x, y, g); }; };
  const auto into = [](int l, int t, int r, int b) {
    return [=](TCanvas& c, TGraphic* g) { c.StretchDraw(Rect(l, t, r, b), g); };
  };
  const TDrawCase cases[] = {
      {"draw", false, {}, at(1, 1), {"....", ".rg.", ".by.", "...."}},
      {"draw transparent", true, {}, at(1, 1), {"....", ".rg.", "..y.", "...."}},
      {"transparent, fixed colour", true, clRed, at(0, 0), {".g..", "by..", "....", "...."}},
      {"fixed colour, not transparent", false, clRed, at(0, 0), {"rg..", "by..", "....", "...."}},
      {"transparent, clNone fixed", true, clNone, at(0, 0), {"rg..", "by..", "....", "...."}},
      {"partly off the canvas", true, {}, at(-1, -1), {"y...", "....", "....", "...."}},
      {"stretch", false, {}, into(0, 0, 4, 4), {"rrgg", "rrgg", "bbyy", "bbyy"}},
      {"stretch transparent", true, {}, into(0, 0, 4, 4), {"rrgg", "rrgg", "..yy", "..yy"}},
      {"stretch wide, transparent", true, {}, into(0, 2, 4, 4), {"....", "....", "rrgg", "..yy"}},
      {"stretch partly off", false, {}, into(-2, -2, 2, 2), {"yy..", "yy..", "....", "...."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Unlike in the copying test, the source is built anew, as the transparency settings would
    // otherwise stay on for the next case.
    auto source = Quad();
    source->SetTransparent(c.Transparent);
    if (c.FixedColor) source->SetTransparentColor(*c.FixedColor);
    auto dest = Backdrop(4, 4);
    c.Draw(*dest->Canvas(), source.get());
    EXPECT_THAT(Map(*dest->Canvas(), 4, 4), ElementsAreArray(c.Expected));
    // Drawing left the source as it was.
    EXPECT_THAT(Map(*source->Canvas(), 2, 2), ElementsAreArray({"rg", "by"}));
  }
}

// The one copy within a surface that SDL does, over a native made for it: a row takes the row
// below as it was, without its transparent pixels.
TEST_F(PlatformCanvas, BitmapDrawnTransparentlyOntoItsOwnCanvas) {
  auto b = MakeStrip(2, 3, {clRed});
  TCanvas& c = *b->Canvas();
  c.SetPixel(1, 0, clLime);
  c.SetPixel(0, 1, clBlack);
  c.SetPixel(1, 1, clYellow);
  c.SetPixel(0, 2, clBlue);
  c.SetPixel(1, 2, clWhite);
  // The bottom-left pixel is blue, so blue is the transparent colour. The rows are "rg", "ky",
  // "bw" before the draw. Moved up by one, "ky" covers the top row; "bw" then covers the middle
  // one, where its blue pixel lets the old black through and gives "kw". Had the middle row been
  // read after it was overwritten, the top one would differ.
  b->SetTransparent(true);
  c.Draw(0, -1, b.get());
  EXPECT_THAT(Map(c, 2, 3), ElementsAreArray({"ky", "kw", "bw"}));
}

TEST_F(PlatformCanvas, PixelsOutsideTheBitmapEqualNoColour) {
  auto b = Quad();
  TCanvas& c = *b->Canvas();
  EXPECT_EQ(c.Pixels(0, 0), clRed);
  EXPECT_EQ(c.Pixels(1, 1), clYellow);
  // The first four points lie one step beyond each edge, as the size 2 is itself already outside.
  // The extreme values catch an index computed before the range is checked.
  const std::pair<int, int> outside[] = {{-1, 0}, {0, -1},      {2, 0},      {0, 2},
                                         {2, 2},  {INT_MIN, 0}, {0, INT_MAX}};
  for (const auto& [x, y] : outside)
    EXPECT_EQ(c.Pixels(x, y), CLR_INVALID) << x << "," << y;
  // No RGB colour has bits above the blue byte.
  EXPECT_NE(CLR_INVALID & ~0xFFFFFF, 0);
  // A bitmap that was never given a size has no pixel at all, so even (0, 0) is outside.
  TBitmap empty;
  EXPECT_EQ(empty.Canvas()->Pixels(0, 0), CLR_INVALID);
  // Writing outside changes nothing and reads nothing.
  c.SetPixel(5, 5, clBlack);
  // A write at (5, 5) that wrapped into another row or was clamped to the edge would show here.
  EXPECT_THAT(Map(c, 2, 2), ElementsAreArray({"rg", "by"}));
}

// The exact dash length is left open. The test asks for a dash, a gap and another dash along the
// top, and for both colours down the left and right sides.
TEST_F(PlatformCanvas, DashedRectangleWithClearBrushLeavesTheInside) {
  constexpr int w = 24, h = 12;
  auto b = Backdrop(w, h);
  TCanvas& c = *b->Canvas();
  c.Pen.Color = clBlack;
  c.Pen.Style = psDash;
  c.Brush.Style = bsClear;
  c.Rectangle(0, 0, w, h);

  EXPECT_EQ(c.Pixels(0, 0), clBlack);  // a dash starts at the corner
  // Stays -1 until the first backdrop pixel on the top edge is found, so the check that it is
  // above 0 also catches a solid line.
  int gap = -1;
  for (int x = 0; x < w && gap < 0; ++x)
    if (c.Pixels(x, 0) == kBack) gap = x;
  ASSERT_GT(gap, 0) << "the top edge is not dashed";
  // A gap that begins at the last column would leave no room for a second dash.
  ASSERT_LT(gap, w - 1);
  int dashAfterGap = -1;
  for (int x = gap; x < w && dashAfterGap < 0; ++x)
    if (c.Pixels(x, 0) == clBlack) dashAfterGap = x;
  EXPECT_GT(dashAfterGap, gap) << "one dash only";
  // The other edges are dashed too.
  for (const auto& edge : {std::pair{0, 1}, std::pair{w - 1, 1}}) {
    // Whatever is not black counts as backdrop here; the loop further down rules out other colours
    // on the outline.
    int black = 0, back = 0;
    for (int y = 0; y < h; ++y)
      (c.Pixels(edge.first, y) == clBlack ? black : back)++;
    EXPECT_GT(black, 0);
    EXPECT_GT(back, 0);
  }
  // Only black and the old pixels on the outline; the inside untouched.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The rectangle's right and bottom are exclusive, so for 24 by 12 the outline runs through
      // column 23 and row 11.
      const bool outline = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const TColor p = c.Pixels(x, y);
      if (outline)
        EXPECT_TRUE(p == clBlack || p == kBack) << x << "," << y;
      else
        ASSERT_EQ(p, kBack) << x << "," << y;
    }
}

TEST_F(PlatformCanvas, RectanglePenAndBrushStyles) {
  struct TCase {
    const char* Name;
    TPenStyle Pen;
    TBrushStyle Brush;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {
      {"solid pen, solid brush", psSolid, bsSolid, {"......", ".kkkk.", ".kwwk.", ".kkkk."}},
      {"solid pen, clear brush", psSolid, bsClear, {"......", ".kkkk.", ".k..k.", ".kkkk."}},
      {"clear pen, solid brush", psClear, bsSolid, {"......", ".wwww.", ".wwww.", ".wwww."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto b = Backdrop(6, 4);
    TCanvas& canvas = *b->Canvas();
    canvas.Pen.Style = c.Pen;
    canvas.Brush.Style = c.Brush;
    // The colour is set after the style, also for the clear brush: giving a brush a colour must
    // not make it solid again, or the middle of that case would turn white.
    canvas.Brush.Color = clWhite;
    // Right and bottom are exclusive: columns 1 to 4 and rows 1 to 3 are covered. With a clear pen
    // the brush fills the outline's pixels too. The pen's colour is not set, so the black outline
    // also checks its default.
    canvas.Rectangle(1, 1, 5, 4);
    EXPECT_THAT(Map(canvas, 6, 4), ElementsAreArray(c.Expected));
  }
}

namespace {

// Draws a bitmap stretched far beyond its own rectangle.
class TSpillingControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  void Paint() override { Canvas()->StretchDraw(Rect(-20, -20, 40, 40), Picture.get()); }
  std::unique_ptr<TBitmap> Picture = MakeStrip(2, 2, {clBlue});
};

}  // namespace

TEST_F(PlatformCanvas, ControlCanvasIsClippedToTheControl) {
  auto* c = new TSpillingControl(Form);
  // The control covers 10 to 13 both ways, so 9 and 14 are the first pixels outside it and must
  // keep the form's white, although its Paint reaches 20 pixels before its corner and up to 40
  // after it.
  c->SetBounds(10, 10, 4, 4);
  c->SetParent(Form);
  Settle();
  EXPECT_EQ(FormPixel(10, 10), clBlue);
  EXPECT_EQ(FormPixel(13, 13), clBlue);
  EXPECT_EQ(FormPixel(9, 10), clWhite);
  EXPECT_EQ(FormPixel(14, 13), clWhite);
  EXPECT_EQ(FormPixel(12, 14), clWhite);
  // The control's canvas reads its own pixels in its own coordinates.
  EXPECT_EQ(c->Canvas()->Pixels(0, 0), clBlue);
  // The form does have a pixel there, but the control is 4 wide, so for its own canvas x 4 is
  // already outside.
  EXPECT_EQ(c->Canvas()->Pixels(4, 0), CLR_INVALID);
}

namespace {

// Picture starts out null and Paint uses it unchecked, so it has to be assigned before the control
// is first painted.
class TStretchControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  void Paint() override { Canvas()->StretchDraw(ClientRect(), Picture.get()); }
  std::unique_ptr<TBitmap> Picture;
};

}  // namespace

// Scaling must follow the whole control, not the part being repainted. Each source pixel covers 20
// by 20, so the borders at x 20 and y 20 run through the repainted square; scaling to the square
// alone would still put them there but fetch wrong pixels elsewhere if its position were off.
TEST_F(PlatformCanvas, StretchDrawUnderAPartialRepaintMatchesAFullOne) {
  auto* c = new TStretchControl(Form);
  c->Picture = Quad();
  c->SetBounds(0, 0, 40, 40);
  c->SetParent(Form);
  Settle();
  // Only a square across the middle is painted again, with other colours.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      c->Picture->Canvas()->SetPixel(x, y, (x + y) % 2 ? clBlack : clWhite);
  // The picture's pixels were changed without telling the control, so outside this rectangle the
  // form must go on showing the old colours.
  Form->InvalidateRect(Rect(15, 15, 25, 25));
  Settle();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool repainted = x >= 15 && x < 25 && y >= 15 && y < 25;
      const int sx = x / 20, sy = y / 20;
      const TColor expected =
          repainted ? ((sx + sy) % 2 ? clBlack : clWhite) : Quad()->Canvas()->Pixels(sx, sy);
      ASSERT_EQ(FormPixel(x, y), expected) << x << "," << y;
    }
}

// Every alpha, over rows long and short, odd and even, and from inside a row: each channel is
// s * a + d * (255 - a) over 255, rounded, whatever the width of the run blended at once.
TEST_F(PlatformCanvas, BlendingLaysEachPixelOverByItsAlphaRounded) {
  // One more than the 256 alpha values: the row holds each of them, its length is odd, and the
  // last pixel starts over at alpha 0.
  constexpr int kWidth = 257;
  TPngImage source;
  source.SetSize(kWidth, 1);
  const auto sourceColor = [](int x) {
    return RGB(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(x * 13 + 5),
               static_cast<uint8_t>(255 - x));
  };
  const auto destColor = [](int x) {
    return RGB(static_cast<uint8_t>(x * 3), 200, static_cast<uint8_t>(x * 11 + 1));
  };
  for (int x = 0; x < kWidth; ++x) {
    source.Canvas()->SetPixel(x, 0, sourceColor(x));
    source.SetAlpha(x, 0, x % 256);
  }
  // Adding 127 before the division rounds to the nearest value. With s 1, d 0 and a 128 it gives
  // 255 / 255 = 1, where plain division gives 0; with a 127 it gives 254 / 255 = 0. An exact half
  // cannot occur, as 255 is odd.
  const auto mix = [](int s, int d, int a) { return (s * a + d * (255 - a) + 127) / 255; };
  struct Case {
    int from, width;
  };
  for (const Case c :
       {Case{0, kWidth}, Case{0, 256}, Case{1, 1}, Case{2, 2}, Case{3, 7}, Case{250, 7}}) {
    SCOPED_TRACE(testing::Message() << c.from << " + " << c.width);
    TBitmap dest;
    dest.SetSize(kWidth, 1);
    for (int x = 0; x < kWidth; ++x)
      dest.Canvas()->SetPixel(x, 0, destColor(x));
    // Source and target use the same columns, so the alpha that belongs to column x is still x %
    // 256 when the run starts inside the row.
    dest.Canvas()->BlendRect(Rect(c.from, 0, c.from + c.width, 1), *source.Canvas(),
                             Rect(c.from, 0, c.from + c.width, 1));
    for (int x = 0; x < kWidth; ++x) {
      const TColor s = sourceColor(x), d = destColor(x);
      // Outside the run an alpha of 0 makes mix return d unchanged, so the same formula also
      // checks that the neighbours were not touched.
      const int a = x >= c.from && x < c.from + c.width ? x % 256 : 0;
      const TColor expected = RGB(static_cast<uint8_t>(mix(GetRValue(s), GetRValue(d), a)),
                                  static_cast<uint8_t>(mix(GetGValue(s), GetGValue(d), a)),
                                  static_cast<uint8_t>(mix(GetBValue(s), GetBValue(d), a)));
      ASSERT_EQ(dest.Canvas()->Pixels(x, 0), expected) << "at " << x;
      ASSERT_EQ(dest.Alpha(x, 0), 255) << "at " << x;
    }
  }
}
