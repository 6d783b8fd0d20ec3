// Placing components from the palette by a click or a drag, the band inside a panel, the
// components that are not controls (a timer) deleted, copied and pasted, and the general
// controls of the class table written and read back.

#include <memory>

#include <BitmapControls/ComboBox.h>
#include <BitmapControls/Edit.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/ListBox.h>
#include <BitmapControls/Streaming.h>
#include "DesignerFixture.h"

namespace {

// A panel on the form, a host panel holding two panels (one of them holding a label), and a
// timer; Panel1 and Panel3 take those names of the panels placed.
const char* const kPalette = R"(object Palette: TForm1
  Left = 0
  Top = 0
  Width = 308
  Height = 227
  Color = clWhite
  object Panel1: TPanel
    Left = 16
    Top = 16
    Width = 40
    Height = 24
  end
  object Host: TPanel
    Left = 16
    Top = 64
    Width = 200
    Height = 120
    object Panel3: TPanel
      Left = 8
      Top = 8
      Width = 32
      Height = 16
    end
    object Deep: TPanel
      Left = 60
      Top = 8
      Width = 120
      Height = 80
      object Note: TLabel
        Left = 10
        Top = 10
        Width = 40
        Height = 13
        AutoSize = False
      end
    end
  end
  object Timer1: TTimer
  end
end
)";

// Each test begins with kPalette open and painted from a file of its own. The mouse and key
// helpers take the form's coordinates and settle after acting, so what follows sees the form
// already updated.
class DesignerPalette : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    File = Write("palette.form", kPalette);
    Designer.Open(File);
    Settle();
  }
  // The pointer is moved to the place first, as a real press would find it, and the button stays
  // down until Release.
  void Press(TPoint p, TShiftState shift = {}) {
    Headless->MouseMove(Form(), p.X, p.Y);
    Headless->MouseDown(Form(), mbLeft, p.X, p.Y, shift);
    Settle();
  }
  void Release(TPoint p, TShiftState shift = {}) {
    Headless->MouseUp(Form(), mbLeft, p.X, p.Y, shift);
    Settle();
  }
  // Passes through the halfway point, so the drag is made of two moves and not one jump: from (20,
  // 150) to (30, 160) it goes by way of (25, 155). The shift state goes with the press and the
  // release, not with the moves.
  void DragFromTo(TPoint from, TPoint to, TShiftState shift = {}) {
    Press(from, shift);
    Headless->MouseMove(Form(), (from.X + to.X) / 2, (from.Y + to.Y) / 2);
    Headless->MouseMove(Form(), to.X, to.Y);
    Release(to, shift);
  }
  void Key(uint16_t key, TShiftState shift = {}) {
    Headless->PressKey(Form(), key, shift);
    Settle();
  }
  // The name must be that of a windowed control, since the result is dereferenced. A label such as
  // Note would not do.
  TWinControl& Container(const char* name) { return *Get(name).AsWinControl(); }
  // The one component selected, which must be the one just placed.
  TComponent& Placed() {
    const std::vector<TComponent*> selected = Designer.SelectedComponents();
    // Throws because the assertions of the test library that leave a function cannot be used in
    // one that returns a value.
    if (selected.size() != 1) throw std::runtime_error("not one component selected");
    return *selected[0];
  }
  // The size of a new one made as the reader makes it (a label sized to its empty caption).
  static TRect DefaultBounds(const std::string& className) {
    // Made without an owner, so the pointer here is what frees it.
    const std::unique_ptr<TComponent> probe(FindClass(className)(nullptr));
    // The loading state has to be set before Loaded is called, as when a description is read; that
    // is when a label takes the size of its text.
    probe->SetLoading();
    probe->Loaded();
    // The cast throws for a class that is not a control, so a timer cannot be measured this way.
    const auto& c = dynamic_cast<const TControl&>(*probe);
    return c.BoundsRect();
  }
  Names ComponentNames() {
    Names names;
    for (int i = 0; i < Form().ComponentCount(); ++i)
      names.push_back(Form().Components(i)->Name());
    return names;
  }

  // The path of the open description: saves go to it, and a second designer opens it to check what
  // was written.
  std::string File;
};

TEST_F(DesignerPalette, AClickPlacesTheClassAtItsOwnSizeInsideTheContainerUnderThePress) {
  // Presses are in the form's coordinates, results in the parent's. Host stands at (16, 64), so a
  // press at (30, 170) places at (14, 106). Deep is at (60, 8) inside Host, hence at (76, 72) on
  // the form, and a press at (100, 140) places at (24, 68). The press at (90, 85) hits Note, which
  // begins at (86, 82), and still counts from Deep: (14, 13).
  const struct {
    const char* className;
    TPoint press;
    const char* parent;
    TPoint at;
  } cases[] = {
      {"TImageAni", {250, 20}, "Palette", {250, 20}},
      {"TLabel", {30, 170}, "Host", {14, 106}},
      {"TBtnAni", {100, 140}, "Deep", {24, 68}},
      {"TPanel", {30, 79}, "Panel3", {6, 7}},
      // Over a label: it holds no controls, its panel does.
      {"TEdit", {90, 85}, "Deep", {14, 13}},
      {"TLabel", {20, 20}, "Panel1", {4, 4}},
  };
  const std::string before = Designer.Description();
  // Each case ends with an undo, so each begins from the same form and an empty list of changes.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " in " + c.parent);
    Designer.SetPlacing(c.className);
    ClickAt(c.press);
    EXPECT_TRUE(Designer.Placing().empty()) << "placing ends with the placement";
    const auto& placed = dynamic_cast<TControl&>(Placed());
    EXPECT_STREQ(placed.ClassName(), c.className);
    // Asserted, because the parent's name is read through this pointer on the next line.
    ASSERT_NE(placed.Parent(), nullptr);
    EXPECT_EQ(placed.Parent()->Name(), c.parent);
    const TRect size = DefaultBounds(c.className);
    EXPECT_EQ(placed.BoundsRect(), Bounds(c.at.X, c.at.Y, size.Width(), size.Height()));
    // The form owns what is placed however deep its parent lies; parent and owner differ inside a
    // panel.
    EXPECT_EQ(placed.Owner(), &Form());
    EXPECT_TRUE(placed.ComponentState().Contains(csDesigning));
    EXPECT_TRUE(Designer.Modified());
    Designer.Undo();
    EXPECT_EQ(Designer.Description(), before) << "one change";
    EXPECT_FALSE(Designer.CanUndo());
  }
}

TEST_F(DesignerPalette, ADragPlacesTheDraggedBoundsInTheParentsCoordinatesSnappedOnTheGrid) {
  // Inside Host its origin (16, 64) is taken off: (30, 150) to (120, 175) becomes (14, 86) to
  // (104, 111). Snapping rounds each edge to the nearest multiple of 8, so (14, 86) to (103, 110)
  // becomes (16, 88) to (104, 112). In the last case left and right both round to 232, and the
  // empty width is widened to one cell, 232 to 240; top and bottom round to 8 and 16, which is a
  // cell already.
  const struct {
    const char* name;
    TPoint from, to;
    bool snap;
    const char* parent;
    TRect bounds;
  } cases[] = {
      {"on the form", {230, 10}, {290, 50}, false, "Palette", Rect(230, 10, 290, 50)},
      {"drawn up and left", {290, 50}, {230, 10}, false, "Palette", Rect(230, 10, 290, 50)},
      {"inside a panel, by its press",
       {30, 150},
       {120, 175},
       false,
       "Host",
       Rect(14, 86, 104, 111)},
      {"snapped in the panel's coordinates",
       {30, 150},
       {119, 174},
       true,
       "Host",
       Rect(16, 88, 104, 112)},
      {"snapped to no size is one cell",
       {230, 10},
       {233, 13},
       true,
       "Palette",
       Rect(232, 8, 240, 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in each case, since the one before may have left it the other way.
    Designer.SetSnapToGrid(c.snap);
    Designer.SetPlacing("TPanel");
    DragFromTo(c.from, c.to);
    const auto& placed = dynamic_cast<TControl&>(Placed());
    // The parent is chosen by where the drag began.
    EXPECT_EQ(placed.Parent()->Name(), c.parent);
    EXPECT_EQ(placed.BoundsRect(), c.bounds);
    EXPECT_TRUE(Designer.Placing().empty());
    Designer.Undo();
  }
  // Moved less than 3 pixels either way: a click, at the class's own size.
  Designer.SetSnapToGrid(false);
  Designer.SetPlacing("TPanel");
  // Two pixels each way stay under the limit. The panel lies where the button went down, (240,
  // 150), not where it was released.
  DragFromTo({240, 150}, {242, 152});
  const TRect size = DefaultBounds("TPanel");
  EXPECT_EQ(dynamic_cast<TControl&>(Placed()).BoundsRect(),
            Bounds(240, 150, size.Width(), size.Height()));
}

TEST_F(DesignerPalette, TheBandOfAPlacingDragIsShownWhileDragging) {
  // Black pixels on the band's top edge, away from where the placed panel's handles come.
  const auto edgeDots = [this] {
    // Counts over 18 pixels at y = 120, the height of the press. They lie between the corner of
    // the band at x = 230 and its middle at x = 260.
    int dots = 0;
    for (int x = 236; x < 254; ++x)
      dots += Form().Surface().Pixel(x, 120) == clBlack;
    return dots;
  };
  Designer.SetPlacing("TPanel");
  Press({230, 120});
  Headless->MouseMove(Form(), 290, 200);
  Settle();
  // The band is dotted, so some of the 18 pixels must be black, not all of them.
  EXPECT_GT(edgeDots(), 4);
  // The point is the middle of the band, over bare form, so it must keep the form's white.
  EXPECT_EQ(Form().Surface().Pixel(260, 160), clWhite) << "what it covers stays as painted";
  Release({290, 200});
  EXPECT_EQ(edgeDots(), 0) << "the band is gone with the release";
}

TEST_F(DesignerPalette, PlacedNamesAreTheClassNameWithTheFirstFreeNumber) {
  Names placed;
  for (const char* className : {"TPanel", "TPanel", "TPanel", "TTimer", "TComboBox", "TComboBox"})
    placed.push_back(Designer.Place(className, Form(), Bounds(200, 10, 20, 20))->Name());
  // The search starts at 1 for each class and skips names in use anywhere on the form: the first
  // panel gets 2, the next finds 3 taken inside Host and gets 4, the third 5.
  EXPECT_EQ(placed, (Names{"Panel2", "Panel4", "Panel5", "Timer2", "ComboBox1", "ComboBox2"}))
      << "Panel1 and Panel3 (inside Host) and Timer1 are taken";
  // A placement undone frees its name again.
  Designer.Undo();
  // Had the undone name stayed reserved, the number here would be 3.
  EXPECT_EQ(Designer.Place("TComboBox", Form(), {})->Name(), "ComboBox2");
}

TEST_F(DesignerPalette, APlacementIsOneChangeUndoneRedoneSavedAndReadBack) {
  const std::string before = Designer.Description();
  // Selects something else first, so that the undo has an earlier selection to bring back.
  Designer.SelectComponents({&Get("Panel1")});
  // A label sizes itself to its caption once loaded: placed, as when it is read back.
  auto* placed =
      dynamic_cast<TControl*>(Designer.Place("TLabel", Container("Deep"), Bounds(5, 50, 30, 12)));
  ASSERT_NE(placed, nullptr);
  // The label may change the 30 by 12 asked for, so just its left and top are checked against the
  // request; the whole rectangle is kept to compare with the one read back.
  const TRect bounds = placed->BoundsRect();
  EXPECT_EQ(bounds.Left, 5);
  EXPECT_EQ(bounds.Top, 50);
  EXPECT_EQ(Designer.SelectedComponents(), std::vector<TComponent*>{placed});
  EXPECT_TRUE(placed->ComponentState().Contains(csDesigning));
  EXPECT_FALSE(placed->ComponentState().Contains(csLoading));
  const std::string after = Designer.Description();
  // Six spaces are three levels of two: the label is inside Deep, Deep inside Host, Host inside
  // the form.
  EXPECT_NE(after.find("      object Label1: TLabel\n        Left = 5\n        Top = 50\n"),
            std::string::npos)
      << after;

  Designer.Undo();
  EXPECT_EQ(Designer.Description(), before);
  // From the undo on the label is looked up by name and the earlier pointer is left alone, since
  // the component it pointed to is gone from the form.
  EXPECT_EQ(Find("Label1"), nullptr);
  EXPECT_EQ(Selected(), Names{"Panel1"}) << "the selection before the placement";
  EXPECT_FALSE(Designer.CanUndo()) << "one change";
  Designer.Redo();
  EXPECT_EQ(Designer.Description(), after);
  EXPECT_EQ(Selected(), Names{"Label1"});

  Designer.Save();
  // A second designer has just the file to go by, so what it shows was really written.
  TDesigner again;
  again.Open(File);
  EXPECT_EQ(again.Description(), after);
  EXPECT_EQ(Get("Label1", &again).Parent()->Name(), "Deep");
  EXPECT_EQ(Get("Label1", &again).BoundsRect(), bounds);
}

TEST_F(DesignerPalette, EscapeEndsPlacingAndTheNextClickSelects) {
  Designer.SetPlacing("TPanel");
  // Pressed before any mouse button, this ends placing while no drag is under way.
  Key(VK_ESCAPE);
  EXPECT_TRUE(Designer.Placing().empty());
  ClickOn("Panel1");
  EXPECT_EQ(Selected(), Names{"Panel1"});

  // In the middle of a drag: the release places nothing.
  Designer.SetPlacing("TPanel");
  Press({230, 10});
  Headless->MouseMove(Form(), 290, 50);
  // The button is still down here; the release that follows must not finish the placement.
  Key(VK_ESCAPE);
  Release({290, 50});
  EXPECT_TRUE(Designer.Placing().empty());
  // Panel2 is the name a panel placed now would have been given.
  EXPECT_EQ(Find("Panel2"), nullptr);
  EXPECT_FALSE(Designer.CanUndo());
  // The left edge of the band ran along x = 230 from y = 10 to y = 50; the rows between its ends
  // are searched for leftover black.
  for (int y = 12; y < 48; ++y)
    ASSERT_NE(Form().Surface().Pixel(230, y), clBlack) << "no band left painted at " << y;
}

TEST_F(DesignerPalette, APlacementThatCannotBeIsRefusedWithTheFormAsItWas) {
  TDesigner other;
  // Its new form is called Form1, the name the last case looks for in the message.
  other.New();
  // Serves twice: Edit1 is the windowed control that can hold nothing, and its placement is the
  // one change that each refusal below must leave on top of the undo list.
  Designer.Place("TEdit", Form(), Bounds(220, 10, 60, 20));
  const std::string before = Designer.Description();
  // Parents by name, found again after each undo and redo: the other designer's form by its own.
  const struct {
    const char* name;
    const char* className;
    const char* parent;
    const char* message;
  } cases[] = {
      {"a class not registered", "TNoSuchThing", "Palette", "TNoSuchThing"},
      {"a windowed control that holds none", "TPanel", "Edit1", "Edit1"},
      {"another form", "TPanel", "Form1", "Form1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resolved anew in each pass, because the undo and redo at the end of the pass take Edit1 away
    // and bring it back.
    TWinControl& parent = std::string(c.parent) == "Palette" ? Form()
                          : std::string(c.parent) == "Form1" ? *other.Form()
                                                             : Container(c.parent);
    try {
      Designer.Place(c.className, parent, Bounds(1, 1, 10, 10));
      ADD_FAILURE() << "placed";
    } catch (const EInvalidOperation& e) {
      // The message has to name the class or the control at fault; its other words are left open.
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
    EXPECT_EQ(Designer.Description(), before);
    // A refused placement that had still recorded a change would be undone here in place of the
    // edit's, and Edit1 would remain.
    Designer.Undo();
    EXPECT_EQ(Find("Edit1"), nullptr) << "the placement before is the one to undo";
    Designer.Redo();
  }
  // From the palette: the error box names the class, and placing ends.
  Designer.SetPlacing("TNoSuchThing");
  // The same refusal reached by the mouse has no caller to catch an exception, so it must come out
  // as a box.
  ClickAt({250, 150});
  ASSERT_EQ(Headless->Boxes.size(), 1u);
  EXPECT_EQ(Headless->Boxes[0].Kind, mtError);
  EXPECT_NE(Headless->Boxes[0].Text.find("TNoSuchThing"), std::string::npos);
  EXPECT_TRUE(Designer.Placing().empty());
  EXPECT_EQ(Designer.Description(), before);
}

TEST_F(DesignerPalette, CtrlDragsABandInsideThePanelUnderThePress) {
  // On the form Panel3 covers 24 to 56 across and 72 to 88 down, Deep 76 to 196 and 72 to 152. The
  // first band, 20 to 100 by 70 to 150, reaches both; the second ends at 40 across, short of Deep.
  // Touching is enough, as the first band does not cover Deep whole. A band takes the direct
  // children of the panel it began in: the one drawn on the form selects Host and not the panels
  // within it.
  const struct {
    const char* name;
    TPoint from, to;
    TShiftState shift;
    Names selected;
  } cases[] = {
      {"inside the host, over both panels", {20, 150}, {100, 70}, {ssCtrl}, {"Panel3", "Deep"}},
      {"inside the host, touching one", {20, 150}, {40, 70}, {ssCtrl}, {"Panel3"}},
      {"inside the inner panel", {170, 140}, {80, 80}, {ssCtrl}, {"Note"}},
      {"begun over a label in it", {90, 85}, {175, 145}, {ssCtrl}, {"Note"}},
      {"on the form's background", {300, 200}, {20, 100}, {ssCtrl}, {"Host"}},
      {"without Ctrl on the form", {300, 200}, {20, 100}, {}, {"Host"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A click away from the panels first, so that no case starts with the selection the one before
    // it made.
    ClickAt({300, 10});
    DragFromTo(c.from, c.to, c.shift);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_FALSE(Designer.CanUndo()) << "selecting is no change";
  }
  // A plain press on a panel selects it and drags it.
  DragFromTo({20, 150}, {30, 160});
  EXPECT_EQ(Selected(), Names{"Host"});
  // Host stood at (16, 64) and the drag went 10 each way, so it ends at (26, 74) with its size
  // kept.
  EXPECT_EQ(Get("Host").BoundsRect(), Bounds(26, 74, 200, 120));
}

TEST_F(DesignerPalette, ATimerSelectedIsDeletedCopiedCutAndPasted) {
  // Looked up through the form's components, since a timer is not a control.
  TComponent* timer = Form().FindComponent("Timer1");
  ASSERT_NE(timer, nullptr);
  const std::string before = Designer.Description();

  Designer.SelectComponents({timer});
  Designer.Copy();
  // The clipboard holds the component as description text, here without a single property line.
  EXPECT_EQ(Headless->Clipboard, "object Timer1: TTimer\nend\n");
  Designer.Paste();
  ASSERT_EQ(Designer.SelectedComponents().size(), 1u);
  // Timer1 is still on the form, so the pasted one takes the next free number.
  EXPECT_EQ(Designer.SelectedComponents()[0]->Name(), "Timer2");
  EXPECT_NE(dynamic_cast<TTimer*>(Designer.SelectedComponents()[0]), nullptr);

  // With a panel, in one change: both go, and come back together.
  Designer.SelectComponents({Form().FindComponent("Timer2"), &Get("Panel1")});
  Key(VK_DELETE);
  EXPECT_EQ(Form().FindComponent("Timer2"), nullptr);
  EXPECT_EQ(Find("Panel1"), nullptr);
  Key('Z', {ssCtrl});
  EXPECT_NE(Form().FindComponent("Timer2"), nullptr);
  // Selected lists controls by name and leaves the timer out; that it is selected too shows in the
  // count of components on the next line.
  EXPECT_EQ(Selected(), Names{"Panel1"});
  EXPECT_EQ(Designer.SelectedComponents().size(), 2u) << "the timer is selected again too";

  // Found again by name, because the deletion and its undo lie between this and the earlier
  // lookup.
  Designer.SelectComponents({Form().FindComponent("Timer2")});
  Designer.Cut();
  EXPECT_EQ(Headless->Clipboard, "object Timer2: TTimer\nend\n");
  EXPECT_EQ(Form().FindComponent("Timer2"), nullptr);
  Designer.Undo();
  EXPECT_NE(Form().FindComponent("Timer2"), nullptr);
  // The first undo brought back the timer that was cut, this one takes away the pasted one. The
  // deletion was undone already and copying is no change, so nothing is left to undo.
  Designer.Undo();
  EXPECT_EQ(Designer.Description(), before);
  EXPECT_FALSE(Designer.CanUndo());
}

TEST_F(DesignerPalette, TheGeneralControlsAreInTheTableAndWrittenAndReadBack) {
  const std::vector<std::string>& classes = TDesigner::ComponentClasses();
  for (const char* name : {"TEdit", "TListBox", "TComboBox"})
    EXPECT_NE(std::find(classes.begin(), classes.end(), name), classes.end()) << name;

  TWinControl& host = Container("Host");
  auto& edit = dynamic_cast<TEdit&>(*Designer.Place("TEdit", host, Bounds(4, 30, 50, 21)));
  auto& list = dynamic_cast<TListBox&>(*Designer.Place("TListBox", host, Bounds(4, 60, 50, 50)));
  // Empty bounds ask for the class's own size at the parent's origin, which is compared below once
  // the form has been read back.
  auto& combo = dynamic_cast<TComboBox&>(*Designer.Place("TComboBox", Form(), {}));
  // The edits are made inside Change, through the designer. Items are set before the index, so
  // that 2 finds "three" and 1 finds "green".
  Designer.Change([&] {
    edit.SetText("typed");
    edit.SetMaxLength(12);
    edit.SetReadOnly(true);
    list.SetItems({"one", "two", "three"});
    list.SetItemIndex(2);
    combo.SetItems({"red", "green"});
    combo.SetItemIndex(1);
    combo.SetColor(clYellow);
  });
  Designer.Save();
  // Taken after the save, to be matched by the description of a form read from that file.
  const std::string written = Designer.Description();

  TDesigner again;
  again.Open(File);
  EXPECT_EQ(again.Description(), written);
  // A cast to a reference throws when the component read back is of another class, so the class is
  // checked along with the properties.
  const auto& edit2 = dynamic_cast<const TEdit&>(Get("Edit1", &again));
  EXPECT_EQ(edit2.Text(), "typed");
  EXPECT_EQ(edit2.MaxLength(), 12);
  EXPECT_TRUE(edit2.ReadOnly());
  EXPECT_EQ(edit2.Parent()->Name(), "Host");
  const auto& list2 = dynamic_cast<const TListBox&>(Get("ListBox1", &again));
  EXPECT_EQ(list2.Items(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(list2.ItemIndex(), 2);
  const auto& combo2 = dynamic_cast<const TComboBox&>(Get("ComboBox1", &again));
  EXPECT_EQ(combo2.Items(), (std::vector<std::string>{"red", "green"}));
  EXPECT_EQ(combo2.ItemIndex(), 1);
  EXPECT_EQ(combo2.Color(), clYellow);
  EXPECT_EQ(combo2.BoundsRect(), DefaultBounds("TComboBox"));
  // An edit holds no controls: what is pasted with it selected goes beside it, into its panel.
  again.Select({&Get("Edit1", &again)});
  // The copy is made and pasted in the second designer, which leaves the first one's form out of
  // it.
  again.Copy();
  again.Paste();
  // Edit1 is taken, so the copy is Edit2, and its parent is Host, as for the edit it was copied
  // from.
  EXPECT_EQ(Get("Edit2", &again).Parent()->Name(), "Host");
  // Only the form's own components are written: the combo box's list is its own.
  EXPECT_EQ(written.find("TComboList"), std::string::npos);
  EXPECT_EQ(written.find("TComboDropDown"), std::string::npos);
}

}  // namespace
