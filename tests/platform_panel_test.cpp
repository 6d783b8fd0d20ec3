// TPanel: defaults, bevels, border and frame on pixels, the caption, fonts, tab order and the
// property table.

#include <BitmapControls/Panel.h>
#include "PanelTestSupport.h"
#include "TestSupport.h"

using namespace bc;

namespace {

// kFace is what a panel of the default colour clBtnFace must show inside its bevels. All three are
// greys with equal bytes, so the order of red and blue does not matter.
constexpr TColor kHighlight = 0xFFFFFF, kShadow = 0x808080, kFace = 0xC0C0C0;

class PlatformPanel : public HeadlessTest {
 protected:
  // Navy is none of the bevel, face or caption colours used in these tests, so a pixel the panel
  // did not paint, or one just outside it, is easy to tell apart.
  void SetUp() override {
    HeadlessTest::SetUp();
    Form->SetColor(clNavy);
  }
  // A panel on the form at (10, 10).
  TPanel* NewPanel(int w, int h) {
    auto* p = new TPanel(Form);
    p->SetParent(Form);
    p->SetBounds(10, 10, w, h);
    return p;
  }
  TColor At(int x, int y) const { return FormPixel(10 + x, 10 + y); }
  // Where the pixels of colour c lie within r, both in panel coordinates.
  TRect Extent(const TRect& r, TColor c) const {
    // The search runs on the form's surface, so r is shifted by the panel's position and the
    // result is shifted back. An empty result is returned unshifted; callers should test IsEmpty
    // before using its edges.
    const TRect found = ColorExtent(Form->Surface(), r.Offset(10, 10), c);
    return found.IsEmpty() ? found : found.Offset(-10, -10);
  }
};

TEST_F(PlatformPanel, Defaults) {
  // The panel has neither owner nor parent, which is why its tab order is -1: there are no
  // siblings to have a place among.
  TPanel panel(nullptr);
  EXPECT_EQ(panel.Width(), 185);
  EXPECT_EQ(panel.Height(), 41);
  EXPECT_EQ(panel.BevelOuter(), bvRaised);
  EXPECT_EQ(panel.BevelInner(), bvNone);
  EXPECT_EQ(panel.BevelWidth(), 1);
  EXPECT_EQ(panel.BorderWidth(), 0);
  EXPECT_EQ(panel.BorderStyle(), bsNone);
  EXPECT_EQ(panel.Alignment(), taCenter);
  EXPECT_EQ(panel.Color(), clBtnFace);
  EXPECT_TRUE(panel.FullRepaint());
  EXPECT_TRUE(panel.ParentFont());
  EXPECT_EQ(panel.Caption(), "");
  EXPECT_EQ(panel.TabOrder(), -1);
  EXPECT_TRUE(panel.ControlStyle().Contains(csAcceptsControls));
  EXPECT_TRUE(panel.ControlStyle().Contains(csClickEvents));
}

// Colours from the outside in along the top and left edges, and along the bottom and right.
struct TFrameCase {
  const char* Name;
  TPanelBevel Outer, Inner;
  int BevelWidth, BorderWidth;
  // Index 0 is the outermost pixel and each further entry lies one pixel deeper. Both lists must
  // have the same length, because the loop takes its limit from TopLeft and uses it to index
  // BottomRight as well.
  std::vector<TColor> TopLeft, BottomRight;
};

TEST_F(PlatformPanel, BevelsAreLitFromTheTopLeftWithTheBorderBetweenThem) {
  // In the last case the outer bevel takes depths 0 and 1, the border 2 and 3 in the face colour,
  // and the inner bevel 4 and 5, so depth 6 is the first pixel of the interior. A lowered bevel
  // swaps the two light colours of a raised one.
  const TFrameCase cases[] = {
      {"raised", bvRaised, bvNone, 1, 0, {kHighlight, kFace}, {kShadow, kFace}},
      {"lowered", bvLowered, bvNone, 1, 0, {kShadow, kFace}, {kHighlight, kFace}},
      {"none", bvNone, bvNone, 1, 0, {kFace}, {kFace}},
      {"raised outside a lowered inner, width 2, border 2",
       bvRaised,
       bvLowered,
       2,
       2,
       {kHighlight, kHighlight, kFace, kFace, kShadow, kShadow, kFace},
       {kShadow, kShadow, kFace, kFace, kHighlight, kHighlight, kFace}},
  };
  for (const TFrameCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* panel = NewPanel(40, 30);
    panel->SetBevelOuter(c.Outer);
    panel->SetBevelInner(c.Inner);
    panel->SetBevelWidth(c.BevelWidth);
    panel->SetBorderWidth(c.BorderWidth);
    Settle();
    // The samples are taken at x = 20 and y = 15, the middle of each edge of the 40 x 30 panel, to
    // stay clear of the corners where light and shadow meet.
    for (int d = 0; d < static_cast<int>(c.TopLeft.size()); ++d) {
      EXPECT_EQ(At(20, d), c.TopLeft[d]) << "top, depth " << d;
      EXPECT_EQ(At(d, 15), c.TopLeft[d]) << "left, depth " << d;
      EXPECT_EQ(At(20, 29 - d), c.BottomRight[d]) << "bottom, depth " << d;
      EXPECT_EQ(At(39 - d, 15), c.BottomRight[d]) << "right, depth " << d;
    }
    // The next case's panel has the same bounds, so its painting covers what this one drew.
    delete panel;
  }
}

// The last column is 39 and the last row 29. The highlight therefore runs along the top only to x
// = 38 and down the left only to y = 28, and the shadow owns both shared corners. The two navy
// checks sit one pixel diagonally outside the panel.
TEST_F(PlatformPanel, TheShadowOfARaisedBevelTakesTheTopRightAndBottomLeftCorners) {
  NewPanel(40, 30);
  Settle();
  EXPECT_EQ(At(0, 0), kHighlight);
  EXPECT_EQ(At(38, 0), kHighlight);
  EXPECT_EQ(At(39, 0), kShadow);
  EXPECT_EQ(At(0, 28), kHighlight);
  EXPECT_EQ(At(0, 29), kShadow);
  EXPECT_EQ(At(39, 29), kShadow);
  EXPECT_EQ(FormPixel(9, 9), clNavy);
  EXPECT_EQ(At(40, 30), clNavy);
}

TEST_F(PlatformPanel, ASingleBorderStyleFramesThePanelOutsideItsClientArea) {
  auto* panel = NewPanel(40, 30);
  panel->SetBorderStyle(bsSingle);
  Settle();
  // The frame takes two pixels on each side, so 40 x 30 leaves a client area from (2, 2) to (38,
  // 28). The frame is dark at the top and light at the bottom, opposite to the raised bevel that
  // follows it at y = 2 and y = 27.
  EXPECT_EQ(panel->ClientRect(), Rect(2, 2, 38, 28));
  EXPECT_EQ(At(20, 0), kShadow);
  EXPECT_EQ(At(20, 1), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(At(20, 2), kHighlight) << "the bevel lies inside the frame";
  EXPECT_EQ(At(20, 29), kHighlight);
  EXPECT_EQ(At(20, 28), ColorToRGB(cl3DLight));
  EXPECT_EQ(At(20, 27), kShadow);
}

TEST_F(PlatformPanel, TheCaptionIsCentredVerticallyAndAlignedInsideTheBevels) {
  for (const TAlignmentCase& c : kAlignments) {
    SCOPED_TRACE(c.Name);
    auto* panel = NewPanel(160, 40);
    // One pixel of bevel plus three of border make an inset of 4, which gives the rectangle (4, 4)
    // to (156, 36) and the limits 4 and 156 checked below.
    panel->SetBorderWidth(3);
    TFont font = panel->Font();
    font.Height = -16;
    font.Color = clRed;
    panel->SetFont(font);
    // The letter H has upright stems at both sides, so its coloured pixels come close to the true
    // ends of the text.
    panel->SetCaption("HHHH");
    panel->SetAlignment(c.Alignment);
    Settle();
    const TRect text = Extent(Rect(0, 0, 160, 40), clRed);
    ASSERT_FALSE(text.IsEmpty()) << "caption pixels in the font's colour";
    EXPECT_TRUE(Rect(4, 4, 156, 36).Contains(text));
    // The sum of two edges is twice the middle. 40 stands for a middle at y = 20, and a tolerance
    // of 6 allows 3 pixels either way; the horizontal check below works the same way around x =
    // 80.
    EXPECT_NEAR(text.Top + text.Bottom, 40, 6) << "vertically near the middle";
    if (c.Alignment == taLeftJustify) {
      EXPECT_LE(text.Left, 4 + 3);
    }
    if (c.Alignment == taRightJustify) {
      EXPECT_GE(text.Right, 156 - 3);
    }
    if (c.Alignment == taCenter) {
      EXPECT_NEAR(text.Left + text.Right, 160, 3);
    }
    delete panel;
  }
}

TEST_F(PlatformPanel, ALongCaptionStaysInsideTheBevels) {
  auto* panel = NewPanel(30, 20);
  TFont font = panel->Font();
  font.Color = clRed;
  panel->SetFont(font);
  panel->SetCaption("A caption far wider than the panel");
  Settle();
  for (int y = 0; y < 20; ++y) {
    // Text running over the bevel would put red into column 0 or 29. Row 19 of column 0 is the
    // bottom-left corner, which belongs to the shadow.
    EXPECT_EQ(At(0, y), y == 19 ? kShadow : kHighlight);
    EXPECT_EQ(At(29, y), kShadow);
  }
  // Without this, a caption that was never drawn would pass the edge checks above.
  EXPECT_FALSE(Extent(Rect(1, 1, 29, 19), clRed).IsEmpty());
}

TEST_F(PlatformPanel, TheFontFollowsTheParentsUntilOneIsSet) {
  Form->Font.Color = clBlue;
  auto* outer = NewPanel(100, 60);
  auto* inner = new TPanel(Form);
  inner->SetParent(outer);
  EXPECT_EQ(inner->Font().Color, clBlue) << "through the panel from the form";

  TFont own = outer->Font();
  own.Color = clFuchsia;
  // Setting a font cuts outer off from the form but not inner from outer, so inner turns fuchsia.
  // The height -11 was copied from the form's font earlier, and the later change to -20 no longer
  // reaches outer.
  outer->SetFont(own);
  EXPECT_FALSE(outer->ParentFont());
  EXPECT_EQ(inner->Font().Color, clFuchsia);
  Form->Font.Height = -20;
  EXPECT_EQ(outer->Font().Height, -11);

  outer->SetParentFont(true);
  EXPECT_EQ(outer->Font().Height, -20);
  // At this moment outer shows the form's blue font of height -20. That font becomes its own, so
  // the next change of the form to -30 leaves it alone.
  outer->SetParentFont(false);
  Form->Font.Height = -30;
  EXPECT_EQ(outer->Font().Height, -20) << "switching off keeps the font shown";
  EXPECT_EQ(outer->Font().Color, clBlue);
}

TEST_F(PlatformPanel, TheCaptionIsDrawnInTheParentsFontColour) {
  Form->Font.Color = clLime;
  Form->Font.Height = -16;
  auto* panel = NewPanel(100, 30);
  panel->SetCaption("HHH");
  Settle();
  EXPECT_FALSE(Extent(Rect(1, 1, 99, 29), clLime).IsEmpty());
}

TEST_F(PlatformPanel, TabOrderIsThePlaceAmongWindowedSiblings) {
  auto* a = NewPanel(10, 10);
  auto* b = NewPanel(10, 10);
  auto* c = new TPanel(Form);
  // Without a parent the order reads -1, but the wish is remembered: joining the form puts c at 0
  // and moves a to 1 and b to 2.
  c->SetTabOrder(0);
  EXPECT_EQ(c->TabOrder(), -1);
  c->SetParent(Form);
  EXPECT_EQ((std::vector<int>{a->TabOrder(), b->TabOrder(), c->TabOrder()}),
            (std::vector<int>{1, 2, 0}));
  // 99 is past the end and becomes the last of three places, 2, while b moves up to 1.
  a->SetTabOrder(99);
  EXPECT_EQ((std::vector<int>{a->TabOrder(), b->TabOrder(), c->TabOrder()}),
            (std::vector<int>{2, 1, 0}));
  // Removing c closes the gap at 0, so b goes from 1 to 0.
  delete c;
  EXPECT_EQ(b->TabOrder(), 0);
}

using Stored = std::vector<std::pair<std::string, std::string>>;

TEST_F(PlatformPanel, TheTableStoresWhatDiffersFromTheDefaults) {
  // The demonstration's bottom status line.
  auto* panel = NewPanel(428, 21);
  // Alignment overrides the bounds given above: left becomes 0, width the form's 200, and top 79,
  // since 79 + 21 = 100 reaches the form's bottom edge. Only the height of 21 survives.
  panel->SetAlign(alBottom);
  panel->SetAlignment(taLeftJustify);
  panel->SetCaption("PanelClick");
  TFont font = Form->Font;
  font.Color = clBlue;
  // Only the colour differs from the form's font, yet once the panel has its own font all five
  // font entries are stored together with ParentFont.
  panel->SetFont(font);
  EXPECT_EQ(StoredProperties(*panel), (Stored{{"Left", "0"},
                                              {"Top", "79"},
                                              {"Width", "200"},
                                              {"Height", "21"},
                                              {"Align", "alBottom"},
                                              {"Alignment", "taLeftJustify"},
                                              {"Caption", "'PanelClick'"},
                                              {"Font.Charset", "DEFAULT_CHARSET"},
                                              {"Font.Color", "clBlue"},
                                              {"Font.Height", "-11"},
                                              {"Font.Name", "'MS Sans Serif'"},
                                              {"Font.Style", "[]"},
                                              {"ParentFont", "False"},
                                              {"TabOrder", "0"}}));
}

TEST_F(PlatformPanel, TheTableListsThePanelsPropertiesAndEvents) {
  std::vector<std::string> names;
  for (const TPropInfo& p : TPanel::ClassProperties())
    names.push_back(p.Name);
  const std::vector<std::string> expected{
      "Name",        "Tag",          "Left",           "Top",         "Width",
      "Height",      "Cursor",       "Hint",           "Align",       "Alignment",
      "BevelInner",  "BevelOuter",   "BevelWidth",     "BorderWidth", "BorderStyle",
      "DragCursor",  "DragMode",     "Enabled",        "FullRepaint", "Caption",
      "Color",       "Font.Charset", "Font.Color",     "Font.Height", "Font.Name",
      "Font.Style",  "ParentFont",   "ParentShowHint", "PopupMenu",   "ShowHint",
      "TabOrder",    "Visible",      "OnClick",        "OnDblClick",  "OnDragDrop",
      "OnDragOver",  "OnEndDrag",    "OnEnter",        "OnExit",      "OnMouseDown",
      "OnMouseMove", "OnMouseUp",    "OnResize",       "OnStartDrag"};
  // The comparison covers order as well as content, so moving an entry in the table fails here
  // just as adding one does.
  EXPECT_EQ(names, expected);
}

TEST_F(PlatformPanel, FontEntriesWriteOneFieldAndTurnParentFontOff) {
  auto* panel = NewPanel(50, 20);
  const TPropList& props = TPanel::ClassProperties();
  // Identifiers are passed as TIdent and text as std::string. The second write must build on the
  // first: if it started again from the parent's font, the fuchsia would be lost.
  props.Find("Font.Color")->Set(*panel, TIdent{"clFuchsia"});
  props.Find("Font.Name")->Set(*panel, std::string("DejaVu Sans"));
  EXPECT_FALSE(panel->ParentFont());
  EXPECT_EQ(panel->Font().Color, clFuchsia);
  EXPECT_EQ(panel->Font().Name, "DejaVu Sans");
  EXPECT_EQ(panel->Font().Height, Form->Font.Height) << "the rest comes from the parent's";
}

}  // namespace
