// Mouse routing through the headless backend: targets, capture, clicks, double clicks, entry and
// exit notifications, the hint and the cursor.

#include <functional>

#include "TestSupport.h"

namespace {

// A graphic control that logs what reaches it.
class TMouseLog : public TGraphicControl {
 public:
  // Both handlers log under FName, a label kept apart from the component name that SetName gives.
  // One control therefore shows up as "a" in its own lines and as "A" in those of the panel.
  TMouseLog(TComponent* owner, std::string name, std::vector<std::string>& log)
      : TGraphicControl(owner), FName(std::move(name)), FLog(log) {
    OnClick = [this](TObject*) { FLog.push_back(FName + " click"); };
    OnDblClick = [this](TObject*) { FLog.push_back(FName + " dblclick"); };
  }
  // The button is logged as its number, so mbLeft reads 0 and mbRight reads 1 in the expected
  // lines. The " double" suffix tells the second press of a double click from a plain one.
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    FLog.push_back(FName + " down " + std::to_string(b) + " " + std::to_string(x) + "," +
                   std::to_string(y) + (s.Contains(ssDouble) ? " double" : ""));
  }
  void MouseUp(TMouseButton b, TShiftState, int x, int y) override {
    FLog.push_back(FName + " up " + std::to_string(b) + " " + std::to_string(x) + "," +
                   std::to_string(y));
  }
  void MouseMove(TShiftState s, int x, int y) override {
    FLog.push_back(FName + " move " + std::to_string(x) + "," + std::to_string(y) +
                   (s.Contains(ssLeft) ? " left" : ""));
  }
  // The line is written before the inherited call, and it is through that call that the parent
  // hears of the entry. This is why "b enter" comes ahead of "panel hears enter of B".
  void WndProc(TMessage& m) override {
    if (m.Msg == CM_MOUSEENTER) FLog.push_back(FName + " enter");
    if (m.Msg == CM_MOUSELEAVE) FLog.push_back(FName + " leave");
    TGraphicControl::WndProc(m);
  }

 private:
  std::string FName;
  std::vector<std::string>& FLog;
};

class TLoggedPanel : public TWinControl {
 public:
  TLoggedPanel(TComponent* owner, std::vector<std::string>& log) : TWinControl(owner), FLog(log) {}
  void WndProc(TMessage& m) override {
    const auto* from = reinterpret_cast<TControl*>(m.LParam);
    // An entry passed up by a child carries that child in LParam; one without a control is not
    // logged. Exits are not logged here either, so entering a child gives two lines and leaving it
    // gives one.
    if (m.Msg == CM_MOUSEENTER && from) FLog.push_back("panel hears enter of " + from->Name());
    TWinControl::WndProc(m);
  }

 private:
  std::vector<std::string>& FLog;
};

// In form coordinates A covers x 10 to 39 and B covers x 30 to 59, both over y 10 to 39. So
// (15,15) hits A alone, (35,15) hits both and (45,15) hits B alone. Changing the bounds in SetUp
// breaks the expected coordinates in the tests.
class PlatformMouse : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Panel = new TLoggedPanel(Form, Log);
    Panel->SetParent(Form);
    Panel->SetBounds(10, 10, 100, 50);
    A = new TMouseLog(Form, "a", Log);
    A->SetName("A");
    A->SetParent(Panel);
    A->SetBounds(0, 0, 30, 30);
    B = new TMouseLog(Form, "b", Log);
    B->SetName("B");
    B->SetParent(Panel);
    B->SetBounds(20, 0, 30, 30);  // overlaps A: the later child is on top
    // Pending work from creating and placing the controls is run first, so that clearing the log
    // afterwards leaves nothing of the setup in it.
    Settle();
    Log.clear();
  }
  std::vector<std::string> Log;
  TLoggedPanel* Panel = nullptr;
  TMouseLog* A = nullptr;
  TMouseLog* B = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(PlatformMouse, InputReachesTheTopmostControlInItsOwnCoordinates) {
  // The panel starts at (10,10) and B at 20,0 inside it, so (35,15) becomes 5,5 in B. A lies under
  // the same point and must stay silent.
  Headless->MouseMove(*Form, 35, 15);
  Headless->MouseDown(*Form, mbRight, 35, 15);
  Headless->MouseUp(*Form, mbRight, 35, 15);
  EXPECT_EQ(Log, (Lines{"b move 5,5", "b enter", "panel hears enter of B", "b down 1 5,5",
                        "b up 1 5,5"}));
}

TEST_F(PlatformMouse, LeftPressCapturesUntilTheRelease) {
  Headless->MouseMove(*Form, 15, 15);
  Headless->MouseDown(*Form, mbLeft, 15, 15);
  Log.clear();
  // A's origin is (10,10) on the form, so (150,80) is reported as 140,70, far outside its 30 by 30
  // area. A release out there gives "a up" but no "a click".
  Headless->MouseMove(*Form, 150, 80);
  Headless->MouseUp(*Form, mbLeft, 150, 80);
  // The release has ended the capture, so this move goes to the form and logs nothing. Another "a
  // move" line would mean that A still held the mouse.
  Headless->MouseMove(*Form, 150, 81);
  EXPECT_EQ(Log, (Lines{"a move 140,70 left", "a leave", "a up 0 140,70"}))
      << "only the capturing control hears, outside its rectangle too";
}

TEST_F(PlatformMouse, EntryAndExitDuringACaptureGoOnlyToTheCapturingControl) {
  Headless->MouseMove(*Form, 15, 15);
  Headless->MouseDown(*Form, mbLeft, 15, 15);
  Log.clear();
  // For A this is 35,5, past its right edge at 30, so it gets the exit while still receiving the
  // move. B is under the pointer but gets no entry.
  Headless->MouseMove(*Form, 45, 15);  // over B
  Headless->MouseMove(*Form, 15, 15);  // back over A
  Headless->MouseUp(*Form, mbLeft, 15, 15);
  EXPECT_EQ(Log, (Lines{"a move 35,5 left", "a leave", "a move 5,5 left", "a enter",
                        "panel hears enter of A", "a up 0 5,5", "a click"}));
}

TEST_F(PlatformMouse, ClickEventsOnlyForControlsWithClickEvents) {
  Headless->Click(*Form, 15, 15);
  A->SetControlStyle(A->ControlStyle() - TControlStyle{csClickEvents});
  // No time passes between the two clicks, so this press is also early enough for a double click.
  // Without csClickEvents neither event may fire, hence the zero count for "a dblclick".
  Headless->Click(*Form, 15, 15);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "a click"), 1);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "a dblclick"), 0);
}

TEST_F(PlatformMouse, SecondPressWithinTheDoubleClickTimeIsMarkedDouble) {
  Headless->Click(*Form, 15, 15);
  // The limit is inclusive: a gap of exactly DoubleClickTime still makes a double click, and one
  // unit more does not.
  Advance(TApplication::DoubleClickTime);
  Headless->Click(*Form, 15, 15);
  Advance(TApplication::DoubleClickTime + 1);
  Headless->Click(*Form, 15, 15);
  const Lines downs = [&] {
    Lines d;
    for (const auto& l : Log)
      if (l.rfind("a down", 0) == 0 || l == "a dblclick") d.push_back(l);
    return d;
  }();
  EXPECT_EQ(downs, (Lines{"a down 0 5,5", "a down 0 5,5 double", "a dblclick", "a down 0 5,5"}));
  Log.clear();
  B->SetControlStyle(B->ControlStyle() - TControlStyle{csDoubleClicks});
  // This point is 15,5 in B. The count compares whole lines, so a press logged with " double"
  // would not match and the result would fall short of 2.
  Headless->Click(*Form, 45, 15);
  Headless->Click(*Form, 45, 15);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "b down 0 15,5"), 2) << "no csDoubleClicks";
}

TEST_F(PlatformMouse, DestroyingTheControlInsideItsHandlerIsSafe) {
  A->OnClick = [this](TObject*) {
    delete A;
    A = nullptr;
  };
  Headless->Click(*Form, 15, 15);
  EXPECT_EQ(A, nullptr);
  Headless->MouseMove(*Form, 16, 16);
  // The pointer is where A was and B begins further right, so the panel is the next control found
  // there.
  EXPECT_EQ(Application->MouseControl(), Panel);
}

TEST_F(PlatformMouse, HintIsTheNearestOneAfterTheBar) {
  int changes = 0;
  Application->OnHint = [&](TObject*) { ++changes; };
  Panel->SetHint("short|Panel long");
  B->SetHint("Bee");
  Headless->MouseMove(*Form, 45, 15);
  EXPECT_EQ(Application->Hint(), "Bee");
  // A has no hint of its own, so the search goes up to the panel and takes the part after the bar.
  Headless->MouseMove(*Form, 15, 15);
  EXPECT_EQ(Application->Hint(), "Panel long");
  // Moving within A leaves the hint as it was, so OnHint must not fire. The three changes are to
  // "Bee", to "Panel long" and to empty, once the pointer is off the panel.
  Headless->MouseMove(*Form, 16, 15);
  Headless->MouseMove(*Form, 180, 90);
  EXPECT_EQ(Application->Hint(), "");
  EXPECT_EQ(changes, 3);
  // The handler refers to the local counter, so it must be detached before that goes out of scope.
  Application->OnHint = nullptr;
}

TEST_F(PlatformMouse, CursorOfTheControlUnderThePointer) {
  B->SetCursor(crHandPoint);
  Headless->MouseMove(*Form, 45, 15);
  EXPECT_EQ(Headless->Cursor, crHandPoint);
  Headless->MouseMove(*Form, 15, 15);
  EXPECT_EQ(Headless->Cursor, crDefault);
}

// The pointer rests while the controls change under it: the next idle processing finds the
// control under it again, and entry and exit follow, and only then.
TEST_F(PlatformMouse, EntryAndExitFollowControlsThatChangeUnderARestingPointer) {
  Headless->MouseMove(*Form, 35, 15);
  Log.clear();
  auto* c = new TMouseLog(Form, "c", Log);
  c->SetName("C");
  // The steps build on each other: each starts from the state the one before left, so they can't
  // be reordered or dropped singly. The pointer stays at (35,15) throughout.
  const struct {
    const char* name;
    std::function<void()> change;
    Lines heard;
  } steps[] = {
      {"nothing changes", [] {}, {}},
      {"B moves away", [&] { B->SetLeft(60); }, {"b leave", "a enter", "panel hears enter of A"}},
      {"B moves back", [&] { B->SetLeft(20); }, {"a leave", "b enter", "panel hears enter of B"}},
      {"B hides", [&] { B->SetVisible(false); }, {"b leave", "a enter", "panel hears enter of A"}},
      {"B shows", [&] { B->SetVisible(true); }, {"a leave", "b enter", "panel hears enter of B"}},
      {"C comes over B",
       [&] {
         // C takes the panel area from 20,0 to 30,10, which holds the pointer at 25,5. As the
         // child inserted last it lies over B.
         c->SetBounds(20, 0, 10, 10);
         c->SetParent(Panel);
       },
       {"b leave", "c enter", "panel hears enter of C"}},
      {"C leaves its parent",
       [&] { c->SetParent(nullptr); },
       {"c leave", "b enter", "panel hears enter of B"}},
      {"the panel moves off the pointer", [&] { Panel->SetTop(40); }, {"b leave"}},
      {"the panel comes back", [&] { Panel->SetTop(10); }, {"b enter", "panel hears enter of B"}},
      {"B is destroyed", [&] { delete B; }, {"a enter", "panel hears enter of A"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    Log.clear();
    step.change();
    Settle();
    // The extra time lets a repeated or late notification show up in the log before the
    // comparison.
    Advance(10);
    EXPECT_EQ(Log, step.heard);
  }
  delete c;
}

TEST_F(PlatformMouse, LeavingTheWindowSendsTheExit) {
  Headless->MouseMove(*Form, 15, 15);
  Headless->MouseLeave(*Form);
  EXPECT_EQ(Log, (Lines{"a move 5,5", "a enter", "panel hears enter of A", "a leave"}));
}

}  // namespace

// Many siblings: the control on top is found whichever run of siblings holds it, after its
// siblings move, hide or are disabled.
TEST_F(PlatformMouse, TheTopmostOfManySiblingsGetsTheInput) {
  std::vector<std::string> log;
  std::vector<TMouseLog*> many;
  for (int i = 0; i < 100; ++i) {
    auto* c = new TMouseLog(Form, "c" + std::to_string(i), log);
    c->SetParent(Form);
    // The hundred controls form a ten by ten grid of 5 pixel cells, from (120,0) to (170,50),
    // clear of the panel. For example, c99 is at (165,45) and c90 at (120,45).
    c->SetBounds(120 + (i % 10) * 5, (i / 10) * 5, 5, 5);
    many.push_back(c);
  }
  // Low in the order, over the one at (120, 0), with others of the same run around it.
  many[3]->SetBounds(120, 0, 20, 20);
  // Returns the label of the control that got the press, or an empty string if none of them did.
  // Lines of other kinds are skipped.
  const auto under = [&](int x, int y) {
    log.clear();
    Headless->MouseDown(*Form, mbRight, x, y);
    Headless->MouseUp(*Form, mbRight, x, y);
    for (const std::string& line : log)
      if (line.find(" down ") != std::string::npos) return line.substr(0, line.find(' '));
    return std::string();
  };
  EXPECT_EQ(under(121, 1), "c3");
  // c3 now reaches down to y 20, but c10 at (120,5) was inserted after it and wins. Once c10 is
  // disabled, the same point falls through to c3.
  EXPECT_EQ(under(121, 6), "c10") << "a later sibling is on top";
  EXPECT_EQ(under(169, 49), "c99");
  many[99]->SetVisible(false);
  EXPECT_EQ(under(169, 49), "");
  many[10]->SetEnabled(false);
  EXPECT_EQ(under(121, 6), "c3") << "a disabled one takes no input";
  many[90]->SetBounds(0, 80, 5, 5);
  EXPECT_EQ(under(2, 82), "c90");
  EXPECT_EQ(under(121, 46), "") << "nothing is left where it was";
}
