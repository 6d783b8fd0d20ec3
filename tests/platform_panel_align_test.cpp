// Alignment of children in windowed controls: the order of the sides, the client area inside a
// panel's frame, and when the children are placed again.

#include <functional>

#include <BitmapControls/Image.h>
#include <BitmapControls/Panel.h>
#include "PanelTestSupport.h"
#include "TestSupport.h"

using namespace bc;

namespace {

// The tests put panels on the fixture's form, whose client area is 200 x 100, and compare the
// bounds that alignment gives them. The expected numbers rest on that size and on a panel's
// default raised bevel of 1, so changing either shifts expectations throughout.
class PlatformPanelAlign : public HeadlessTest {
 protected:
  // The form owns the panel whatever its parent is. Align is set last, so an aligned panel leaves
  // (3, 4) at once and one with alNone stays there. alTop and alBottom keep h and replace w;
  // alLeft and alRight keep w and replace h.
  TPanel* NewPanel(TWinControl* parent, TAlign align, int w, int h) {
    auto* p = new TPanel(Form);
    p->SetParent(parent);
    p->SetBounds(3, 4, w, h);
    p->SetAlign(align);
    return p;
  }
};

TEST_F(PlatformPanelAlign, SidesAreFilledTopBottomLeftRightThenTheRest) {
  // Inserted in another order than they are placed.
  auto* client = NewPanel(Form, alClient, 10, 10);
  auto* left = NewPanel(Form, alLeft, 20, 10);
  auto* bottom = NewPanel(Form, alBottom, 10, 10);
  auto* right = NewPanel(Form, alRight, 25, 10);
  auto* top = NewPanel(Form, alTop, 10, 15);
  auto* free = NewPanel(Form, alNone, 10, 10);
  // Top and bottom take the full width first, leaving 100 - 15 - 10 = 75 rows from y = 15. Left
  // and right share those rows, and the client gets 200 - 20 - 25 = 155 columns from x = 20.
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 15));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 90, 200, 10));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 15, 20, 75));
  EXPECT_EQ(right->BoundsRect(), Bounds(175, 15, 25, 75));
  EXPECT_EQ(client->BoundsRect(), Bounds(20, 15, 155, 75));
  EXPECT_EQ(free->BoundsRect(), Bounds(3, 4, 10, 10));
}

TEST_F(PlatformPanelAlign, ControlsOnOneSideStackInTheOrderTheyLie) {
  auto* lower = NewPanel(Form, alNone, 10, 10);
  lower->SetTop(50);
  lower->SetAlign(alTop);
  auto* upper = NewPanel(Form, alNone, 10, 20);
  // Once aligned alone, lower lies at 0, so both panels have Top 0 here. The test expects the one
  // aligned last to go first on such a tie.
  upper->SetTop(0);
  upper->SetAlign(alTop);
  EXPECT_EQ(upper->BoundsRect(), Bounds(0, 0, 200, 20));
  EXPECT_EQ(lower->BoundsRect(), Bounds(0, 20, 200, 10));
  // Moving one below the other reorders them.
  upper->SetTop(40);
  // The 40 counts only against lower's Top of 20: upper becomes second and lands at 10, directly
  // under lower's 10 rows.
  EXPECT_EQ(lower->BoundsRect(), Bounds(0, 0, 200, 10));
  EXPECT_EQ(upper->BoundsRect(), Bounds(0, 10, 200, 20));
}

// The inset on each side is the frame (2 for bsSingle) plus the border plus BevelWidth for each
// bevel that is not bvNone. Two bevels of 2 and a border of 3 give 7, so 100 x 60 leaves 86 x 46.
TEST_F(PlatformPanelAlign, AClientChildFillsTheAreaInsideFrameBorderAndBevels) {
  const struct {
    const char* Name;
    TPanelBevel Outer, Inner;
    int BevelWidth, BorderWidth;
    TBorderStyle Style;
    TRect Expected;
  } cases[] = {
      {"default bevel", bvRaised, bvNone, 1, 0, bsNone, Bounds(1, 1, 98, 58)},
      {"no bevel", bvNone, bvNone, 1, 0, bsNone, Bounds(0, 0, 100, 60)},
      {"two bevels of 2, border 3", bvRaised, bvLowered, 2, 3, bsNone, Bounds(7, 7, 86, 46)},
      {"inner bevel only, border 1", bvNone, bvRaised, 3, 1, bsNone, Bounds(4, 4, 92, 52)},
      {"single frame and default bevel", bvRaised, bvNone, 1, 0, bsSingle, Bounds(3, 3, 94, 54)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* panel = NewPanel(Form, alNone, 100, 60);
    auto* child = new TImage(Form);
    child->SetParent(panel);
    child->SetAlign(alClient);
    // The child is aligned before the frame is set up, so the setters themselves have to place it
    // again. With the order reversed, only the first placement would be tested.
    panel->SetBevelOuter(c.Outer);
    panel->SetBevelInner(c.Inner);
    panel->SetBevelWidth(c.BevelWidth);
    panel->SetBorderWidth(c.BorderWidth);
    panel->SetBorderStyle(c.Style);
    EXPECT_EQ(child->BoundsRect(), c.Expected) << "moved as the frame changed";
    delete panel;
  }
}

TEST_F(PlatformPanelAlign, ABottomPanelSpansTheWidthAtTheBottomAndFollowsTheForm) {
  // The 428 is ignored: alBottom takes the parent's width and keeps the height, so Top is 100 - 21
  // = 79, and 150 - 21 = 129 after the form grows.
  auto* status = NewPanel(Form, alBottom, 428, 21);
  EXPECT_EQ(status->BoundsRect(), Bounds(0, 79, 200, 21));
  Form->SetClientSize(300, 150);
  EXPECT_EQ(status->BoundsRect(), Bounds(0, 129, 300, 21));
  Settle();
  // The raised bevel has its highlight on the panel's first row, 129, and its shadow on the last,
  // 149. Row 128 is still the white form.
  EXPECT_EQ(FormPixel(150, 129), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(FormPixel(150, 149), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FormPixel(150, 128), clWhite);
}

TEST_F(PlatformPanelAlign, ChildrenMoveWhenAnAlignedSiblingChangesSizeOrVisibility) {
  auto* top = NewPanel(Form, alTop, 10, 20);
  auto* client = NewPanel(Form, alClient, 10, 10);
  top->SetHeight(30);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 30, 200, 70));
  top->SetWidth(50);
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 30)) << "the width is the parent's";
  top->SetVisible(false);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 200, 100));
  top->SetVisible(true);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 30, 200, 70));
  top->SetAlign(alNone);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 200, 100));
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 30)) << "an unaligned control keeps its place";
  // By now top is 200 wide and alLeft keeps the width, so the client has no room until top is
  // deleted.
  top->SetAlign(alLeft);
  delete top;
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 200, 100)) << "a removed child gives its room back";
}

TEST_F(PlatformPanelAlign, NestedPanelsFollowTheirParentsSize) {
  auto* outer = NewPanel(Form, alClient, 10, 10);
  auto* inner = NewPanel(outer, alRight, 30, 10);
  // The outer panel's bevel takes 1 on every side: 200 - 1 - 30 = 169 and 100 - 2 = 98. A new form
  // size reaches inner in two steps, through outer.
  EXPECT_EQ(inner->BoundsRect(), Bounds(169, 1, 30, 98));
  Form->SetClientSize(100, 50);
  EXPECT_EQ(inner->BoundsRect(), Bounds(69, 1, 30, 48));
}

TEST_F(PlatformPanelAlign, PlacingControlsWhereTheyAreChangesNothing) {
  auto* top = NewPanel(Form, alTop, 10, 20);
  NewPanel(top, alClient, 10, 10);
  int resizes = 0;
  top->OnResize = [&](TObject*) { ++resizes; };
  // Clears the painting left over from building the panels, so that a pending paint below can only
  // come from the calls that follow.
  Settle();
  top->SetBounds(0, 0, 200, 20);
  top->SetHeight(20);
  Form->Realign();
  top->Realign();
  EXPECT_FALSE(Form->PaintPending());
  EXPECT_EQ(resizes, 0);
}

TEST_F(PlatformPanelAlign, OnResizeComesAfterTheChildrenArePlaced) {
  auto* panel = NewPanel(Form, alNone, 50, 50);
  auto* child = NewPanel(panel, alClient, 10, 10);
  int seen = 0;
  panel->OnResize = [&](TObject*) { seen = child->Width(); };
  panel->SetWidth(80);
  // 80 less a bevel of 1 on both sides. A handler run before the alignment would still see 48,
  // from the old width of 50.
  EXPECT_EQ(seen, 78);
}

TEST_F(PlatformPanelAlign, AnOnResizeMayDestroyAnyControlOrTheFormWhileTheyAreAligned) {
  // A form with a top panel, a client panel holding a client panel, and a free panel.
  struct Case {
    const char* name;
    std::function<void()> arrange, act;
    std::vector<const char*> survivors;
  };
  // Declared outside the loop because the lambdas capture them by reference: each case fills them
  // anew, and a handler reads the pointer when it runs.
  TPanel *top = nullptr, *client = nullptr, *inner = nullptr, *other = nullptr;
  const auto grow = [&] { Form->SetClientSize(300, 150); };
  // The constraint has to resize the form at once, or the handlers of the two cases that use it
  // would not run.
  const auto constrain = [&] { Form->SetConstraints({400, 0, 0, 0}); };
  const auto killForm = [&](TObject*) { delete Form; };
  const std::vector<Case> cases{
      {"the top panel's OnResize destroys the form", [&] { top->OnResize = killForm; }, grow, {}},
      {"the top panel's OnResize destroys itself",
       [&] { top->OnResize = [&](TObject*) { delete top; }; },
       grow,
       {"Form", "Client", "Inner", "Other"}},
      {"the inner panel's OnResize destroys its parent",
       [&] { inner->OnResize = [&](TObject*) { delete client; }; },
       grow,
       {"Form", "Top", "Inner", "Other"}},
      {"the inner panel's OnResize destroys the form",
       [&] { inner->OnResize = killForm; },
       grow,
       {}},
      {"the form's OnResize destroys it on a constraint change",
       [&] { Form->OnResize = killForm; },
       constrain,
       {}},
      {"the client panel's OnResize destroys the form on a constraint change",
       [&] { client->OnResize = killForm; },
       constrain,
       {}},
      {"a sibling's OnResize destroys the control being moved",
       [&] { client->OnResize = [&](TObject*) { delete top; }; },
       [&] { top->SetParent(other); },
       {"Form", "Client", "Inner", "Other"}},
      {"a sibling's OnResize destroys the control's new parent",
       [&] { client->OnResize = [&](TObject*) { delete other; }; },
       [&] { top->SetParent(other); },
       {"Form", "Top", "Client", "Inner"}},
      {"the room a destroyed panel gives back resizes a sibling that destroys the form",
       [&] { client->OnResize = killForm; },
       [&] { delete top; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have destroyed the form, so each one starts from a new fixture. The
    // first TearDown answers the framework's own SetUp, and the framework's TearDown answers the
    // last SetUp here.
    TearDown();
    SetUp();
    top = NewPanel(Form, alTop, 10, 20);
    top->SetName("Top");
    client = NewPanel(Form, alClient, 10, 10);
    client->SetName("Client");
    inner = NewPanel(client, alClient, 10, 10);
    inner->SetName("Inner");
    other = NewPanel(Form, alNone, 10, 10);
    other->SetName("Other");
    // These references turn false when their component is destroyed, where the plain pointers
    // would dangle. They must be taken before act, which may delete what they refer to.
    const TComponentRef<TForm> form(Form);
    const TComponentRef<TPanel> panels[] = {top, client, inner, other};
    c.arrange();
    c.act();
    std::vector<std::string> survivors;
    if (form) survivors.push_back("Form");
    for (const TComponentRef<TPanel>& p : panels)
      if (p) survivors.push_back(p->Name());
    EXPECT_EQ(survivors, std::vector<std::string>(c.survivors.begin(), c.survivors.end()));
    // What is left is placed as if the destroyed control had never been there.
    if (form && panels[1] && !panels[0]) {
      // Reached when Top is gone but the form and Client are left. Client then fills 300 x 150
      // after grow, or 200 x 100 when top was destroyed on its way to another parent.
      EXPECT_EQ(panels[1]->BoundsRect(), Bounds(0, 0, Form->ClientWidth(), Form->ClientHeight()));
    }
  }
}

}  // namespace
