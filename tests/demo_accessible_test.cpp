// The demonstration form as a screen reader reads and uses it: the tree of roles, names, states
// and extents, the announced changes, and the action "click".

#include <BitmapControls/Accessible.h>
#include "DemoFormFixture.h"

namespace {

constexpr TAccessibleStates kShown{asEnabled, asVisible, asShowing};
constexpr TAccessibleStates kButton{asEnabled, asVisible, asShowing, asFocusable};

// The tree flattened depth first: each node with its parent's component name.
struct TRow {
  std::string Component, Parent;
  TAccessible Info;
};
void Flatten(const TAccessibleNode& node, const std::string& parent, std::vector<TRow>& rows) {
  // The form object itself is created unnamed.
  const std::string name = node.Control == Form1 ? "Form1" : node.Control->Name();
  rows.push_back({name, parent, node.Info});
  for (const TAccessibleNode& child : node.Children)
    Flatten(child, name, rows);
}
std::vector<TRow> Rows() {
  std::vector<TRow> rows;
  Flatten(AccessibleTree(*Form1), "", rows);
  return rows;
}
const TAccessible& Find(const std::vector<TRow>& rows, const std::string& component) {
  for (const TRow& r : rows)
    if (r.Component == component) return r.Info;
  ADD_FAILURE() << "no " << component;
  static const TAccessible none;
  return none;
}

std::vector<TRecordedAnnouncement> Taken(std::vector<TRecordedAnnouncement>& log) {
  std::vector<TRecordedAnnouncement> taken;
  taken.swap(log);
  return taken;
}

TEST_F(DemoForm, TheTreeHasEveryComponentWithItsRoleNameAndStates) {
  struct Expect {
    const char *component, *parent;
    TAccessibleRole role;
    const char* name;
    TAccessibleStates states;
  };
  TAccessibleStates focused = kButton;
  focused.Include(asFocused);
  // Only the frame's caption, the labels' and panels' texts and the hints are names; the check
  // boxes have no hint, so their component names stand in. Each group of three is a group of
  // radio buttons.
  const std::vector<Expect> expected{
      {"Form1", "", arFrame, "Test TPanelBmp and Grouping TBtnAni", kShown},
      {"Label1", "Form1", arLabel, "Test Grouping TBtnAni of Type bbBtn", kShown},
      {"Label2", "Form1", arLabel, "Test Grouping TBtnAni of Type bbChkBox", kShown},
      {"PanelHint", "Form1", arPanel, "PanelHint", kShown},
      {"PanelClick", "Form1", arPanel, "PanelClick", kShown},
      {"PanelBmp1", "Form1", arPanel, "PanelBmp1", kShown},
      {"BtnAni1", "PanelBmp1", arRadioButton, "Scene", focused},
      {"BtnAni2", "PanelBmp1", arRadioButton, "Light", kButton},
      {"BtnAni3", "PanelBmp1", arRadioButton, "Animation", kButton},
      {"PnlPrim", "Form1", arPanel, "PnlPrim", kShown},
      {"BtnAni6", "PnlPrim", arRadioButton, "BtnAni6", kButton},
      {"BtnAni4", "PnlPrim", arRadioButton, "BtnAni4", kButton},
      {"BtnAni5", "PnlPrim", arRadioButton, "BtnAni5", kButton},
  };
  const std::vector<TRow> rows = Rows();
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].component);
    EXPECT_EQ(rows[i].Component, expected[i].component);
    EXPECT_EQ(rows[i].Parent, expected[i].parent);
    EXPECT_STREQ(AccessibleRoleName(rows[i].Info.Role), AccessibleRoleName(expected[i].role));
    EXPECT_EQ(rows[i].Info.Name, expected[i].name);
    EXPECT_EQ(rows[i].Info.States.Bits(), expected[i].states.Bits());
    EXPECT_EQ(rows[i].Info.Clickable, expected[i].role == arRadioButton);
  }
}

TEST_F(DemoForm, ExtentsAreOnTheScreen) {
  // The form at 134,110 with its frame (4 wide, caption 23), then each parent's offset.
  const std::vector<std::pair<const char*, TRect>> expected{
      {"Form1", Bounds(134, 110, 436, 300)},
      {"Label1", Bounds(134 + 4 + 30, 110 + 23 + 2, -1, 13)},
      {"BtnAni1", Bounds(134 + 4 + 28 + 2, 110 + 23 + 18 + 12, 40, 35)},
      {"BtnAni4", Bounds(134 + 4 + 28 + 46, 110 + 23 + 180 + 11, 25, 25)},
      // Aligned to the bottom of the client area.
      {"PanelClick", Bounds(134 + 4, 110 + 23 + 273 - 21, 428, 21)},
  };
  const std::vector<TRow> rows = Rows();
  for (const auto& [component, r] : expected) {
    SCOPED_TRACE(component);
    const TRect e = Find(rows, component).Extents;
    EXPECT_EQ(e.Left, r.Left);
    EXPECT_EQ(e.Top, r.Top);
    if (r.Width() >= 0) {
      EXPECT_EQ(e.Width(), r.Width());
    }
    EXPECT_EQ(e.Height(), r.Height());
  }
  Form1->SetBounds(10, 20, Form1->Width(), Form1->Height());
  EXPECT_EQ(Find(Rows(), "BtnAni1").Extents.Left, 10 + 4 + 28 + 2) << "follows the form";
}

TEST_F(DemoForm, ClickPressesTheButtonAndReleasesItsGroup) {
  ClickOn(Form1->BtnAni1);
  ASSERT_TRUE(Form1->BtnAni1->Down());
  Headless->Sounds.clear();
  Headless->Announcements.clear();

  ASSERT_TRUE(Form1->BtnAni2->AccessibleClick());
  Settle();
  // What Enter does: the group changes, the click sounds, OnClick reports it.
  EXPECT_TRUE(Form1->BtnAni2->Down());
  EXPECT_FALSE(Form1->BtnAni1->Down());
  EXPECT_EQ(Headless->Sounds, std::vector<std::string>{"Click.wav"});
  EXPECT_EQ(Form1->PanelClick->Caption(), "Light Button Clicked");
  const std::vector<TRow> rows = Rows();
  EXPECT_TRUE(Find(rows, "BtnAni2").States.Contains(asChecked));
  EXPECT_FALSE(Find(rows, "BtnAni1").States.Contains(asChecked));
  EXPECT_EQ(Find(rows, "PanelClick").Name, "Light Button Clicked");
  EXPECT_EQ(Taken(Headless->Announcements),
            (std::vector<TRecordedAnnouncement>{
                {"BtnAni1", acStates}, {"BtnAni2", acStates}, {"PanelClick", acName}}));
  // The focus stays where it was, as a keyboard's click elsewhere would not move it.
  EXPECT_EQ(Form1->ActiveControl(), Form1->BtnAni1);

  // A check box's click checks it; a disabled one refuses and stays as it is.
  ASSERT_TRUE(Form1->BtnAni4->AccessibleClick());
  EXPECT_TRUE(Find(Rows(), "BtnAni4").States.Contains(asChecked));
  Form1->BtnAni5->SetEnabled(false);
  EXPECT_FALSE(Form1->BtnAni5->AccessibleClick());
  const TAccessible five = Find(Rows(), "BtnAni5");
  EXPECT_FALSE(five.States.Contains(asChecked));
  EXPECT_FALSE(five.States.Contains(asEnabled));
  EXPECT_FALSE(five.States.Contains(asFocusable));
  EXPECT_FALSE(Form1->Label1->AccessibleClick()) << "a label has no action";
}

TEST_F(DemoForm, ChangesAreAnnouncedInOrder) {
  Headless->Announcements.clear();
  // Tab moves the focus to the next button.
  Headless->PressKey(*Form1, VK_TAB);
  EXPECT_EQ(Taken(Headless->Announcements),
            (std::vector<TRecordedAnnouncement>{{"BtnAni1", acStates}, {"BtnAni2", acFocus}}));
  EXPECT_TRUE(Find(Rows(), "BtnAni2").States.Contains(asFocused));

  // A check box clicked with the mouse: it takes the focus, its group changes.
  ClickOn(Form1->BtnAni4);
  const auto clicked = Taken(Headless->Announcements);
  EXPECT_NE(std::find(clicked.begin(), clicked.end(), TRecordedAnnouncement{"BtnAni4", acFocus}),
            clicked.end());
  EXPECT_NE(std::find(clicked.begin(), clicked.end(), TRecordedAnnouncement{"BtnAni4", acStates}),
            clicked.end());

  // A hint change renames the button; hiding, showing and destroying are told. Hiding the
  // focused BtnAni4's panel moves the focus on, past the hidden BtnAni5, round to BtnAni1.
  Form1->BtnAni3->SetHint("Film");
  EXPECT_EQ(Find(Rows(), "BtnAni3").Name, "Film");
  Form1->BtnAni3->SetHint("Film");
  Form1->Label2->SetVisible(false);
  EXPECT_FALSE(Find(Rows(), "Label2").States.Contains(asShowing));
  Form1->PnlPrim->SetVisible(false);
  EXPECT_FALSE(Find(Rows(), "BtnAni5").States.Contains(asShowing)) << "inside a hidden panel";
  EXPECT_TRUE(Find(Rows(), "BtnAni5").States.Contains(asVisible));
  Form1->PnlPrim->SetVisible(true);
  delete Form1->Label1;
  EXPECT_EQ(Taken(Headless->Announcements), (std::vector<TRecordedAnnouncement>{
                                                {"BtnAni3", acName},
                                                {"Label2", acHidden},
                                                {"PnlPrim", acHidden},
                                                {"BtnAni4", acStates},
                                                {"BtnAni1", acFocus},
                                                {"PnlPrim", acShown},
                                                {"Label1", acDestroyed},
                                            }));
  EXPECT_EQ(Rows().size(), 12u);
}

}  // namespace
