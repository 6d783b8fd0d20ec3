// Copy, cut and paste on the designed form through the desktop's clipboard, as description text:
// unique names for what is pasted, the parent it goes into, undo, and text that does not read.

#include <BitmapControls/Clipboard.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/Streaming.h>
#include "DesignerFixture.h"

namespace {

// The boxes with a button whose class name with 2 is taken.
const std::string kBoxes = BoxesForm(R"(  object BtnAni2: TBtnAni
    Left = 160
    Top = 16
    Width = 40
    Height = 24
  end
)");

// Each test starts from a newly opened boxes form and works it as a user would: clicks choose the
// selection, Ctrl keys copy, cut, paste, undo and redo. The headless desktop's clipboard carries
// the text from step to step, and also to a second designer where a test opens one.
class DesignerClipboard : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Designer.Open(Write("boxes.form", kBoxes));
    Settle();
  }
  // The point lies clear of the boxes and the button, so the next key acts with nothing selected.
  void ClickBackground() {
    Headless->MouseDown(Form(), mbLeft, 250, 200);
    Headless->MouseUp(Form(), mbLeft, 250, 200);
    Settle();
  }
  // Without a designer the key goes to the fixture's own form; a given one gets it on its form,
  // while the clipboard stays the shared one.
  void CtrlKey(uint16_t key, TDesigner* designer = nullptr) {
    Headless->PressKey(*(designer ? designer : &Designer)->Form(), key, {ssCtrl});
    Settle();
  }
  // Lists the outermost objects alone: a control held by another stays in its node's Children, so
  // a copied Host gives one name though Child is in the text.
  static Names ObjectNames(const std::string& text) {
    Names names;
    for (const TFormNode& node : ParseFormObjects(text))
      names.push_back(node.Name);
    return names;
  }
};

TEST_F(DesignerClipboard, CopyPutsTheSelectionAsObjectsThatReadBack) {
  ClickOn("A");
  // Child is picked before the Host that holds it, so the copy has to leave it out as an object of
  // its own whatever the order of selecting.
  ClickOn("Child", {ssShift});
  ClickOn("Host", {ssShift});
  CtrlKey('C');
  const std::string text = Headless->Clipboard;
  EXPECT_EQ(ObjectNames(text), (Names{"A", "Host"})) << "Child goes once, inside Host";
  // The objects as the writer writes them in the form's description.
  const TFormNode form = ParseFormText(Designer.Description());
  // A, B and Host are the form's first three children, so indexes 0 and 2 are A and Host; the
  // clipboard must be just their two texts joined, with no form around them.
  EXPECT_EQ(text, FormatFormText(form.Children[0]) + FormatFormText(form.Children[2]));
  const std::vector<TFormNode> objects = ParseFormObjects(text);
  ASSERT_EQ(objects[1].Children.size(), 1u);
  // They read back into another form as they were.
  TForm other(nullptr);
  ReadComponents(other, other, ParseFormObjects(text));
  auto* host = dynamic_cast<TPanel*>(other.FindComponent("Host"));
  ASSERT_TRUE(host);
  EXPECT_EQ(host->BoundsRect(), Get("Host").BoundsRect());
  EXPECT_EQ(other.FindComponent("Child")->GetParentComponent(), host);
  EXPECT_FALSE(Designer.CanUndo()) << "copying is no change";

  ClickBackground();
  CtrlKey('C');
  EXPECT_EQ(Headless->Clipboard, text) << "nothing selected: the clipboard keeps what it has";
}

TEST_F(DesignerClipboard, PastedComponentsGetTheFirstFreeNamesAndBecomeTheSelection) {
  ClickOn("BtnAni2");
  ClickOn("Host", {ssShift});
  CtrlKey('C');
  ClickBackground();
  const std::string before = Designer.Description();
  const struct {
    Names selected;
    const char* child;
  } pastes[] = {{{"BtnAni1", "Panel1"}, "Panel2"}, {{"BtnAni3", "Panel3"}, "Panel4"}};
  // A new name is the class name without its T and the lowest free number. BtnAni2 exists, so the
  // button becomes BtnAni1 and then BtnAni3; Host and its Child, both panels, become Panel1 and
  // Panel2, then Panel3 and Panel4.
  for (const auto& paste : pastes) {
    CtrlKey('V');
    EXPECT_EQ(Selected(), paste.selected);
    const TControl& copy = Get(paste.selected[1].c_str());
    EXPECT_EQ(copy.Parent(), &Form());
    // The offset is counted from Host and not from the last copy, so with Host at (16, 64) both
    // pastes land at (24, 72).
    EXPECT_EQ(copy.BoundsRect(), Get("Host").BoundsRect().Offset(8, 8))
        << "beside the original in the same parent";
    EXPECT_EQ(Get(paste.child).Parent(), &copy);
    EXPECT_EQ(Get(paste.child).BoundsRect(), Get("Child").BoundsRect()) << "inside it as it was";
    EXPECT_TRUE(Get(paste.selected[0].c_str()).ComponentState().Contains(csDesigning));
  }
  EXPECT_TRUE(Headless->Boxes.empty());
  CtrlKey('Z');
  CtrlKey('Z');
  EXPECT_EQ(Designer.Description(), before) << "each paste is one change";
  EXPECT_FALSE(Designer.CanUndo());
  CtrlKey('Y');
  EXPECT_EQ(Selected(), (Names{"BtnAni1", "Panel1"}));
}

TEST_F(DesignerClipboard, CutRemovesInOneChangeAndPastingBackKeepsNamesAndPlaces) {
  const std::string before = Designer.Description();
  ClickOn("Host");
  CtrlKey('X');
  EXPECT_EQ(ObjectNames(Headless->Clipboard), Names{"Host"});
  EXPECT_EQ(Form().FindComponent("Host"), nullptr);
  EXPECT_EQ(Form().FindComponent("Child"), nullptr);
  EXPECT_EQ(Selected(), Names{});
  CtrlKey('Z');
  EXPECT_EQ(Designer.Description(), before);
  EXPECT_EQ(Selected(), Names{"Host"});
  EXPECT_FALSE(Designer.CanUndo()) << "one change";

  // The rectangles are taken while Host and Child are there, since the redo below removes both
  // again. That also frees their names, and the clipboard still holds the cut text for the paste.
  const TRect host = Get("Host").BoundsRect(), child = Get("Child").BoundsRect();
  CtrlKey('Y');
  CtrlKey('V');
  EXPECT_EQ(Selected(), Names{"Host"}) << "a free name is kept";
  EXPECT_EQ(Get("Host").BoundsRect(), host) << "no original: where it was";
  EXPECT_EQ(Get("Child").Parent(), &Get("Host"));
  EXPECT_EQ(Get("Child").BoundsRect(), child);
}

TEST_F(DesignerClipboard, PasteGoesIntoTheSelectedPanelOrTheSelectedControlsParent) {
  ClickOn("A");
  CtrlKey('C');
  const TRect a = Get("A").BoundsRect();
  const struct {
    const char* select;
    const char* parent;
    const char* pasted;
  } cases[] = {{"Host", "Host", "Panel1"}, {"Panel1", "Panel1", "Panel2"}};
  // The order of the cases counts: the first paste makes Panel1 inside Host, and the second
  // selects that Panel1 as its target.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.select);
    ClickOn(c.select);
    CtrlKey('V');
    EXPECT_EQ(Selected(), Names{c.pasted});
    EXPECT_EQ(Get(c.pasted).Parent(), &Get(c.parent));
    EXPECT_EQ(Get(c.pasted).BoundsRect(), a) << "another parent: where it was in its own";
  }
  // A control that holds none: into its parent, beside the original there.
  ClickOn("BtnAni2");
  CtrlKey('V');
  EXPECT_EQ(Selected(), Names{"Panel3"});
  EXPECT_EQ(Get("Panel3").Parent(), &Form());
  EXPECT_EQ(Get("Panel3").BoundsRect(), a.Offset(8, 8));
}

TEST_F(DesignerClipboard, TextWrittenInAnEditorIsPasted) {
  // The text mixes line ends, indents, blank lines and a lower-case property name, leaves one
  // object unnamed and ends without a line break; all of it must read.
  SetClipboardText(
      "\n  object Greeting: TLabel\r\n    left = 150\r\n    Top = 150\r\n"
      "    Caption = 'Hello'\r\n  end\r\n\r\nobject TLabel\n  Caption = 'Nameless'\nend");
  CtrlKey('V');
  EXPECT_TRUE(Headless->Boxes.empty()) << Headless->Boxes[0].Text;
  EXPECT_EQ(Selected(), (Names{"Greeting", "Label1"}));
  auto& greeting = dynamic_cast<TLabel&>(Get("Greeting"));
  EXPECT_EQ(greeting.Caption(), "Hello");
  EXPECT_EQ(greeting.Left(), 150);
  EXPECT_EQ(dynamic_cast<TLabel&>(Get("Label1")).Caption(), "Nameless");
}

TEST_F(DesignerClipboard, TextThatIsNoFormDescriptionIsRefusedAndTheFormKept) {
  ClickOn("B");
  const std::string before = Designer.Description();
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"Dear diary,", "'object' expected at line 1"},
      {"object X: TNoSuchClass\nend\n", "Class TNoSuchClass not found at line 1, column 1"},
      {"object P: TPanel\nend\nobject Q: TPanel\n  Bogus = 1\nend\n",
       "Q.Bogus at line 4, column 3: Property does not exist"},
      {"object P: TPanel\n", "'end' expected"},
  };
  size_t boxes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetClipboardText(c.text);
    CtrlKey('V');
    // Boxes gather over the cases, so the count grows by one each time; a missing box stops the
    // test before back() is called.
    ASSERT_EQ(Headless->Boxes.size(), ++boxes);
    EXPECT_EQ(Headless->Boxes.back().Kind, mtError);
    EXPECT_NE(Headless->Boxes.back().Text.find(c.message), std::string::npos)
        << Headless->Boxes.back().Text;
    EXPECT_EQ(Designer.Description(), before);
    EXPECT_EQ(Selected(), Names{"B"});
    EXPECT_FALSE(Designer.CanUndo());
  }
  SetClipboardText(" \n");
  CtrlKey('V');
  EXPECT_EQ(Headless->Boxes.size(), boxes) << "an empty clipboard pastes nothing, silently";
}

TEST_F(DesignerClipboard, APartOfOneFormIsPastedIntoAnother) {
  ClickOn("A");
  ClickOn("Host", {ssShift});
  CtrlKey('C');
  TDesigner other;
  other.Open(Write("other.form",
                   "object Other: TForm1\n  Width = 300\n  Height = 200\n"
                   "  object Host: TLabel\n    Caption = 'taken'\n  end\nend\n"));
  Settle();
  // A label there already has the name Host, so the pasted panel is named after its own class,
  // Panel1, while A is free and keeps its name.
  CtrlKey('V', &other);
  EXPECT_TRUE(Headless->Boxes.empty());
  EXPECT_EQ(Selected(&other), (Names{"A", "Panel1"}));
  EXPECT_EQ(Get("A", &other).BoundsRect(), Get("A").BoundsRect()) << "no original there";
  EXPECT_EQ(Get("Child", &other).Parent(), &Get("Panel1", &other));
  EXPECT_EQ(Get("A", &other).Owner(), other.Form());
  // What is pasted is saved and opened again with the rest.
  other.Save();
  const std::string saved = other.Description();
  other.Open(other.FileName());
  EXPECT_EQ(other.Description(), saved);
  EXPECT_EQ(Designer.Description().find("Panel1"), std::string::npos) << "the first form kept";
}

}  // namespace
