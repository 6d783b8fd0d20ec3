// TComboBox: opening and closing the list by mouse and keys, picking, Escape, the keys of the
// closed field, where the list opens, what it covers, and the screen reader's view.

#include <functional>

#include <BitmapControls/ComboBox.h>
#include "PanelTestSupport.h"
#include "TestSupport.h"

using namespace bc;

namespace {

// Drives a combo box on a headless form with simulated mouse and key input, then checks the
// selection, the open list's highlight and the handler calls recorded in a shared log. The fixture
// gives each test a box near the top left, one panel that the open list reaches over and one that
// it does not. Two positions are kept apart throughout: the highlighted line, which moves while
// the list is open, and ItemIndex, which follows once a line is picked. Helpers that aim at a line
// of the list need the list to be open first.
const std::vector<std::string> kItems{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

class PlatformComboBox : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Form->SetClientSize(300, 250);
    // Beneath the list when it opens, and out of its way.
    Beneath = NewPanel(20, 40, clLime);
    // Spans x 200 to 260 and y 150 to 190, so a click at (230, 170) hits it. The list, 145 wide
    // from x 10, ends at x 155 and cannot cover it.
    Beside = NewPanel(200, 150, clAqua);
    Beside->OnClick = [this](TObject*) { Log.push_back("beside"); };
    Combo = new TComboBox(Form);
    Combo->SetName("Combo1");
    Combo->SetParent(Form);
    Combo->SetLeft(10);
    Combo->SetTop(10);
    Combo->SetItems(kItems);
    // Text is read through the Combo member when the handler runs, so the entry shows the
    // selection as it stands at the moment of the call.
    Combo->OnChange = [this](TObject*) { Log.push_back("change " + Combo->Text()); };
    Settle();
  }
  TPanel* NewPanel(int left, int top, TColor color) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(left, top, 60, 40);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(color);
    return panel;
  }
  // The point lies in the field only while the box keeps the place SetUp gave it, x 10 to 155 and
  // y 10 to 31. A test that moves the box has to click for itself.
  void ClickCombo() { Headless->Click(*Form, 40, 20); }
  // The middle of the open list's line of item i, in form coordinates.
  TPoint ListItem(int i) const {
    // The pointer is used unchecked and is null for a box that was not opened yet, so open the
    // list before asking. ItemRect counts from the list's own corner, which is why Left and Top
    // are added below.
    const TListBox* list = Combo->DropDownList();
    const TRect r = list->ItemRect(i);
    return {list->Left() + (r.Left + r.Right) / 2, list->Top() + (r.Top + r.Bottom) / 2};
  }
  void ClickItem(int i) { Headless->Click(*Form, ListItem(i).X, ListItem(i).Y); }
  int Highlighted() const { return Combo->DropDownList()->ItemIndex(); }

  TComboBox* Combo = nullptr;
  TPanel* Beneath = nullptr;
  TPanel* Beside = nullptr;
  // Holds the handler calls in order of arrival. Both handlers write here, so an empty log proves
  // that neither a change nor a click on the panel came through.
  std::vector<std::string> Log;
};

TEST_F(PlatformComboBox, Defaults) {
  TComboBox combo(nullptr);
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_FALSE(combo.DroppedDown());
  EXPECT_EQ(combo.DropDownList(), nullptr);
  EXPECT_EQ(combo.BoundsRect(), Bounds(0, 0, 145, 21));
  EXPECT_TRUE(combo.WantsFocus());
}

TEST_F(PlatformComboBox, AClickOpensTheListBelowAndAClickOnAnItemPicksIt) {
  ClickCombo();
  ASSERT_TRUE(Combo->DroppedDown());
  EXPECT_EQ(Form->ActiveControl(), Combo) << "the focus stays with the field";
  const TListBox* list = Combo->DropDownList();
  // The list hangs from the field's lower edge, 10 + 21 = 31, and takes the field's width. Its
  // height fits all five lines plus the frame above and below.
  EXPECT_EQ(list->BoundsRect(),
            Bounds(10, 31, 145, 5 * list->ItemHeight() + 2 * TListBox::FrameWidth));
  EXPECT_EQ(list->Items(), kItems);
  ClickItem(2);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Log, std::vector<std::string>{"change Charlie"});
  Advance(1000);
  ClickCombo();
  EXPECT_EQ(Highlighted(), 2) << "the list opens on the selection";
  ClickItem(2);
  EXPECT_EQ(Log.size(), 1u) << "the same item again is no change";
}

// A single held press does everything: going down opens the list, moving shifts the highlight and
// letting go picks. Crossing item 1 on the way to item 3 must not be reported.
TEST_F(PlatformComboBox, APressDraggedIntoTheListPicksWhereItIsReleased) {
  Headless->MouseDown(*Form, mbLeft, 40, 20);
  ASSERT_TRUE(Combo->DroppedDown());
  Headless->MouseMove(*Form, ListItem(1).X, ListItem(1).Y);
  Headless->MouseMove(*Form, ListItem(3).X, ListItem(3).Y);
  EXPECT_EQ(Highlighted(), 3);
  EXPECT_TRUE(Log.empty());
  Headless->MouseUp(*Form, mbLeft, ListItem(3).X, ListItem(3).Y);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Log, std::vector<std::string>{"change Delta"});

  Advance(1000);
  Headless->MouseDown(*Form, mbLeft, 40, 20);
  Headless->MouseUp(*Form, mbLeft, 41, 20);
  EXPECT_TRUE(Combo->DroppedDown()) << "released on the field: the list stays open";
}

TEST_F(PlatformComboBox, TheOpenListFollowsThePointer) {
  ClickCombo();
  Headless->MouseMove(*Form, ListItem(3).X, ListItem(3).Y);
  EXPECT_EQ(Highlighted(), 3);
  EXPECT_EQ(Combo->ItemIndex(), -1) << "not picked yet";
  EXPECT_TRUE(Log.empty());
}

TEST_F(PlatformComboBox, EscapeAndAPressBesideTheListCloseItWithoutAChange) {
  // Setting the index from code calls no OnChange; the check for an empty log further down relies
  // on that.
  Combo->SetItemIndex(1);
  ASSERT_TRUE(Combo->SetFocus());
  Headless->PressKey(*Form, VK_F4);
  ASSERT_TRUE(Combo->DroppedDown());
  // Moves the highlight from 1 to 2, so that Escape has a move to throw away.
  Headless->PressKey(*Form, VK_DOWN);
  EXPECT_EQ(Highlighted(), 2);
  Headless->PressKey(*Form, VK_ESCAPE);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 1);

  ClickCombo();
  ASSERT_TRUE(Combo->DroppedDown());
  // The point is on the panel with the click handler. The first click there is used up by closing
  // the list; the same click repeated reaches the panel.
  Headless->Click(*Form, 230, 170);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_TRUE(Log.empty()) << "the press that closes the list reaches nothing beneath";
  Headless->Click(*Form, 230, 170);
  EXPECT_EQ(Log, std::vector<std::string>{"beside"});
}

TEST_F(PlatformComboBox, KeysOpenMoveAndPick) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint16_t, TShiftState>> keys;
    int index;
    std::vector<std::string> log;
  };
  const TShiftState alt{ssAlt};
  // Each case starts closed on item 1. Two presses of Up go to 0 and then stay there, which gives
  // one change, not two. Alt+Down only opens, so the Down after it moves from 1 to 2. Enter, F4
  // and Alt+Up take the highlighted line, Escape drops it, and taking the line already selected
  // reports nothing.
  const Case cases[] = {
      {"down while closed", {{VK_DOWN, {}}}, 2, {"change Charlie"}},
      {"up, up while closed", {{VK_UP, {}}, {VK_UP, {}}}, 0, {"change Alpha"}},
      {"end while closed", {{VK_END, {}}}, 4, {"change Echo"}},
      {"alt+down, down, enter",
       {{VK_DOWN, alt}, {VK_DOWN, {}}, {VK_RETURN, {}}},
       2,
       {"change Charlie"}},
      {"f4, down, down, f4",
       {{VK_F4, {}}, {VK_DOWN, {}}, {VK_DOWN, {}}, {VK_F4, {}}},
       3,
       {"change Delta"}},
      {"f4, home, alt+up", {{VK_F4, {}}, {VK_HOME, {}}, {VK_UP, alt}}, 0, {"change Alpha"}},
      {"f4, end, escape", {{VK_F4, {}}, {VK_END, {}}, {VK_ESCAPE, {}}}, 1, {}},
      {"f4, enter", {{VK_F4, {}}, {VK_RETURN, {}}}, 1, {}},
  };
  ASSERT_TRUE(Combo->SetFocus());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Combo->SetItemIndex(1);
    // Cleared after the index is set back, so the log holds only what the keys of this case cause.
    Log.clear();
    for (const auto& [key, shift] : c.keys) {
      if (Combo->DroppedDown()) {
        EXPECT_EQ(Combo->ItemIndex(), 1) << "the open list's moves are no choice yet";
      }
      Headless->PressKey(*Form, key, shift);
    }
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->ItemIndex(), c.index);
    EXPECT_EQ(Log, c.log);
  }
}

TEST_F(PlatformComboBox, ALetterSelectsWhileClosedAndMovesTheOpenList) {
  ASSERT_TRUE(Combo->SetFocus());
  Headless->TypeText(*Form, "d");
  EXPECT_EQ(Combo->ItemIndex(), 3);
  // The list opens on item 3, so the letter has to move the highlight back to 1 while the
  // selection stays at 3 until Enter.
  Headless->PressKey(*Form, VK_F4);
  Headless->TypeText(*Form, "b");
  EXPECT_EQ(Highlighted(), 1);
  EXPECT_EQ(Combo->ItemIndex(), 3);
  Headless->PressKey(*Form, VK_RETURN);
  EXPECT_EQ(Log, (std::vector<std::string>{"change Delta", "change Bravo"}));
}

TEST_F(PlatformComboBox, TheFocusGoingElsewhereClosesTheList) {
  // Gives Tab another control to land on; the focus leaving is what closes the list here.
  auto* other = new TComboBox(Form);
  other->SetParent(Form);
  other->SetBounds(10, 200, 100, 21);
  ASSERT_TRUE(Combo->SetFocus());
  Headless->PressKey(*Form, VK_F4);
  Headless->PressKey(*Form, VK_DOWN);
  Headless->PressKey(*Form, VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), other);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(PlatformComboBox, TheListOpensAboveWhereThereIsMoreRoomThere) {
  // The field now spans y 200 to 221 in a form 250 high, leaving 29 pixels below and 200 above.
  // The list therefore ends at the field's top edge.
  Combo->SetTop(200);
  ClickCombo();
  EXPECT_FALSE(Combo->DroppedDown()) << "the click missed the field";
  Headless->Click(*Form, 40, 210);
  ASSERT_TRUE(Combo->DroppedDown());
  const TListBox* list = Combo->DropDownList();
  EXPECT_EQ(list->Top() + list->Height(), 200);
}

TEST_F(PlatformComboBox, TheOpenListCoversWhatLiesBeneathUntilItCloses) {
  EXPECT_EQ(FormPixel(30, 50), clLime);
  ClickCombo();
  EXPECT_EQ(FormPixel(30, 50), ColorToRGB(clWindow));
  ClickItem(0);
  EXPECT_EQ(FormPixel(30, 50), clLime);
  // Only the left 129 pixels of the field are searched for the text colour; the last 16 are left
  // out.
  const TRect field = Bounds(10, 10, 145 - 16, 21);
  EXPECT_FALSE(ColorExtent(Form->Surface(), field, ColorToRGB(clWindowText)).IsEmpty())
      << "the field shows the pick";
}

// A pick calls OnClick before OnChange. When the OnClick handler deletes the box, the code that
// called it must not touch the box again, so OnChange must stay silent. Each way of picking is
// tried, since each unwinds through different input handling.
TEST_F(PlatformComboBox, AHandlerMayDestroyTheComboBoxThatPicked) {
  struct Case {
    const char* name;
    std::function<void()> pick;
  };
  const Case cases[] = {
      {"a click on an item",
       [this] {
         ClickCombo();
         ClickItem(2);
       }},
      {"a press dragged into the list",
       [this] {
         Headless->MouseDown(*Form, mbLeft, 40, 20);
         Headless->MouseUp(*Form, mbLeft, ListItem(2).X, ListItem(2).Y);
       }},
      {"enter",
       [this] {
         Headless->PressKey(*Form, VK_F4);
         Headless->PressKey(*Form, VK_DOWN);
         Headless->PressKey(*Form, VK_RETURN);
       }},
      {"down while closed", [this] { Headless->PressKey(*Form, VK_DOWN); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lies exactly over the box from SetUp, which stays on the form. Every round needs a new one
    // because the round before deleted its own, leaving Combo dangling until this assignment.
    Combo = new TComboBox(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 145, 21);
    Combo->SetItems(kItems);
    ASSERT_TRUE(Combo->SetFocus());
    Combo->OnClick = [this](TObject*) { delete Combo; };
    Combo->OnChange = [this](TObject*) { Log.push_back("change after all"); };
    // Turns false once the box is destroyed, so it can be tested after the pick when the plain
    // pointer no longer may be used.
    const TComponentRef<TComboBox> alive(Combo);
    c.pick();
    EXPECT_FALSE(alive);
    EXPECT_EQ(Form->ControlCount(), 3) << "the two panels and the first combo box are left";
    EXPECT_TRUE(Log.empty());
    Advance(1000);
  }
}

TEST_F(PlatformComboBox, AScreenReaderReadsAComboBoxNamedByItsSelection) {
  Combo->SetItemIndex(4);
  TAccessible info;
  Combo->DescribeAccessible(info);
  EXPECT_STREQ(AccessibleRoleName(info.Role), "combo box");
  EXPECT_EQ(info.Name, "Echo");
}

}  // namespace
