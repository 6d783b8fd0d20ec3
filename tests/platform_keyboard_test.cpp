// The keyboard through the headless backend: the tab sequence, focus by click, the focus
// rectangle, KeyPreview and the order in which the form and the focused control hear keys.

#include <functional>

#include <BitmapControls/Label.h>
#include <BitmapControls/Panel.h>
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A graphic control that takes the focus and logs the keys and focus changes that reach it.
class TKeyLog : public TGraphicControl {
 public:
  // The log is kept by reference, so it must outlive the control. No parent is set here: until the
  // caller gives it one, the control is on no form and cannot take the focus.
  TKeyLog(TComponent* owner, const std::string& name, Lines& log)
      : TGraphicControl(owner), FLog(log) {
    SetName(name);
  }
  bool WantsFocus() const override { return Wants; }
  // The key is logged before it is eaten, so an eaten key still shows in the log. Setting it to 0
  // tells the caller that the key was used; with VK_TAB that keeps the focus where it is.
  void KeyDown(uint16_t& key, TShiftState) override {
    FLog.push_back(Name() + " down " + std::to_string(key));
    if (key == EatKey) key = 0;
  }
  void KeyUp(uint16_t& key, TShiftState) override {
    FLog.push_back(Name() + " up " + std::to_string(key));
  }
  void KeyPress(char& key) override { FLog.push_back(Name() + " char " + key); }
  void DoEnter() override { FLog.push_back(Name() + " enter"); }
  void DoExit() override { FLog.push_back(Name() + " exit"); }
  // Read afresh on each call of WantsFocus, so a test can take a control out of the tab sequence
  // by flipping it.
  bool Wants = true;
  uint16_t EatKey = 0;

 private:
  Lines& FLog;
};

// A windowed control that takes the focus.
class TFocusWin : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool WantsFocus() const override { return true; }
};

class PlatformKeyboard : public HeadlessTest {
 public:
  // The form holds G1, G2 and a label, then panel P1 (tab order 1: A, B and the windowed W) and
  // panel P2 (tab order 0: C).
  void SetUp() override {
    // The form has to exist before the controls below are made, since they take it as owner and
    // parent.
    HeadlessTest::SetUp();
    // G1 covers x 0 to 11 and G2 x 30 to 41, both y 0 to 11. The clicks and pixel checks in the
    // tests rely on these places.
    G1 = Add("G1", Form, 0);
    G2 = Add("G2", Form, 30);
    // The label never turns up in an expected sequence: it sits between focusable controls but
    // does not want the focus.
    auto* label = new TLabel(Form);
    label->SetParent(Form);
    label->SetCaption("label");
    // P1 covers x 60 to 119 and P2 x 130 to 189, both y 40 to 79, so they overlap neither each
    // other nor the graphic controls.
    P1 = NewPanel("P1", 60);
    P2 = NewPanel("P2", 130);
    // P2 is made after P1 but moved ahead of it here, so C comes before A, B and W in the sequence
    // although it is created last.
    P2->SetTabOrder(0);
    A = Add("A", P1, 0);
    B = Add("B", P1, 20);
    W = new TFocusWin(Form);
    W->SetName("W");
    W->SetParent(P1);
    W->SetBounds(40, 0, 10, 10);
    C = Add("C", P2, 0);
    // Whatever the building of the form logged is dropped, so a test sees just what it causes
    // itself.
    Log.clear();
  }
  TKeyLog* Add(const std::string& name, TWinControl* parent, int left) {
    auto* c = new TKeyLog(Form, name, Log);
    c->SetParent(parent);
    c->SetBounds(left, 0, 12, 12);
    return c;
  }
  TPanel* NewPanel(const std::string& name, int left) {
    auto* p = new TPanel(Form);
    p->SetName(name);
    p->SetParent(Form);
    p->SetBounds(left, 40, 60, 40);
    return p;
  }
  // The text "none" stands for no active control, so no control in these tests may carry that
  // name.
  std::string FocusedName() const {
    return Form->ActiveControl() ? Form->ActiveControl()->Name() : "none";
  }
  // One press is a key down and a key up. The focus moves on the down, so the up is heard by the
  // control that has just received it.
  void Tab(bool back = false) {
    Headless->PressKey(*Form, VK_TAB, back ? TShiftState{ssShift} : TShiftState{});
  }

  Lines Log;
  TKeyLog *G1 = nullptr, *G2 = nullptr, *A = nullptr, *B = nullptr, *C = nullptr;
  TFocusWin* W = nullptr;
  TPanel *P1 = nullptr, *P2 = nullptr;
};

TEST_F(PlatformKeyboard, TabAndShiftTabFollowTheTabSequence) {
  struct Case {
    const char* name;
    std::function<void(PlatformKeyboard&)> setup;
    bool back;
    Lines focus;  // after each of as many Tabs
  };
  // Six controls take the focus here, so a seventh Tab in the first two cases shows the wrap. The
  // length of each focus list is also the number of Tabs sent.
  const std::vector<Case> cases{
      {"graphic children, then panels in tab order, depth first, wrapping",
       [](PlatformKeyboard&) {},
       false,
       {"G1", "G2", "C", "A", "B", "W", "G1"}},
      {"Shift+Tab goes back",
       [](PlatformKeyboard&) {},
       true,
       {"W", "B", "A", "C", "G2", "G1", "W"}},
      {"the invisible and the disabled are skipped",
       [](PlatformKeyboard& t) {
         // With G2 hidden and A disabled four controls are left, G1, C, B and W, and the fifth Tab
         // is back at G1.
         t.G2->SetVisible(false);
         t.A->SetEnabled(false);
       },
       false,
       {"G1", "C", "B", "W", "G1"}},
      {"a hidden or disabled panel hides its children",
       [](PlatformKeyboard& t) {
         // A, B, W and C stay visible and enabled themselves; the state of their panels alone must
         // keep them out, which leaves G1 and G2.
         t.P1->SetVisible(false);
         t.P2->SetEnabled(false);
       },
       false,
       {"G1", "G2", "G1"}},
      {"a new tab order is followed",
       [](PlatformKeyboard& t) { t.P1->SetTabOrder(0); },
       false,
       {"G1", "G2", "A", "B", "W", "C", "G1"}},
      {"controls that do not want the focus are left out",
       [](PlatformKeyboard& t) {
         for (TKeyLog* c : {t.G1, t.G2, t.A, t.B})
           c->Wants = false;
         // W has no Wants flag to clear, so it is hidden instead. C is then the sole candidate,
         // and Tab from C comes round to C again.
         t.W->SetVisible(false);
       },
       false,
       {"C", "C"}},
      {"nothing to focus",
       [](PlatformKeyboard& t) {
         // P1 takes A, B and W out, P2 takes C, and the flags take G1 and G2. Tab over an empty
         // sequence must come to an end and leave the focus at none.
         t.P1->SetVisible(false);
         t.P2->SetVisible(false);
         t.G1->Wants = t.G2->Wants = false;
       },
       false,
       {"none", "none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases change visibility, tab order and flags, so each one gets a newly built form. G1,
    // P1 and the other members then point to new controls, which is why the setups reach them
    // through the fixture.
    TearDown();
    SetUp();
    c.setup(*this);
    Lines focus;
    for (size_t i = 0; i < c.focus.size(); ++i) {
      Tab(c.back);
      focus.push_back(FocusedName());
    }
    EXPECT_EQ(focus, c.focus);
  }
}

TEST_F(PlatformKeyboard, AFocusedControlHiddenOrDisabledPassesTheFocusOnAndTabGoesOnFromThere) {
  struct Case {
    const char* name;
    const char* focused;  // reached by Tab
    std::function<void(PlatformKeyboard&)> change;
    Lines log;  // what the change made the controls hear
    // Where the focus is right after the change, then after one more Tab. The second shows that
    // the sequence goes on from the new control and not from the old one.
    const char* after;
    const char* afterTab;
  };
  // The replacement is the next control in tab order that can still take the focus. After G2 that
  // is C, as P2 has tab order 0; after B, when P1 is hidden, W drops out too and the search wraps
  // to G1. The exit is logged before the enter.
  const std::vector<Case> cases{
      {"a hidden control, to the next one on the next panel",
       "G2",
       [](PlatformKeyboard& t) { t.G2->SetVisible(false); },
       {"G2 exit", "C enter"},
       "C",
       "A"},
      {"a disabled control, to the next one beside it",
       "A",
       [](PlatformKeyboard& t) { t.A->SetEnabled(false); },
       {"A exit", "B enter"},
       "B",
       "W"},
      {"a hidden panel, past all it holds and round to the start",
       "B",
       [](PlatformKeyboard& t) { t.P1->SetVisible(false); },
       {"B exit", "G1 enter"},
       "G1",
       "G2"},
      {"a disabled panel, to the next panel",
       "C",
       [](PlatformKeyboard& t) { t.P2->SetEnabled(false); },
       {"C exit", "A enter"},
       "A",
       "B"},
      {"another control hidden: the focus stays",
       "A",
       [](PlatformKeyboard& t) { t.G2->SetVisible(false); },
       {},
       "A",
       "B"},
      {"nothing left to take it: the focus goes",
       "C",
       [](PlatformKeyboard& t) {
         // The order matters: C must lose the focus last, when nobody is left to take it. Were P2
         // hidden before P1, the focus would pass to A first and the log would hold more than C's
         // exit.
         t.G1->Wants = t.G2->Wants = false;
         t.P1->SetVisible(false);
         t.P2->SetVisible(false);
       },
       {"C exit"},
       "none",
       "none"},
      {"a hidden form keeps it, and moves it on when shown with the control disabled",
       "A",
       [this](PlatformKeyboard&) {
         // While the form is hidden, disabling A moves nothing, as the check in the middle shows.
         // Show finds that A can no longer hold the focus and passes it to B, so the exit and the
         // enter come from there.
         Form->Hide();
         A->SetEnabled(false);
         EXPECT_EQ(FocusedName(), "A");
         Form->Show();
       },
       {"A exit", "B enter"},
       "B",
       "W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Ten Tabs are more than the six controls of the sequence, so a control that is never reached
    // ends in the assertion below and not in an endless loop.
    for (int i = 0; i < 10 && FocusedName() != c.focused; ++i)
      Tab();
    ASSERT_EQ(FocusedName(), c.focused);
    // The Tabs that led here logged keys, enters and exits of their own; just what the change
    // causes is to be compared.
    Log.clear();
    c.change(*this);
    EXPECT_EQ(Log, c.log);
    EXPECT_EQ(FocusedName(), c.after);
    Tab();
    EXPECT_EQ(FocusedName(), c.afterTab);
  }
}

TEST_F(PlatformKeyboard, AShownFormFocusesItsFirstControlAndTheFocusMovesWithEnterAndExit) {
  auto* other = new TForm(Application);
  auto* first = new TKeyLog(other, "first", Log);
  // The parent is set before Show, because Show picks the first control that wants the focus among
  // those on the form. The second control has an owner but no parent, so it is no candidate.
  first->SetParent(other);
  new TKeyLog(other, "second", Log);
  other->Show();
  EXPECT_EQ(other->ActiveControl(), first);
  EXPECT_EQ(Log, Lines{"first enter"});
  delete other;
  // Cleared after the delete, so that nothing logged while the other form went away mixes with the
  // Tabs below.
  Log.clear();

  Tab();
  Tab();
  // Nothing has the focus at the first Tab, so no control hears that key go down: G1 enters and
  // hears just the release. VK_TAB is 9.
  EXPECT_EQ(Log, (Lines{"G1 enter", "G1 up 9", "G1 down 9", "G1 exit", "G2 enter", "G2 up 9"}))
      << "the focused control hears Tab go down, the next one hears it come up";
}

TEST_F(PlatformKeyboard, ALeftClickFocusesAControlThatTakesTheFocus) {
  Headless->Click(*Form, 35, 5);
  EXPECT_EQ(FocusedName(), "G2");
  // P2 ends at x 189 and y 79, so this point is outside both panels.
  Headless->Click(*Form, 190, 95);  // the form's background
  Headless->MouseDown(*Form, mbRight, 5, 5);
  Headless->MouseUp(*Form, mbRight, 5, 5);
  EXPECT_EQ(FocusedName(), "G2") << "neither the background nor a right click takes the focus";
  // From here G1 refuses the focus, so a left click on it must leave G2 focused.
  G1->Wants = false;
  Headless->Click(*Form, 5, 5);
  EXPECT_EQ(FocusedName(), "G2");
  Tab();
  EXPECT_EQ(FocusedName(), "C") << "Tab goes on from the clicked control";
}

TEST_F(PlatformKeyboard, TheFocusRectangleShowsOnlyOnceTheKeyboardWasUsed) {
  // White is the starting point for the checks below: a pixel inverted once is then black.
  ASSERT_EQ(FormPixel(32, 1), clWhite) << "G2 paints nothing of its own";
  Headless->Click(*Form, 35, 5);
  ASSERT_EQ(FocusedName(), "G2");
  Settle();
  EXPECT_EQ(FormPixel(31, 1), clWhite) << "no outline after the mouse alone";

  // Any key turns the outline on, not just Tab. This one moves nothing, so G2 keeps the focus and
  // gains the outline.
  Headless->KeyDown(*Form, 'X');
  Settle();
  // A dotted outline one pixel inside G2 (30, 0, 12 x 12): every other pixel inverted.
  EXPECT_EQ(FormPixel(31, 1), clBlack);
  EXPECT_EQ(FormPixel(32, 1), clWhite);
  EXPECT_EQ(FormPixel(33, 1), clBlack);
  // The outline runs from (31, 1) to (40, 10). The far corner is 9 + 9 = 18 steps along the edge
  // from the first dot, an even number, so it is inverted as well.
  EXPECT_EQ(FormPixel(40, 10), clBlack);
  EXPECT_EQ(FormPixel(30, 0), clWhite) << "the control's own edge is left alone";
  EXPECT_EQ(FormPixel(35, 5), clWhite) << "the inside is left alone";

  const TPoint c = C->FormOrigin();
  // The panel's colour has to be read before the Tab puts the outline there. Inverting flips all
  // 24 colour bits, so the check below works for whatever colour the panel has.
  const TColor onPanel = FormPixel(c.X + 1, c.Y + 1);
  Tab();
  Settle();
  EXPECT_EQ(FormPixel(31, 1), clWhite) << "the old outline is gone";
  EXPECT_EQ(FormPixel(c.X + 1, c.Y + 1), TColor(onPanel ^ 0xFFFFFF))
      << "C on its panel has the outline now";
  G2->Invalidate();
  Settle();
  EXPECT_EQ(FormPixel(31, 1), clWhite) << "a repaint of G2 draws no outline any more";
}

TEST_F(PlatformKeyboard, KeyPreviewLetsTheFormHearKeysFirst) {
  struct Case {
    const char* name;
    bool preview;
    // The key code that the form sets to 0 on the way down and up; 0 means it uses none.
    uint16_t formEats;
    Lines log;
  };
  const std::vector<Case> cases{
      {"without preview only the focused control hears keys",
       false,
       0,
       {"G1 down 65", "G1 char a", "G1 up 65"}},
      {"with preview the form first",
       true,
       0,
       {"form down 65", "G1 down 65", "form char a", "G1 char a", "form up 65", "G1 up 65"}},
      {"a key the form uses does not reach the control",
       true,
       'A',
       {"form down 65", "form char a", "G1 char a", "form up 65"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form->SetKeyPreview(c.preview);
    // The form's handlers run before the control's, and what they leave in key is what the control
    // is given. With 'A' (65) set to 0, G1 hears neither the down nor the up.
    Form->OnKeyDown = [this, &c](TObject* s, uint16_t& key, TShiftState) {
      EXPECT_EQ(s, Form);
      Log.push_back("form down " + std::to_string(key));
      if (key == c.formEats) key = 0;
    };
    // The character is left as it is, so 'a' still reaches G1 in the third case, although the form
    // used the key itself.
    Form->OnKeyPress = [this](TObject*, char& ch) {
      Log.push_back(std::string("form char ") + ch);
    };
    Form->OnKeyUp = [this, &c](TObject*, uint16_t& key, TShiftState) {
      Log.push_back("form up " + std::to_string(key));
      if (key == c.formEats) key = 0;
    };
    G1->SetFocus();
    // In the first round SetFocus logs an enter, which does not belong to the keys under test.
    Log.clear();
    Headless->KeyDown(*Form, 'A');
    // The character is sent apart from the key, so using up the down does not hold it back.
    Headless->TypeText(*Form, "a");
    Headless->KeyUp(*Form, 'A');
    EXPECT_EQ(Log, c.log);
  }
}

TEST_F(PlatformKeyboard, KeysGoToTheFormWhenNothingHasTheFocusAndAControlMayUseTab) {
  // KeyPreview is not switched on here: the form hears Escape (27) just because no control has the
  // focus.
  Form->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    Log.push_back("form down " + std::to_string(key));
  };
  Form->SetActiveControl(nullptr);
  Headless->KeyDown(*Form, VK_ESCAPE);
  EXPECT_EQ(Log, Lines{"form down 27"});
  Log.clear();
  G1->SetFocus();
  // G1 sets the Tab to 0 in KeyDown, so nothing is left for the form to move the focus with.
  G1->EatKey = VK_TAB;
  Tab();
  EXPECT_EQ(FocusedName(), "G1") << "a Tab the control used moves nothing";
  Headless->PressKey(*Form, VK_TAB, {ssCtrl});
  EXPECT_EQ(FocusedName(), "G1");
}

// In a designer the controls are not used: a designed form keeps the keys for itself.
TEST_F(PlatformKeyboard, ControlsBeingDesignedTakeNoFocusAndTheirFormHearsEveryKey) {
  auto* designed = new TForm(Application);
  // Set before Show, which would otherwise give the focus to the first control that wants it.
  designed->SetDesigning(true);
  designed->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    Log.push_back("form down " + std::to_string(key));
  };
  auto* first = new TKeyLog(designed, "first", Log);
  first->SetParent(designed);
  first->SetBounds(0, 0, 12, 12);
  designed->Show();
  Settle();
  EXPECT_EQ(designed->ActiveControl(), nullptr);
  Headless->Click(*designed, 5, 5);
  // SetFocus reports a refusal by returning false, so a caller can tell that the control did not
  // get the focus.
  EXPECT_FALSE(first->SetFocus());
  Headless->PressKey(*designed, VK_TAB);
  Headless->PressKey(*designed, 'S', {ssCtrl});
  EXPECT_EQ(designed->ActiveControl(), nullptr);
  // Tab is 9 and 'S' is 83. The form hears both without KeyPreview, and the control logs neither a
  // key nor an enter from the click.
  EXPECT_EQ(Log, (Lines{"form down 9", "form down 83"}));
}

TEST_F(PlatformKeyboard, TheFocusGoesWithTheControlThatHasIt) {
  // A sits on P1, so the focus goes when its panel does, although A itself survives.
  A->SetFocus();
  delete P1;  // its children lose it but live on, owned by the form
  EXPECT_EQ(FocusedName(), "none");
  delete A;
  C->SetFocus();
  delete C;
  EXPECT_EQ(FocusedName(), "none");
  // B lost its parent along with P1, so it is on no form until SetParent puts it on P2 below.
  B->SetFocus();
  EXPECT_EQ(FocusedName(), "none") << "a control on no form cannot take the focus";
  Tab();
  EXPECT_EQ(FocusedName(), "G1");
  B->SetParent(P2);
  B->SetFocus();
  // P2 and Form belong to the same form, yet the move still counts as leaving it for a moment, so
  // B must be focused anew.
  B->SetParent(Form);
  EXPECT_EQ(FocusedName(), "none") << "moving to another parent takes the focus away";
}

TEST_F(PlatformKeyboard, AKeyHandlerMayDestroyTheFormOrTheFocusedControl) {
  // With preview on, the form's handler runs before the control hears the key. So G1 is already
  // gone when its turn would come.
  Form->SetKeyPreview(true);
  G1->SetFocus();
  Log.clear();
  Form->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    if (key == 'D') delete G1;
    // The handler is a member of the form it destroys here, so nothing after this may use the
    // captures. The delete is therefore its last step.
    if (key == 'F') delete Form;
  };
  Headless->KeyDown(*Form, 'D');
  EXPECT_EQ(FocusedName(), "none");
  EXPECT_TRUE(Log.empty()) << "the deleted control hears nothing";
  Headless->KeyDown(*Form, 'F');
  EXPECT_TRUE(TCustomForm::AllForms().empty());
  EXPECT_TRUE(Headless->Boxes.empty()) << "no error on the way";
  // The form is already destroyed; clearing the pointer keeps the teardown from using or deleting
  // it again.
  Form = nullptr;
}

}  // namespace
