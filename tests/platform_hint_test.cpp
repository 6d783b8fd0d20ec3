// Pop-up hints through the headless backend's pointer and virtual clock: when they show and go,
// which text, where, and the hint window's picture.

#include <algorithm>
#include <functional>
#include <memory>

#include <BitmapControls/HintWindow.h>
#include <BitmapControls/Panel.h>
#include "SdlAllocationWatch.h"
#include "TestSupport.h"

namespace {

// Drives a form of hinted controls through simulated input and reads back what the backend
// recorded in Headless->Hints, so a test's times are exact milliseconds of the virtual clock
// instead of real waits. The inherited members are republished because the table cases are plain
// lambdas that get a PlatformHint& and must reach them from outside. A test moves the pointer,
// advances the clock and then compares Shown() or the recorded bounds.
class PlatformHint : public HeadlessTest {
 public:
  using HeadlessTest::Advance;
  using HeadlessTest::Form;
  using HeadlessTest::Headless;
  // A ("Alpha|Long alpha") and B ("Beta") side by side with a gap of 2 pixels, C with a hint
  // but ShowHint off, D with ShowHint but no hint, and E on panel P, taking the panel's.
  void SetUp() override {
    HeadlessTest::SetUp();
    Application->SetShowHint(true);
    A = Add(Form, 10, "Alpha|Long alpha", true);
    B = Add(Form, 42, "Beta", true);
    C = Add(Form, 80, "Gamma", false);
    D = Add(Form, 110, "", true);
    P = new TPanel(Form);
    P->SetParent(Form);
    P->SetBounds(140, 10, 50, 50);
    P->SetHint("Panel");
    P->SetShowHint(true);
    E = Add(P, 5, "", false);
    // Comes after Add, which has just set E's own ShowHint to false: with the parent's setting
    // taken over, that false and E's empty hint must both give way to the panel's values.
    E->SetParentShowHint(true);
    // Taken last, so the reported times count from the end of the set-up, whatever the clock reads
    // by then.
    Start = Headless->Now();
  }
  void TearDown() override {
    // Application outlives the fixture and one case turns its ShowHint off, so it is put back for
    // whatever runs next.
    Application->SetShowHint(true);
    HeadlessTest::TearDown();
  }
  // Places a 30 x 30 control 10 pixels below its parent's top. The form is passed to the
  // constructor even when the parent is the panel. With left 10 and 42, A covers x 10 to 39 and B
  // starts at 42, which leaves columns 40 and 41 as the gap.
  TControl* Add(TWinControl* parent, int left, const std::string& hint, bool show) {
    auto* c = new TGraphicControl(Form);
    c->SetParent(parent);
    c->SetBounds(left, 10, 30, 30);
    c->SetHint(hint);
    c->SetShowHint(show);
    return c;
  }
  // Points 5 pixels below the control's top and dx right of its left edge, in the form's
  // coordinates: A at (10, 10) gives (15, 15). Another dx, such as 8, makes a real move that stays
  // on the same control.
  void MoveOnto(const TControl* c, int dx = 5) {
    const TPoint o = c->FormOrigin();
    Headless->MouseMove(*Form, o.X + dx, o.Y + 5);
  }
  // This point lies below all the controls: A to D end at y 40 and the panel at y 60.
  void MoveAway() { Headless->MouseMove(*Form, 100, 90); }
  // Each hint as "text shown-hidden" in milliseconds from the start; "-" while it shows.
  std::vector<std::string> Shown() const {
    // A hint without a HiddenAt ends in a bare dash, so "Alpha 800-" also asserts that it was
    // still up when the case ended.
    std::vector<std::string> out;
    for (const TRecordedHint& h : Headless->Hints)
      out.push_back(h.Text + " " + std::to_string(h.ShownAt - Start) + "-" +
                    (h.HiddenAt ? std::to_string(*h.HiddenAt - Start) : std::string("")));
    return out;
  }

  TControl *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr;
  TPanel* P = nullptr;
  uint64_t Start = 0;
};

using Lines = std::vector<std::string>;

TEST_F(PlatformHint, HintsShowAfterThePauseAndGoAsTheyShould) {
  struct Case {
    const char* name;
    std::function<void(PlatformHint&)> act;
    Lines hints;
  };
  const std::vector<Case> cases{
      {"the short part shows after 500 ms and goes after 2500 ms, once",
       [](PlatformHint& t) {
         t.MoveOnto(t.A);
         t.Advance(499);
         EXPECT_TRUE(t.Headless->Hints.empty());
         // Runs on to 6499 ms, far past the hiding at 3000, to show that a resting pointer does
         // not bring the hint back.
         t.Advance(6000);
       },
       {"Alpha 500-3000"}},
      {"the pause counts from the pointer's last move",
       [](PlatformHint& t) {
         t.MoveOnto(t.A);
         t.Advance(300);
         t.MoveOnto(t.A, 8);
         // The move at 300 restarts the 500 ms, giving 800. The clock stops at 1300, before the
         // hint would time out.
         t.Advance(1000);
       },
       {"Alpha 800-"}},
      {"leaving the control hides it at once",
       [](PlatformHint& t) {
         t.MoveOnto(t.A);
         t.Advance(600);
         t.MoveAway();
         t.Advance(1000);
       },
       {"Alpha 500-600"}},
      {"a press hides it, and it shows again only after the pointer left",
       [](PlatformHint& t) {
         t.MoveOnto(t.A);
         t.Advance(600);
         // Pressed at (15, 15), where the pointer already is, so the press and not a movement
         // hides the hint.
         t.Headless->MouseDown(*t.Form, mbRight, 15, 15);
         t.Headless->MouseUp(*t.Form, mbRight, 15, 15);
         t.Advance(1000);
         t.MoveAway();
         t.Advance(100);
         t.MoveOnto(t.A);
         // The clock stood at 600 + 1000 + 100 = 1700 when the pointer came back, so the full
         // pause ends at 2200. The second spent resting after the press adds no entry.
         t.Advance(500);
       },
       {"Alpha 500-600", "Alpha 2200-"}},
      {"a key before the pause cancels it",
       [](PlatformHint& t) {
         t.MoveOnto(t.A);
         t.Advance(100);
         t.Headless->KeyDown(*t.Form, 'X');
         t.Advance(1000);
       },
       {}},
      {"a key hides it",
       [](PlatformHint& t) {
         t.MoveOnto(t.A);
         t.Advance(700);
         t.Headless->PressKey(*t.Form, 'X');
       },
       {"Alpha 500-700"}},
      {"the next control's hint shows at once",
       [](PlatformHint& t) {
         t.MoveOnto(t.A);
         t.Advance(600);
         // Moves straight from A to B with no stop between, so one hint goes and the other comes
         // in the same millisecond, 600.
         t.MoveOnto(t.B);
         t.Advance(100);
       },
       {"Alpha 500-600", "Beta 600-"}},
      {"also across a gap within the short pause, but not after it",
       [](PlatformHint& t) {
         t.MoveOnto(t.A);
         t.Advance(600);
         t.Headless->MouseMove(*t.Form, 41, 20);  // between A and B
         t.Advance(40);
         t.MoveOnto(t.B);
         t.Advance(100);
         t.Headless->MouseMove(*t.Form, 41, 20);
         // This stay in the gap lasts 100 ms, against 40 ms before, so the quick change has
         // lapsed. Back on A the full pause applies again, and the 499 ms that follow stop one
         // short of it.
         t.Advance(100);
         t.MoveOnto(t.A);
         t.Advance(499);
       },
       {"Alpha 500-600", "Beta 640-740"}},
      {"no pop-up without ShowHint or without a text",
       [](PlatformHint& t) {
         t.MoveOnto(t.C);
         t.Advance(1000);
         t.MoveOnto(t.D);
         t.Advance(1000);
       },
       {}},
      {"a control shows its parent's hint and ShowHint while ParentShowHint is set",
       [](PlatformHint& t) {
         t.MoveOnto(t.E);
         t.Advance(500);
       },
       {"Panel 500-"}},
      {"nothing while the application's ShowHint is off",
       [](PlatformHint& t) {
         Application->SetShowHint(false);
         t.MoveOnto(t.A);
         t.Advance(1000);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh form, an empty record and a new Start. The first pass tears down what
    // the framework set up, and the framework tears down the last case, so the calls stay paired.
    TearDown();
    SetUp();
    c.act(*this);
    EXPECT_EQ(Shown(), c.hints);
  }
}

TEST_F(PlatformHint, TheHintShowsBelowAndRightOfThePointerAndStaysOnTheScreen) {
  Form->SetBounds(100, 50, Form->Width(), Form->Height());
  // The pointer at (15, 15) of the client area: (119, 88) on the screen.
  const TPoint pointer{100 + TCustomForm::FrameWidth + 15, 50 + TCustomForm::CaptionHeight + 15};
  MoveOnto(A, 5);
  Advance(500);
  ASSERT_EQ(Headless->Hints.size(), 1u);
  // The size is measured here and not written down, since it depends on the font. The cases below
  // build their screens from it: a right edge at pointer.X + w - 10 leaves the hint 10 pixels too
  // wide, so it must move left by exactly 10.
  const TRect first = Headless->Hints[0].Bounds;
  const int w = first.Width(), h = first.Height();
  EXPECT_GT(w, 10);
  EXPECT_GT(h, 6);
  struct Case {
    const char* name;
    TRect screen;
    TPoint at;
  };
  const std::vector<Case> cases{
      {"room enough: below the cursor, at the pointer's left",
       Rect(0, 0, 1024, 768),
       {pointer.X, pointer.Y + THintWindow::CursorHeight}},
      {"at the right edge: moved left",
       Rect(0, 0, pointer.X + w - 10, 768),
       {pointer.X - 10, pointer.Y + THintWindow::CursorHeight}},
      {"at the bottom: above the pointer",
       Rect(0, 0, 1024, pointer.Y + 25),
       {pointer.X, pointer.Y - h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless->Screen = c.screen;
    // Leaving for a full second hides the previous hint and outlasts the quick change between
    // controls, so the next one is placed anew against the screen just set.
    MoveAway();
    Advance(1000);
    MoveOnto(A, 5);
    Advance(500);
    // Hints keeps the earlier records too, so the latest is the one to compare.
    EXPECT_EQ(Headless->Hints.back().Bounds, Bounds(c.at.X, c.at.Y, w, h));
  }
}

TEST_F(PlatformHint, TheStatusLineHintStaysTheLongPart) {
  std::vector<std::string> onHint;
  Application->OnHint = [&onHint](TObject*) { onHint.push_back(Application->Hint()); };
  MoveOnto(A);
  Advance(600);
  MoveAway();
  // The handler holds a reference to the local onHint, so it must be gone before this function
  // returns.
  Application->OnHint = nullptr;
  // Two entries, one for entering and one for leaving: the pop-up that appears at 500 ms in
  // between adds none.
  EXPECT_EQ(onHint, (Lines{"Long alpha", ""}));
  EXPECT_EQ(Shown(), Lines{"Alpha 500-600"});
}

TEST(HintWindow, APictureOfTheTextInTheHintColoursWithAFrame) {
  THintWindow w;
  w.Activate("Hint", {10, 10}, Rect(0, 0, 1000, 1000));
  const TSurface& s = w.Surface();
  ASSERT_FALSE(s.Empty());
  EXPECT_EQ(s.Pixel(0, 0), ColorToRGB(clWindowFrame));
  EXPECT_EQ(s.Pixel(w.BoundsRect().Width() - 1, 3), ColorToRGB(clWindowFrame));
  EXPECT_EQ(s.Pixel(1, 1), ColorToRGB(clInfoBk));
  // Counts the pixels inside the one-pixel frame that differ from the background.
  int text = 0;
  for (int y = 1; y < w.BoundsRect().Height() - 1; ++y)
    for (int x = 1; x < w.BoundsRect().Width() - 1; ++x)
      text += s.Pixel(x, y) != ColorToRGB(clInfoBk);
  EXPECT_GT(text, 10) << "the text is drawn";
  EXPECT_EQ(w.Text(), "Hint");
}

TEST(HintWindow, EachLineOfTheTextIsALineOfTheWindow) {
  // Each line drawn alone is the picture of one line: the lines of the whole hint must show
  // the same pixels one line height apart, in a window as wide as the widest.
  const Lines lines{"Alpha", "a much longer line", "", "Delta"};
  std::vector<std::unique_ptr<THintWindow>> alone;
  int widest = 0;
  for (const std::string& line : lines) {
    alone.push_back(std::make_unique<THintWindow>());
    // A blank stands in for the empty line, to give it a one-line picture without ink to compare
    // with.
    alone.back()->Activate(line.empty() ? " " : line, {10, 10}, Rect(0, 0, 1000, 1000));
    widest = std::max(widest, alone.back()->BoundsRect().Width());
  }
  const TRect one = alone[0]->BoundsRect();
  TCanvas measure;
  const int lineHeight = measure.TextHeight("Alpha");
  // What the window's height has beyond one line is split evenly above and below, so the text
  // starts at row pad.
  const int pad = (one.Height() - lineHeight) / 2;
  for (const char* breakWith : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(breakWith));
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
      text += (i ? breakWith : "") + lines[i];
    THintWindow w;
    w.Activate(text, {10, 10}, Rect(0, 0, 1000, 1000));
    EXPECT_EQ(w.Text(), text);
    EXPECT_EQ(w.BoundsRect().Width(), widest);
    // Four lines add three line heights to a one-line window. If "\r\n" counted as two breaks, the
    // window would be taller.
    EXPECT_EQ(w.BoundsRect().Height(), one.Height() + 3 * lineHeight);
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      const THintWindow& single = *alone[i];
      int differ = 0;
      for (int y = pad; y < pad + lineHeight; ++y)
        for (int x = 1; x < single.BoundsRect().Width() - 1; ++x)
          differ += w.Surface().Pixel(x, y + static_cast<int>(i) * lineHeight) !=
                    single.Surface().Pixel(x, y);
      EXPECT_EQ(differ, 0);
    }
  }
}

TEST(HintWindow, AHintLongerThanTheScreenIsCutAtItsEdge) {
  const std::string text(200000, 'W');
  const TRect screen = Rect(0, 0, 1024, 768);
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    // Created before the window, so that the allocations made while activating it are seen. The
    // limit checked below is 20 * 200000 = 4,000,000 bytes for the largest one.
    TSdlAllocationWatch watch;
    THintWindow w;
    w.Activate(text, {500, 10}, screen, TDeviceScale(scale));
    const TRect b = w.BoundsRect();
    // Asked for at x 500, the window moves to the left edge and is then cut to the screen's 1024
    // pixels; the small height shows that the text was not wrapped.
    EXPECT_EQ(b.Left, 0);
    EXPECT_EQ(b.Width(), screen.Width());
    EXPECT_LT(b.Height(), 40);
    EXPECT_EQ(w.Surface().Width(), static_cast<int>(scale * screen.Width()));
    // Drawn no wider than it shows: the text is laid out (SDL_ttf takes 16 bytes a character),
    // but its pixels are rendered only as far as the window goes.
    EXPECT_LE(watch.Largest(), 20 * text.size());
    const int right = w.Surface().Width() - 1;
    EXPECT_EQ(w.Surface().Pixel(right, w.Surface().Height() / 2), ColorToRGB(clWindowFrame));
    int ink = 0;
    for (int y = 0; y < w.Surface().Height(); ++y)
      ink += w.Surface().Pixel(right - static_cast<int>(6 * scale), y) != ColorToRGB(clInfoBk);
    EXPECT_GT(ink, 0) << "the text runs to the edge";
  }
}

TEST(HintWindow, OnAScaledFormItIsDrawnAtTheScaleAndPlacedInLogicalPixels) {
  // The rows of the hint's picture that hold text.
  const auto inkRows = [](const THintWindow& w) {
    // A row counts once, at its first text pixel. Two columns are skipped at each side because the
    // frame is two pixels wide at scale 2, and the frame's colour is excluded for its top and
    // bottom rows.
    int rows = 0;
    for (int y = 0; y < w.Surface().Height(); ++y)
      for (int x = 2; x < w.Surface().Width() - 2; ++x)
        if (w.Surface().Pixel(x, y) != ColorToRGB(clInfoBk) &&
            w.Surface().Pixel(x, y) != ColorToRGB(clWindowFrame)) {
          ++rows;
          break;
        }
    return rows;
  };
  THintWindow one;
  one.Activate("Hint", {10, 10}, Rect(0, 0, 1000, 1000));
  THintWindow two;
  two.Activate("Hint", {10, 10}, Rect(0, 0, 1000, 1000), TDeviceScale(2));
  EXPECT_EQ(two.BoundsRect(), one.BoundsRect());
  const TRect b = one.BoundsRect();
  EXPECT_EQ(two.DeviceBounds(), Bounds(2 * b.Left, 2 * b.Top, 2 * b.Width(), 2 * b.Height()));
  EXPECT_EQ(two.Surface().Width(), 2 * b.Width());
  EXPECT_EQ(two.Surface().Pixel(1, 1), ColorToRGB(clWindowFrame)) << "a frame two pixels wide";
  // Glyphs rasterised at twice the size are not exact doublings, hence the tolerance: 10 rows at
  // scale 1 would allow 17 to 23.
  EXPECT_NEAR(inkRows(two), 2 * inkRows(one), 3);
}

TEST_F(PlatformHint, OnAScaledFormTheHintStaysOnTheScreenInLogicalPixels) {
  Form->SetScale(2);
  const TPoint o = Form->ClientOrigin();
  const TPoint at = A->FormOrigin();
  // An unscaled window gives the hint's width in logical pixels, the unit of the bounds checked
  // below.
  THintWindow probe;
  probe.Activate("Alpha", {0, 0}, Rect(0, 0, 1000, 1000));
  const int w = probe.BoundsRect().Width();
  // The backend's screen is in device pixels; in logical ones its right edge cuts the hint at
  // the pointer in half.
  const int right = std::max(o.X + at.X + 5 + w / 2, w);
  // Doubled for the form's scale of 2. The height of 2000 is 1000 logical pixels, meant to leave
  // the vertical placement below the pointer.
  Headless->Screen = Rect(0, 0, 2 * right, 2000);
  MoveOnto(A, 5);
  Advance(500);
  ASSERT_EQ(Headless->Hints.size(), 1u);
  const TRect b = Headless->Hints.back().Bounds;
  EXPECT_EQ(b.Right, right) << "moved left to end at the screen's edge";
  EXPECT_EQ(b.Top, o.Y + at.Y + 5 + THintWindow::CursorHeight);
}

}  // namespace
