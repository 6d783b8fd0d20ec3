// A form's own hooks for design-time work: mouse input seen before its controls (and kept from
// them when taken), and painting over its controls.

#include "TestSupport.h"

namespace {

// A control that logs the mouse input reaching it, entry included.
class TMouseLog : public TGraphicControl {
 public:
  TMouseLog(TComponent* owner, std::vector<std::string>& log) : TGraphicControl(owner), FLog(log) {
    OnClick = [this](TObject*) { FLog.push_back("click"); };
  }
  // The coordinates are relative to the control, which the fixture puts at 10,10, so a press at
  // 21,20 on the form is logged as "down 11,10".
  void MouseDown(TMouseButton, TShiftState, int x, int y) override {
    FLog.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseMove(TShiftState, int x, int y) override {
    FLog.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  // Entry and exit are logged here because they arrive as messages. Each message still goes on to
  // the base class, so logging changes nothing in how it is handled.
  void WndProc(TMessage& m) override {
    if (m.Msg == CM_MOUSEENTER) FLog.push_back("enter");
    if (m.Msg == CM_MOUSELEAVE) FLog.push_back("leave");
    TGraphicControl::WndProc(m);
  }

 private:
  std::vector<std::string>& FLog;
};

// Takes the mouse while Taking, logging it; paints a red square at Mark over everything.
class THookForm : public TForm {
 public:
  THookForm(std::vector<std::string>& log) : TForm(Application), FLog(log) {}
  bool Taking = false;
  bool Throwing = false;
  // Far outside the 100 x 60 client area, so the square shows nowhere until a test moves it.
  TPoint Mark{-100, -100};
  std::vector<TRect> Areas;

 protected:
  // The result decides who gets the input: true keeps it from the controls, false lets it go on.
  // Throwing is tested first, so a refused input leaves no line in the log.
  bool PreviewMouse(const TMouseInput& input) override {
    if (Throwing) throw EInvalidOperation("refused");
    if (Taking)
      FLog.push_back("form " + std::to_string(input.Action) + " " + std::to_string(input.Pos.X) +
                     "," + std::to_string(input.Pos.Y));
    return Taking;
  }
  void PaintOver(TCanvas& canvas, const TRect& area) override {
    Areas.push_back(area);
    canvas.Brush.Color = clRed;
    canvas.FillRect(Bounds(Mark.X, Mark.Y, 4, 4));
  }

 private:
  // The same vector the control logs to, so the order of its lines shows who heard of an input
  // first.
  std::vector<std::string>& FLog;
};

class PlatformFormHooks : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Hooked = new THookForm(Log);
    Hooked->SetClientSize(100, 60);
    Hooked->SetColor(clWhite);
    Control = new TMouseLog(Hooked, Log);
    Control->SetParent(Hooked);
    Control->SetBounds(10, 10, 40, 30);
    Hooked->Show();
    Settle();
  }
  void TearDown() override {
    delete Hooked;
    HeadlessTest::TearDown();
  }
  std::vector<std::string> Log;
  THookForm* Hooked = nullptr;
  TMouseLog* Control = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(PlatformFormHooks, MouseTakenByTheFormNeverReachesItsControls) {
  Hooked->Taking = true;
  Headless->MouseMove(*Hooked, 20, 20);
  // Click sends a move of its own before the press and release, hence the second move line
  // expected below.
  Headless->Click(*Hooked, 20, 20);
  Settle();
  const std::string move = "form " + std::to_string(maMove) + " 20,20";
  EXPECT_EQ(Log, (Lines{move, move, "form " + std::to_string(maDown) + " 20,20",
                        "form " + std::to_string(maUp) + " 20,20"}))
      << "no press, click or entry for the control";
  Log.clear();
  Hooked->Taking = false;
  Headless->MouseMove(*Hooked, 21, 20);
  Headless->Click(*Hooked, 21, 20);
  Settle();
  // The first move and the entry come from MouseMove; the second move, the press and the click
  // come from Click.
  EXPECT_EQ(Log, (Lines{"move 11,10", "enter", "move 11,10", "down 11,10", "click"}))
      << "input not taken goes on as before";
  Log.clear();
  Hooked->Taking = true;
  Headless->MouseMove(*Hooked, 22, 20);
  Settle();
  EXPECT_EQ(Log, (Lines{"form " + std::to_string(maMove) + " 22,20", "leave"}))
      << "the control under a pointer taken again hears of its exit";
}

TEST_F(PlatformFormHooks, AnErrorWhileTakingTheMouseIsReportedAndTheInputGoesNoFurther) {
  std::vector<std::string> reported;
  Application->OnException = [&](TObject* sender, const Exception& e) {
    reported.push_back(e.Message() + (sender == Hooked ? " by the form" : ""));
  };
  Hooked->Throwing = true;
  Headless->Click(*Hooked, 20, 20);
  Settle();
  // Three equal lines: an error in one event does not stop Click from sending the next, and each
  // is reported with the form as sender.
  EXPECT_EQ(reported, Lines(3, "refused by the form")) << "the move, the press and the release";
  EXPECT_EQ(Log, Lines{}) << "no press or click for the control";
  // The handler refers to the local vector, so it must not outlive this test.
  Application->OnException = nullptr;
}

TEST_F(PlatformFormHooks, InputIsInLogicalPixelsAtAnyScale) {
  Hooked->SetScale(2.0);
  Settle();
  Hooked->Taking = true;
  // MouseDown sends no move first, unlike Click, so exactly one line is expected.
  Headless->MouseDown(*Hooked, mbLeft, 30, 30);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0], "form " + std::to_string(maDown) + " 30,30");
}

TEST_F(PlatformFormHooks, WhatIsPaintedOverCoversTheControlsWithinTheRepaintedArea) {
  Hooked->Mark = {20, 20};
  // Drops the areas recorded by earlier paints, such as the one when the form was first shown.
  Hooked->Areas.clear();
  Hooked->InvalidateRect(Bounds(18, 18, 8, 8));
  Settle();
  ASSERT_FALSE(Hooked->Areas.empty());
  EXPECT_EQ(Hooked->Surface().Pixel(21, 21), clRed) << "over the control";
  // The repainted area spans 18 to 25 and the mark 20 to 23, so 25,25 was repainted but not
  // marked. It must look like 30,30, a point of the control outside that area.
  EXPECT_EQ(Hooked->Surface().Pixel(25, 25), Hooked->Surface().Pixel(30, 30));
  // Outside the repainted area nothing changes, even where the hook paints.
  Hooked->Mark = {60, 45};
  Hooked->Areas.clear();
  Hooked->InvalidateRect(Bounds(0, 0, 5, 5));
  Settle();
  EXPECT_EQ(Hooked->Areas, (std::vector<TRect>{Bounds(0, 0, 5, 5)}));
  // The hook filled 60,45 to 63,48, but the repaint was limited to the 5 x 5 corner, so the form's
  // white remains.
  EXPECT_EQ(Hooked->Surface().Pixel(61, 46), clWhite);
  EXPECT_EQ(Hooked->Surface().Pixel(21, 21), clRed) << "the old mark stays until repainted";
}

}  // namespace
