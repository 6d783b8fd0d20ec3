// TLabel: the caption in its font and colour with its alignment, the background, parent colour
// and font, AutoSize and the property table.

#include <BitmapControls/Label.h>
#include "PanelTestSupport.h"
#include "TestSupport.h"

using namespace bc;

namespace {

class PlatformLabel : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Navy differs from clBtnFace, the colour of a label without a parent, so an inherited
    // background can be told from the default.
    Form->SetColor(clNavy);
    Form->Font.Height = -16;
  }
  // A 120 x 24 label at (10, 10) saying "HHHH" in red.
  TLabel* NewLabel() {
    auto* label = new TLabel(Form);
    label->SetParent(Form);
    // AutoSize starts on and would replace the given size when the caption is set, so it is turned
    // off before the bounds and the caption.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 120, 24);
    TFont font = label->Font();
    font.Color = clRed;
    label->SetFont(font);
    label->SetCaption("HHHH");
    return label;
  }
  // An empty result means that no pixel in r has the colour, which is how the tests tell whether
  // text was drawn.
  TRect Extent(const TRect& r, TColor c) const { return ColorExtent(Form->Surface(), r, c); }
};

TEST_F(PlatformLabel, Defaults) {
  // Without owner or parent there is nothing to inherit from, so the values are the label's own,
  // even with ParentColor and ParentFont on.
  TLabel label(nullptr);
  EXPECT_EQ(label.Caption(), "");
  EXPECT_EQ(label.Alignment(), taLeftJustify);
  EXPECT_TRUE(label.AutoSize()) << "a label fits its text unless told otherwise";
  EXPECT_FALSE(label.Transparent());
  EXPECT_TRUE(label.ParentColor());
  EXPECT_TRUE(label.ParentFont());
  EXPECT_EQ(label.Color(), clBtnFace);
  EXPECT_TRUE(label.ControlStyle().Contains(csOpaque));
}

TEST_F(PlatformLabel, TheCaptionIsDrawnInTheFontsColourWithItsAlignment) {
  for (const TAlignmentCase& c : kAlignments) {
    SCOPED_TRACE(c.Name);
    auto* label = NewLabel();
    label->SetAlignment(c.Alignment);
    Settle();
    // The search covers more than the label, so text drawn outside its bounds is found and fails
    // the containment check.
    const TRect text = Extent(Rect(0, 0, 200, 100), clRed);
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_TRUE(Bounds(10, 10, 120, 24).Contains(text));
    EXPECT_LE(text.Top, 10 + 6) << "from the top";
    if (c.Alignment == taLeftJustify) {
      EXPECT_LE(text.Left, 10 + 3);
    }
    if (c.Alignment == taCenter) {
      // Left plus right is twice the centre: the label's centre is 70, so the sum should be 140. A
      // difference of 3 allows the text to be 1.5 pixels off.
      EXPECT_NEAR(text.Left + text.Right, 2 * 10 + 120, 3);
    }
    if (c.Alignment == taRightJustify) {
      EXPECT_GE(text.Right, 130 - 3);
    }
    delete label;
  }
}

TEST_F(PlatformLabel, TheBackgroundIsTheParentsColourOwnColourOrNone) {
  auto* label = NewLabel();
  Settle();
  // This is the last pixel inside the label, 10 + 120 - 1 and 10 + 24 - 1, away from the
  // left-justified text.
  EXPECT_EQ(FormPixel(129, 33), clNavy) << "the parent's colour";
  label->SetColor(clYellow);
  EXPECT_FALSE(label->ParentColor());
  Settle();
  EXPECT_EQ(FormPixel(129, 33), clYellow);
  // The pixel is marked in a third colour by hand. If the transparent label's area were not
  // repainted from beneath, lime or the old yellow would remain instead of navy.
  Form->Surface().SetPixel(129, 33, clLime);
  label->SetTransparent(true);
  EXPECT_FALSE(label->ControlStyle().Contains(csOpaque));
  Settle();
  EXPECT_EQ(FormPixel(129, 33), clNavy) << "what lies beneath: the form";
  EXPECT_FALSE(Extent(Bounds(10, 10, 120, 24), clRed).IsEmpty());
  label->SetParentColor(true);
  EXPECT_EQ(label->Color(), clNavy);
}

TEST_F(PlatformLabel, TheFontIsTheParentsUntilOneIsSet) {
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  // The form's font is changed in place and the label reports the new colour straight away,
  // without a repaint or a new assignment.
  Form->Font.Color = clLime;
  EXPECT_EQ(label->Font().Color, clLime);
  label->SetCaption("HHHH");
  Settle();
  EXPECT_FALSE(Extent(label->BoundsRect(), clLime).IsEmpty());
  TFont own = label->Font();
  own.Color = clFuchsia;
  label->SetFont(own);
  EXPECT_FALSE(label->ParentFont());
  Form->Font.Color = clBlue;
  EXPECT_EQ(label->Font().Color, clFuchsia);
}

TEST_F(PlatformLabel, AutoSizeTakesTheTextsSizeKeepingARightEdge) {
  auto* label = NewLabel();
  EXPECT_EQ(label->BoundsRect(), Bounds(10, 10, 120, 24)) << "off: the size it is given";
  TCanvas measure;
  measure.Font = label->Font();
  const int w = measure.TextWidth("HHHH"), h = measure.TextHeight("HHHH");
  ASSERT_GT(w, 0) << "a font is installed";
  // The label resizes at once, without waiting for a paint. The expected size is measured with the
  // label's own font, so it holds for whatever font is installed.
  label->SetAutoSize(true);
  EXPECT_EQ(label->BoundsRect(), Bounds(10, 10, w, h));
  label->SetAlignment(taRightJustify);
  label->SetCaption("HH");
  const int w2 = measure.TextWidth("HH");
  // The right edge stays at 10 + w. If the text shrank from 40 to 20 pixels, the left edge would
  // move from 10 to 30.
  EXPECT_EQ(label->BoundsRect(), Bounds(10 + w - w2, 10, w2, h));
}

using Stored = std::vector<std::pair<std::string, std::string>>;

TEST_F(PlatformLabel, TheTableStoresTheDemonstrationsLabel) {
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetCaption("Test Grouping TBtnAni of Type bbBtn");
  // The bounds come after the caption, which with AutoSize on would otherwise leave the measured
  // size in place of the given one.
  label->SetBounds(30, 2, 178, 13);
  EXPECT_EQ(StoredProperties(*label),
            (Stored{{"Left", "30"},
                    {"Top", "2"},
                    {"Width", "178"},
                    {"Height", "13"},
                    {"Caption", "'Test Grouping TBtnAni of Type bbBtn'"}}));
  label->SetColor(clYellow);
  label->SetTransparent(true);
  Stored expected{{"Color", "clYellow"}, {"ParentColor", "False"}, {"Transparent", "True"}};
  const Stored all = StoredProperties(*label);
  // The last three entries are compared because the five already checked precede them. ParentColor
  // is stored as False since setting a colour turned it off.
  EXPECT_EQ(Stored(all.end() - 3, all.end()), expected);
}

}  // namespace
