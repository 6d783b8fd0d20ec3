// A picture's variants at higher densities: which one a scale shows, where a part of the picture
// lies in it, the files beside a picture's, the picture data that carries them, and how they
// follow the picture's graphic.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BitmapControls/ByteOrder.h>
#include <BitmapControls/FormText.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/ImageAni.h>
#include <BitmapControls/PanelBmp.h>
#include <BitmapControls/Streaming.h>
#include <BitmapControls/SysUtils.h>
#include "TestSupport.h"

using namespace bc;

namespace {

// A plain picture of w x h in one colour, bottom-left pixel `corner` when given.
std::unique_ptr<TBitmap> Plain(int w, int h, TColor color, TColor corner = clNone) {
  // clNone doubles as "no corner given", so the corner list stays empty and the whole picture
  // keeps the one colour.
  return MakeStrip(w, h, {color}, corner == clNone ? std::vector<TColor>{} : std::vector{corner});
}

// A picture of 3 x 2 in red with variants at the densities given, variant d in its own colour.
TColor VariantColor(int density) {
  // Green rises and blue falls by 40 for each step of density: 2 gives RGB(0, 80, 175) and 4 gives
  // RGB(0, 160, 95). Distinct colours let a test tell from a single pixel which drawing it was
  // given.
  return RGB(0, 40 * density, 255 - 40 * density);
}
// The graphic has to be set before the variants, because a variant is checked against its size and
// an empty picture refuses every one. The graphics passed in are temporaries that die with their
// statement, so the picture has to hold drawings of its own.
std::unique_ptr<TPicture> WithVariants(const std::vector<int>& densities) {
  auto p = std::make_unique<TPicture>();
  p->SetGraphic(Plain(3, 2, clRed).get());
  for (int d : densities)
    p->SetVariant(d, Plain(3 * d, 2 * d, VariantColor(d)).get());
  return p;
}

// Reads the densities in the order the picture holds them, so a comparison with a list checks the
// order too.
std::vector<int> Densities(const TPicture& p) {
  std::vector<int> out;
  for (int i = 0; i < p.VariantCount(); ++i)
    out.push_back(p.Variant(i).Density);
  return out;
}

// Counts how often OnChange fires while the action runs. The handler refers to a local, so it must
// be taken off again before returning; for that reason an action has to catch its own exceptions,
// as the callers below do. Any handler set before is lost.
int Changes(TPicture& p, const std::function<void()>& action) {
  int count = 0;
  p.OnChange = [&count](TObject*) { ++count; };
  action();
  p.OnChange = nullptr;
  return count;
}

}  // namespace

// The picture itself counts as density 1 and competes with the listed ones. At 1.4 with {2} the
// distances are 0.4 and 0.6, so 1 wins; at 1.47 they are 0.47 and 0.53, which differ by 0.06, less
// than a sixteenth, so the larger wins.
TEST(PlatformPictureVariantRules, DensityForScaleIsTheNearestAndTheLargerOfTwoAsNear) {
  // Comparisons with NaN are false, so a search for the nearest cannot be left to sort it out. NaN
  // and infinity are expected to give 1, the picture itself, whereas a large finite scale such as
  // 8 gives the largest density there is.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double Scale;
    // The variants only; density 1 is not listed and still takes part, which is why an empty list
    // gives 1 at any scale.
    std::vector<int> Densities;
    int Expected;
  } cases[] = {
      {1, {}, 1},
      {3, {}, 1},
      {1, {2}, 1},
      {1.25, {2}, 1},
      {1.4, {2}, 1},
      // As near, or within a sixteenth: the larger, shrunk rather than enlarged.
      {1.5, {2}, 2},
      {1.47, {2}, 2},
      {1.55, {2}, 2},
      {2, {2}, 2},
      {2, {2, 3, 4}, 2},
      {2.4, {2, 3}, 2},
      {2.5, {2, 3}, 3},
      {3, {2, 4}, 4},
      {3, {2}, 2},
      {8, {2, 3, 4}, 4},
      {1.75, {3}, 1},
      {0.5, {2}, 1},
      {0, {2}, 1},
      {-2, {2}, 1},
      {nan, {2}, 1},
      {std::numeric_limits<double>::infinity(), {2}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "scale " << c.Scale << ", " << c.Densities.size() << " densities");
    // An empty vector may give a null pointer here, so the count alone has to say that there is
    // nothing to read.
    EXPECT_EQ(DensityForScale(c.Scale, c.Densities.data(), static_cast<int>(c.Densities.size())),
              c.Expected);
  }
}

TEST(PlatformPictureVariantRules, FileNamesAndSizes) {
  const std::pair<std::string, std::string> names[] = {
      {"dir/a.png", "dir/a@2x.png"},
      {"A.BMP", "A@2x.BMP"},
      {"dir.d/a.b.bmp", "dir.d/a.b@2x.bmp"},
      {"dir.d/a", ""},
  };
  for (const auto& [name, variant] : names)
    EXPECT_EQ(VariantFileName(name, 2), variant) << name;
  EXPECT_EQ(VariantFileName("a.png", 3), "a@3x.png");

  // Each side within half a picture pixel of density times the picture's.
  const struct {
    // For a 10 x 5 picture at density 2 the exact size is 20 x 10 and a side may be off by 1: 21
    // fits and 22 does not. At 3 the margin is 1.5, so 31 x 14 fits but 32 does not; at 4 it is 2,
    // so 42 x 18 fits and 43 does not. An empty picture accepts nothing, not even 0 x 0, which
    // would match exactly.
    int W, H, PictureW, PictureH, Density;
    bool Fits;
  } sizes[] = {
      {20, 10, 10, 5, 2, true},  {21, 10, 10, 5, 2, true}, {19, 11, 10, 5, 2, true},
      {22, 10, 10, 5, 2, false}, {20, 8, 10, 5, 2, false}, {31, 14, 10, 5, 3, true},
      {32, 15, 10, 5, 3, false}, {42, 18, 10, 5, 4, true}, {43, 20, 10, 5, 4, false},
      {10, 5, 10, 5, 2, false},  {1, 1, 0, 0, 2, false},   {0, 0, 0, 0, 2, false},
  };
  for (const auto& s : sizes)
    EXPECT_EQ(VariantSizeFits(s.W, s.H, s.PictureW, s.PictureH, s.Density), s.Fits)
        << s.W << " x " << s.H << " for " << s.PictureW << " x " << s.PictureH << " at "
        << s.Density;
}

class PlatformPictureVariant : public HeadlessTest {};

TEST_F(PlatformPictureVariant, VariantForShowsTheNearestDrawingAndPartMapsIntoIt) {
  // Without variants the picture's own graphic comes back as density 1, so a caller can draw the
  // result without asking first whether there are variants. Only an empty picture gives a null
  // graphic.
  auto none = WithVariants({});
  EXPECT_EQ(none->VariantFor(2).Graphic, none->Graphic());
  EXPECT_EQ(none->VariantFor(2).Density, 1);
  EXPECT_EQ(TPicture().VariantFor(2).Graphic, nullptr);

  auto p = WithVariants({2, 3});
  EXPECT_EQ(Densities(*p), (std::vector<int>{2, 3}));
  // 1.5 lies midway between 1 and 2 and goes to the larger, as does 2.5 between 2 and 3. 4 is
  // beyond the largest drawing and gets 3.
  for (const auto& [scale, density] : std::vector<std::pair<double, int>>{
           {1, 1}, {1.25, 1}, {1.5, 2}, {2, 2}, {2.5, 3}, {3, 3}, {4, 3}}) {
    SCOPED_TRACE(scale);
    const TPictureVariant v = p->VariantFor(scale);
    EXPECT_EQ(v.Density, density);
    ASSERT_NE(v.Bitmap(), nullptr);
    EXPECT_EQ(v.Bitmap()->Width(), 3 * density);
    // Density 1 is the picture itself, which is red; VariantColor(1) is never drawn.
    EXPECT_EQ(v.Bitmap()->Canvas()->Pixels(0, 0), density == 1 ? clRed : VariantColor(density));
  }
  // A frame of the picture lies at density times its place, cut to the drawing.
  const TPictureVariant v = p->VariantFor(2);
  // The drawing at density 2 is 6 x 4, and each edge is doubled: 1, 0, 2, 2 becomes 2, 0, 4, 4.
  EXPECT_EQ(v.Part(Rect(1, 0, 2, 2)), Rect(2, 0, 4, 4));
  // Doubled this is 4, 2, 10, 6; the right and bottom edges are then cut to 6 and 4.
  EXPECT_EQ(v.Part(Rect(2, 1, 5, 3)), Rect(4, 2, 6, 4));
  // A part that starts at the picture's right edge maps to 6, the drawing's own right edge, and
  // nothing is left of it.
  EXPECT_TRUE(v.Part(Rect(3, 0, 4, 2)).IsEmpty());
  // Twice this left edge does not fit in 32 bits. The result has to be empty, not a wrapped
  // coordinate that happens to land inside the drawing.
  EXPECT_TRUE(v.Part(Rect(INT32_MAX - 1, 0, INT32_MAX, 2)).IsEmpty());
  EXPECT_EQ(p->VariantFor(1).Part(Rect(1, 0, 2, 2)), Rect(1, 0, 2, 2));
  // A default variant holds no drawing, so any part of it is empty and no null graphic is touched.
  EXPECT_TRUE(TPictureVariant{}.Part(Rect(0, 0, 1, 1)).IsEmpty());
}

TEST_F(PlatformPictureVariant, SetVariantRefusesWhatIsNoVariantAndChangesNothing) {
  auto p = WithVariants({2});
  TPngImage png;
  // 6 x 4 is the right size for density 2 of a 3 x 2 picture, so the PNG can be refused only for
  // its kind.
  png.Assign(Plain(6, 4, clBlue).get());
  // Each case breaks one rule and keeps the others: 15 x 10 is the right size for density 5, and 3
  // x 2 for density 1, so there the density alone is at fault.
  const struct {
    const char* Name;
    int Density;
    std::function<std::unique_ptr<TGraphic>()> Make;
    std::string Message;
  } cases[] = {
      {"density 1", 1, [] { return Plain(3, 2, clBlue); }, "Picture variant @1x: no such density"},
      {"density 5", 5, [] { return Plain(15, 10, clBlue); },
       "Picture variant @5x: no such density"},
      {"another size", 3, [] { return Plain(6, 4, clBlue); },
       "Picture variant @3x is 6 x 4, not 3 times 3 x 2"},
      {"another kind", 2, [&] { return png.Clone(); },
       "Picture variant @2x is a TPngImage, not a TBitmap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The data holds the graphic and its variants together, so comparing it afterwards shows that
    // the variant at 2 survived as well.
    const TBinary before = p->Data();
    const auto g = c.Make();
    // The exception is caught inside the action so that Changes gets to take its handler off
    // again.
    const int changes = Changes(*p, [&] {
      try {
        p->SetVariant(c.Density, g.get());
        ADD_FAILURE() << "accepted";
      } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), c.Message);
      }
    });
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(p->Data(), before);
  }
  // With no graphic there is no size to multiply, so any variant is refused, whatever its own
  // size.
  TPicture empty;
  EXPECT_THROW(empty.SetVariant(2, Plain(2, 2, clBlue).get()), EInvalidGraphic);
  EXPECT_EQ(empty.VariantCount(), 0);

  // Replacing and removing are changes; removing what is not there is none.
  EXPECT_EQ(Changes(*p, [&] { p->SetVariant(2, Plain(6, 4, clLime).get()); }), 1);
  // The new drawing takes the place of the old one at the same density; the pixel would still be
  // VariantColor(2) otherwise.
  EXPECT_EQ(p->VariantFor(2).Bitmap()->Canvas()->Pixels(0, 0), clLime);
  // A null graphic asks for the density to be removed. The picture has only density 2, so asking
  // for 3 does nothing and tells nobody.
  EXPECT_EQ(Changes(*p, [&] { p->SetVariant(3, nullptr); }), 0);
  EXPECT_EQ(Changes(*p, [&] { p->SetVariant(2, nullptr); }), 1);
  EXPECT_EQ(p->VariantCount(), 0);
}

TEST_F(PlatformPictureVariant, VariantsFollowTheGraphicAndGoWithIt) {
  // A copy has them; replacing the graphic, or resizing it, drops them.
  auto p = WithVariants({2, 4});
  TPicture copy;
  copy.Assign(p.get());
  EXPECT_EQ(Densities(copy), (std::vector<int>{2, 4}));
  // The copy has drawings of its own: changing or freeing one picture must not reach the other,
  // though both store the same bytes.
  EXPECT_NE(copy.Variant(0).Graphic, p->Variant(0).Graphic);
  EXPECT_EQ(copy.Data(), p->Data());

  // What counts is whether the graphic is replaced, not whether it looks different: an equal red 3
  // x 2 picture still drops the variants, while setting the picture's own graphic again keeps
  // them. A resize to 4 x 2 drops them because 6 x 4 and 12 x 8 would no longer be multiples of
  // the picture.
  const struct {
    const char* Name;
    std::function<void(TPicture&)> Change;
    std::vector<int> Left;
  } cases[] = {
      {"a flag", [](TPicture& q) { q.Graphic()->SetTransparent(true); }, {2, 4}},
      {"the same graphic set again", [](TPicture& q) { q.SetGraphic(q.Graphic()); }, {2, 4}},
      {"another graphic", [](TPicture& q) { q.SetGraphic(Plain(3, 2, clRed).get()); }, {}},
      {"a graphic assigned", [](TPicture& q) { q.Assign(Plain(3, 2, clRed).get()); }, {}},
      {"emptied", [](TPicture& q) { q.Assign(nullptr); }, {}},
      {"resized", [](TPicture& q) { q.Bitmap()->SetSize(4, 2); }, {}},
      {"the bitmap view of an icon",
       [](TPicture& q) {
         // Setting the icon replaces the graphic; asking for the bitmap view afterwards must not
         // bring variants of the earlier bitmap back.
         q.SetGraphic(std::make_unique<TIcon>().get());
         q.Bitmap();
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh picture for each case, since most of the changes drop the variants for good.
    auto q = WithVariants({2, 4});
    c.Change(*q);
    EXPECT_EQ(Densities(*q), c.Left);
  }

  // Drawn as the picture is: its Transparent flag, fixed transparent colour and alpha format.
  auto t = std::make_unique<TPicture>();
  // The picture's corner is blue and the variant's is aqua, so the checks can tell whose pixel an
  // automatic transparent colour was taken from.
  t->SetGraphic(Plain(3, 2, clRed, clBlue).get());
  t->SetVariant(2, Plain(6, 4, clRed, clAqua).get());
  // This pointer is used across all the calls below, so they have to change the variant's bitmap
  // in place and not swap it for another.
  TBitmap* variant = t->Variant(0).Bitmap();
  EXPECT_EQ(variant->TransparentColor(), clAqua | PaletteRelativeFlag) << "automatic: its own";
  t->Graphic()->SetTransparent(true);
  EXPECT_TRUE(variant->Transparent());
  // A fixed colour is passed on together with the mode. Left on automatic, the variant would go on
  // using its own aqua corner.
  t->Bitmap()->SetTransparentColor(clYellow);
  EXPECT_EQ(variant->TransparentMode(), tmFixed);
  EXPECT_EQ(variant->TransparentColor(), t->Bitmap()->TransparentColor());
  // clDefault goes back to the automatic colour, and the variant returns to its own corner instead
  // of keeping yellow or taking the picture's blue.
  t->Bitmap()->SetTransparentColor(clDefault);
  EXPECT_EQ(variant->TransparentColor(), clAqua | PaletteRelativeFlag);
  t->Bitmap()->SetAlphaFormat(afDefined);
  EXPECT_TRUE(variant->HasAlpha());

  // A translucent variant makes the picture's alpha defined: one change.
  auto a = WithVariants({});
  auto soft = Plain(6, 4, clBlue);
  // One pixel with alpha 100 is enough to make the drawing translucent.
  soft->SetAlpha(0, 0, 100);
  EXPECT_EQ(Changes(*a, [&] { a->SetVariant(2, soft.get()); }), 1);
  EXPECT_TRUE(a->Bitmap()->HasAlpha());
  EXPECT_TRUE(a->Variant(0).Graphic->HasAlpha());
}

TEST_F(PlatformPictureVariant, FilesBesideThePictureComeWithIt) {
  const std::string base = TempPath("strip.bmp");
  WriteFile(base, Plain(3, 2, clRed)->SaveToBytes());
  // Loaded before any variant file is written, so these are the bytes of the picture alone, to
  // compare with the later load.
  const TBinary plainLoad = [&] {
    TPicture p;
    p.LoadFromFile(base);
    EXPECT_EQ(p.VariantCount(), 0) << "no variant files: none";
    return p.Data();
  }();
  WriteFile(TempPath("strip@2x.bmp"), Plain(6, 4, VariantColor(2))->SaveToBytes());
  WriteFile(TempPath("strip@4x.bmp"), Plain(12, 8, VariantColor(4))->SaveToBytes());
  // Not a file, and beyond the largest density: neither is read.
  std::filesystem::create_directory(TempPath("strip@3x.bmp"));
  // The single byte is no bitmap, so the load below would throw if this file were opened.
  WriteFile(TempPath("strip@5x.bmp"), {'x'});
  TPicture p;
  // Three files are read but OnChange fires once, so a listener does not see the picture without
  // its variants first.
  EXPECT_EQ(Changes(p, [&] { p.LoadFromFile(base); }), 1);
  EXPECT_EQ(Densities(p), (std::vector<int>{2, 4}));
  // The last pixel of a 6 x 4 drawing; the picture itself has no such pixel, so the colour can
  // only come from the variant.
  EXPECT_EQ(p.VariantFor(2).Bitmap()->Canvas()->Pixels(5, 3), VariantColor(2));
  EXPECT_EQ(p.VariantFor(4).Bitmap()->Canvas()->Pixels(11, 7), VariantColor(4));
  // The picture's own bytes are those of the file alone, the variants after them.
  const TBinary data = p.Data();
  ASSERT_GT(data.size(), plainLoad.size());
  EXPECT_TRUE(std::equal(plainLoad.begin(), plainLoad.end(), data.begin()));
  // The byte after the picture's own data is the density of the first variant, here 2.
  EXPECT_EQ(data[plainLoad.size()], 2);

  // PNG files likewise, the extension kept as written.
  const std::string png = TempPath("soft.PNG");
  TPngImage image;
  image.Assign(Plain(4, 4, clGreen).get());
  SaveGraphicToFile(image, png);
  image.Assign(Plain(8, 8, clNavy).get());
  SaveGraphicToFile(image, TempPath("soft@2x.PNG"));
  TPicture q;
  q.LoadFromFile(png);
  ASSERT_EQ(q.VariantCount(), 1);
  // The variant is of the picture's own kind, as SetVariant demands.
  EXPECT_STREQ(q.Variant(0).Graphic->ClassName(), "TPngImage");
  EXPECT_EQ(q.VariantFor(2).Bitmap()->Canvas()->Pixels(0, 0), clNavy);
}

TEST_F(PlatformPictureVariant, ABrokenOrMisfitVariantFileIsAnErrorNamingItAndChangesNothing) {
  const std::string base = TempPath("b.bmp");
  const std::string v2 = TempPath("b@2x.bmp"), v3 = TempPath("b@3x.bmp");
  const std::string png = TempPath("p.png"), png2 = TempPath("p@2x.png");
  TPngImage image;
  image.Assign(Plain(3, 2, clGreen).get());
  SaveGraphicToFile(image, png);
  // In the third case the file at 2 is good and the one at 3 is 9 x 4: the width is right, but the
  // height is 2 short of 6, more than the margin of 1.5. The good one must not be kept either; the
  // load succeeds as a whole or not at all.
  const struct {
    const char* Name;
    std::string Load;
    std::vector<std::pair<std::string, TBinary>> Files;
    std::string Message;
  } cases[] = {
      {"not a bitmap",
       base,
       {{v2, {'h', 'e', 'l', 'l', 'o'}}},
       "Bitmap image is not valid (picture variant \"" + v2 + "\")"},
      {"the size of the picture",
       base,
       {{v2, Plain(3, 2, clBlue)->SaveToBytes()}},
       "Picture variant \"" + v2 + "\" is 3 x 2, not 2 times 3 x 2, the size of \"" + base + "\""},
      {"a good one, then one of another size",
       base,
       {{v2, Plain(6, 4, clBlue)->SaveToBytes()}, {v3, Plain(9, 4, clBlue)->SaveToBytes()}},
       "Picture variant \"" + v3 + "\" is 9 x 4, not 3 times 3 x 2, the size of \"" + base + "\""},
      {"not a PNG",
       png,
       {{png2, {'h', 'e', 'l', 'l', 'o'}}},
       "PNG image \"" + png2 + "\" is not valid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Variant files left by the case before would be picked up by this load. Removing a file that
    // does not exist is no error for std::filesystem::remove.
    for (const std::string& f : {v2, v3, png2})
      std::filesystem::remove(f);
    WriteFile(base, Plain(3, 2, clRed)->SaveToBytes());
    for (const auto& [name, bytes] : c.Files)
      WriteFile(name, bytes);
    // It starts with a variant at 4, for which no case has a file, so the data would differ if a
    // failed load dropped the old variants or replaced the graphic.
    auto p = WithVariants({4});
    const TBinary before = p->Data();
    const int changes = Changes(*p, [&] {
      try {
        p->LoadFromFile(c.Load);
        ADD_FAILURE() << "loaded";
      } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), c.Message);
      }
    });
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(p->Data(), before);
  }
}

class PlatformPictureVariantData : public HeadlessTest {};

TEST_F(PlatformPictureVariantData, VariantsRoundTripAndAPictureWithoutStaysAsItWas) {
  // Without variants the data is the kind, the count and the file, as it always was.
  auto plain = WithVariants({});
  const TBinary file = plain->Graphic()->SaveToBytes();
  // The first byte is the length of the class name after it, 7 for TBitmap.
  TBinary expected{0x07, 'T', 'B', 'i', 't', 'm', 'a', 'p'};
  Put32(expected, static_cast<uint32_t>(file.size()));
  expected.insert(expected.end(), file.begin(), file.end());
  EXPECT_EQ(plain->Data(), expected);

  // The list with 3 alone shows that densities may have gaps; they need not begin at 2.
  for (const std::vector<int>& densities : {std::vector<int>{2}, {3}, {2, 3, 4}}) {
    SCOPED_TRACE(densities.size());
    auto p = WithVariants(densities);
    const TBinary data = p->Data();
    TPicture back;
    back.SetData(data);
    EXPECT_EQ(Densities(back), densities);
    // The last pixel of each drawing is checked, (5, 3) for density 2, so a variant cut short
    // would show.
    for (int d : densities)
      EXPECT_EQ(back.VariantFor(d).Bitmap()->Canvas()->Pixels(3 * d - 1, 2 * d - 1),
                VariantColor(d));
    EXPECT_EQ(back.Data(), data) << "stored again, the same bytes";
  }
  // Picture data without variants drops those a picture had.
  auto p = WithVariants({2});
  p->SetData(expected);
  EXPECT_EQ(p->VariantCount(), 0);
}

TEST_F(PlatformPictureVariantData, BrokenVariantsAreRefusedLeavingThePictureAsItWas) {
  const TBinary good = WithVariants({})->Data();
  const TBinary v2 = Plain(6, 4, clBlue)->SaveToBytes();
  // The good picture followed by the given variant blocks.
  const auto after = [&](const std::vector<std::pair<int, TBinary>>& blocks) {
    TBinary d = good;
    for (const auto& [density, bytes] : blocks) {
      d.push_back(static_cast<uint8_t>(density));
      Put32(d, static_cast<uint32_t>(bytes.size()));
      d.insert(d.end(), bytes.begin(), bytes.end());
    }
    return d;
  };
  // Takes its data by value, so the caller's bytes stay whole.
  const auto cut = [](TBinary d, size_t n) {
    d.resize(d.size() - n);
    return d;
  };
  // A picture of kind TBitmap with a count of 0, followed by a well-formed variant for density 2.
  // There is no size to check it against, so it is refused.
  TBinary emptyPicture{0x07, 'T', 'B', 'i', 't', 'm', 'a', 'p', 0, 0, 0, 0, 2};
  Put32(emptyPicture, static_cast<uint32_t>(v2.size()));
  emptyPicture.insert(emptyPicture.end(), v2.begin(), v2.end());
  const std::string invalid = "Picture data is not valid";
  // A fault in the layout gives the general message; a fault inside a drawing names its density.
  // Densities have to rise strictly, so 2, 2 and 3, 2 both fail. A block without bytes ends in its
  // density and four count bytes: cutting 4 leaves the density alone, cutting 2 leaves half a
  // count.
  const struct {
    const char* Name;
    TBinary Data;
    std::string Message;
  } cases[] = {
      {"density 0", after({{0, v2}}), invalid},
      {"density 1", after({{1, v2}}), invalid},
      {"density 5", after({{5, Plain(15, 10, clBlue)->SaveToBytes()}}), invalid},
      {"a density twice", after({{2, v2}, {2, v2}}), invalid},
      {"densities falling", after({{3, Plain(9, 6, clBlue)->SaveToBytes()}, {2, v2}}), invalid},
      {"a density alone", cut(after({{2, {}}}), 4), invalid},
      {"count cut short", cut(after({{2, {}}}), 2), invalid},
      {"count beyond the data", cut(after({{2, v2}}), 1), invalid},
      {"no bytes", after({{2, {}}}), invalid},
      {"variants of an empty picture", emptyPicture, invalid},
      {"not a bitmap", after({{2, {'h', 'e', 'l', 'l', 'o'}}}),
       "Picture variant @2x: Bitmap image is not valid"},
      {"of another size", after({{2, Plain(6, 6, clBlue)->SaveToBytes()}}),
       "Picture variant @2x is 6 x 6, not 2 times 3 x 2"},
      {"a good one, then a broken one", after({{2, v2}, {3, {'B', 'M', 0}}}),
       "Picture variant @3x: Bitmap image is not valid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The variant at 4 is in none of the cases, so a picture that was changed halfway could not
    // store the same bytes as before.
    auto p = WithVariants({4});
    const TBinary before = p->Data();
    const int changes = Changes(*p, [&] {
      try {
        p->SetData(c.Data);
        ADD_FAILURE() << "accepted";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.Message);
      }
    });
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(p->Data(), before);
  }
}

class PlatformPictureVariantForm : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The reader finds classes by the name in the text, so both have to be registered before a
    // form is read.
    RegisterClass<TImageAni>("TImageAni");
    RegisterClass<TPanelBmp>("TPanelBmp");
  }
  // A form holding an image whose Picture.Data is data.
  static std::string ImageForm(const TBinary& data) {
    std::string value = FormatValue(data);
    // Adds four blanks to the indent of each line of the value, since the property sits deeper
    // here. The step of 7 is the length of the new text, a line end and six blanks; a smaller step
    // would find the same line end again and never finish.
    for (size_t at = 0; (at = value.find("\n  ", at)) != std::string::npos; at += 7)
      value.replace(at, 3, "\n      ");
    return "object Form: TForm\n  object I: TImageAni\n    Picture.Data = " + value +
           "\n  end\nend\n";
  }
};

TEST_F(PlatformPictureVariantForm, AFormCarriesThePicturesVariantsAndWritesThemBackTheSame) {
  auto* image = new TImageAni(Form);
  image->SetName("Image");
  image->SetParent(Form);
  auto* panel = new TPanelBmp(Form);
  panel->SetName("Panel");
  panel->SetParent(Form);
  auto strip = WithVariants({2});
  // The picture is handed over as a plain pointer and strip keeps ownership of it.
  image->SetPicture(strip.get());
  image->SetTransparent(true);
  panel->SetPicture(WithVariants({2, 3}).get());
  const std::string written = WriteComponent(*Form);

  auto* copy = new TForm(Application);
  ReadComponent(*copy, written);
  // Comparing the text written again covers every stored property at once, the bytes of the
  // variants included.
  EXPECT_EQ(WriteComponent(*copy), written);
  auto* imageCopy = dynamic_cast<TImageAni*>(copy->FindComponent("Image"));
  auto* panelCopy = dynamic_cast<TPanelBmp*>(copy->FindComponent("Panel"));
  ASSERT_TRUE(imageCopy && panelCopy);
  EXPECT_EQ(Densities(*imageCopy->Picture()), (std::vector<int>{2}));
  EXPECT_EQ(Densities(*panelCopy->Picture()), (std::vector<int>{2, 3}));
  EXPECT_TRUE(imageCopy->Picture()->VariantFor(2).Graphic->Transparent())
      << "the variant follows the image's Transparent";
  // The variant is 6 wide; a width of 3 shows that a higher density does not enlarge the control.
  EXPECT_EQ(imageCopy->Width(), 3) << "sized by the picture itself";

  // Without variants the same form is written as it always was: no trace of them.
  image->SetPicture(WithVariants({}).get());
  panel->SetPicture(WithVariants({}).get());
  const std::string plain = WriteComponent(*Form);
  EXPECT_LT(plain.size(), written.size());
  auto* again = new TForm(Application);
  ReadComponent(*again, plain);
  EXPECT_EQ(WriteComponent(*again), plain);
}

TEST_F(PlatformPictureVariantForm, ABrokenVariantInAFormIsAnErrorOfThatPropertyAndLeavesNothing) {
  const TBinary good = WithVariants({})->Data();
  const auto with = [&](int density, const TBinary& bytes) {
    TBinary d = good;
    d.push_back(static_cast<uint8_t>(density));
    Put32(d, static_cast<uint32_t>(bytes.size()));
    d.insert(d.end(), bytes.begin(), bytes.end());
    return d;
  };
  // The reader puts the property and its place in front of the picture's own message, so the
  // reason for the refusal is kept.
  const std::string at = "Error reading I.Picture.Data at line 3, column 5: ";
  // 27 x 18 is the right size for density 9, so only the density is wrong, and the general message
  // about the data is expected.
  const std::pair<TBinary, std::string> cases[] = {
      {with(2, Plain(6, 6, clBlue)->SaveToBytes()),
       at + "Picture variant @2x is 6 x 6, not 2 times 3 x 2"},
      {with(2, {'B', 'M'}), at + "Picture variant @2x: Bitmap image is not valid"},
      {with(9, Plain(27, 18, clBlue)->SaveToBytes()), at + "Picture data is not valid"},
  };
  for (const auto& [data, message] : cases) {
    SCOPED_TRACE(message);
    // The image is created before its Picture.Data is read, so the failure has to remove it again
    // for the count to match.
    const int before = Form->ComponentCount();
    try {
      ReadComponent(*Form, ImageForm(data));
      ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(Form->ComponentCount(), before);
  }
  ReadComponent(*Form, ImageForm(with(2, Plain(6, 4, clBlue)->SaveToBytes())));
  auto* image = dynamic_cast<TImageAni*>(Form->FindComponent("I"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Densities(*image->Picture()), (std::vector<int>{2}));
}

TEST_F(PlatformPictureVariantForm, AControlsFileNameBringsTheVariantsAndABrokenOneKeepsThePicture) {
  WriteFile(TempPath("s.bmp"), Plain(3, 2, clRed)->SaveToBytes());
  WriteFile(TempPath("s@2x.bmp"), Plain(6, 4, clBlue)->SaveToBytes());
  WriteFile(TempPath("t.bmp"), Plain(3, 2, clRed)->SaveToBytes());
  // Twice 3 x 2 is 6 x 4: a width of 7 is within the margin of 1, but a height of 7 is 3 off, so
  // the file is refused.
  WriteFile(TempPath("t@2x.bmp"), Plain(7, 7, clBlue)->SaveToBytes());
  auto* image = new TImageAni(Form);
  image->SetParent(Form);
  image->SetFileName(TempPath("s.bmp"));
  EXPECT_EQ(image->FileName(), TempPath("s.bmp"));
  EXPECT_EQ(Densities(*image->Picture()), (std::vector<int>{2}));
  // t.bmp itself is good; the file beside it is enough to make the whole name fail.
  EXPECT_THROW(image->SetFileName(TempPath("t.bmp")), EInvalidGraphic);
  EXPECT_EQ(image->FileName(), "") << "the name is forgotten, as for any broken file";
  EXPECT_EQ(Densities(*image->Picture()), (std::vector<int>{2})) << "the picture stays";
  EXPECT_EQ(image->Picture()->VariantFor(2).Bitmap()->Canvas()->Pixels(0, 0), clBlue);
}
