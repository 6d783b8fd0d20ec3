// The testing kit for users' forms: its mouse and clock reach the controls as a person's hand
// would, and a golden image matches only the picture it was made from, within the tolerance,
// naming the diff image it writes otherwise.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include <BitmapControls/Application.h>
#include <BitmapControls/Bitmap.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/FormTester.h>
#include "TestSupport.h"

using namespace bc;

namespace {

// Drives a small form through TFormTester and checks the pixels it shows, the clicks it counts and
// how its picture compares with a saved one. Show comes before the other helpers, which act on the
// form shown last. Each frame of the button is one solid colour, so a single pixel at its centre
// tells which frame is up. GoldenWithChange saves the current picture, alters one pixel and gives
// the path to pass to MatchImage. The last test shows forms of its own, whose handlers delete them
// in the middle of a helper's events.
class FormTester : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix gives each test a folder of its own, so the images of one run do not mix
    // with another's.
    Dir = std::filesystem::temp_directory_path() /
          ("bitmapcontrols-formtester-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(Dir);
    Form = new TForm(Application);
    Form->SetClientSize(60, 40);
    Form->SetColor(clWhite);
    Button = new TBtnAni(Form);
    Button->SetParent(Form);
    Button->SetBounds(10, 10, 20, 20);
    // Frames 0-3: disabled, pressed, highlighted, resting; 4-5 the hover animation.
    Button->Picture()->SetGraphic(
        MakeStrip(20, 20, {clGray, clNavy, clLime, clTeal, clRed, clBlue}).get());
    Button->SetFrameCount(6);
    Button->SetStartFrame(4);
    Button->SetStopFrame(5);
    Button->SetInterval(100);
    Button->OnClick = [this](TObject*) { ++Clicks; };
    Tester.Show(*Form);
  }
  void TearDown() override {
    // With an error code remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }
  std::string Path(const std::string& name) const { return (Dir / name).string(); }
  // The golden image saved now, with one pixel changed by delta in its blue channel.
  std::string GoldenWithChange(int x, int y, int delta) const {
    const std::string golden = Path("golden.bmp");
    // Saved anew on each call, so the change made for one case does not carry over to the next.
    Tester.SaveImage(golden);
    TBitmap changed;
    changed.LoadFromFile(golden);
    const TColor c = changed.Canvas()->Pixels(x, y);
    // Blue is the third byte of a TColor, hence the shift by 16. On a white pixel the exclusive or
    // lowers blue by exactly delta: 0xFF becomes 0xFE for 1 and 0xBF for 0x40. A delta of 0
    // changes nothing.
    changed.Canvas()->SetPixel(x, y, c ^ (static_cast<TColor>(delta) << 16));
    WriteFile(golden, changed.SaveToBytes());
    return golden;
  }

  TFormTester Tester;
  std::filesystem::path Dir;
  TForm* Form = nullptr;
  TBtnAni* Button = nullptr;
  int Clicks = 0;
};

TEST_F(FormTester, ItsMouseAndClockDriveTheControls) {
  EXPECT_EQ(TFormTester::CenterOf(*Button), (TPoint{20, 20}));
  EXPECT_EQ(Tester.Pixel(20, 20), clTeal);
  Tester.MoveTo(*Button);
  EXPECT_EQ(Tester.Pixel(20, 20), clRed);
  // One full Interval, which takes the hover animation from frame 4 to frame 5.
  Tester.Advance(100);
  EXPECT_EQ(Tester.Pixel(20, 20), clBlue);
  Tester.Press(*Button);
  EXPECT_EQ(Tester.Pixel(20, 20), clNavy);
  Tester.Release(*Button);
  EXPECT_EQ(Clicks, 1);
  Tester.Click(*Button);
  EXPECT_EQ(Clicks, 2);
  Tester.MoveTo(50, 35);
  EXPECT_EQ(Tester.Pixel(20, 20), clTeal);
  // The client area is 60 wide, so its last column is 59 and x = 60 lies just outside.
  EXPECT_EQ(Tester.Pixel(60, 0), CLR_INVALID);
}

TEST_F(FormTester, AGoldenImageMatchesOnlyWithinItsTolerance) {
  struct Case {
    const char* name;
    int delta, tolerance;
    bool matches;
  };
  // The tolerance is inclusive: a difference of 1 passes at 1, while 0x40 fails at 0x3F. The
  // changed pixel at 25, 7 lies above the button, on the form's white.
  const Case cases[] = {
      {"the same picture", 0, 0, true},
      {"one pixel one step off", 1, 0, false},
      {"one pixel one step off, tolerated", 1, 1, true},
      {"one pixel far off, tolerance too small", 0x40, 0x3F, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string golden = GoldenWithChange(25, 7, c.delta);
    // A failing case leaves its images here, and the matching case after it expects that no folder
    // is made.
    std::filesystem::remove_all(Path("out"));
    const TImageMatch match = Tester.MatchImage(golden, c.tolerance, Path("out"));
    EXPECT_EQ(static_cast<bool>(match), c.matches) << match.Message;
    if (c.matches) {
      EXPECT_EQ(match.Message, "");
      EXPECT_FALSE(std::filesystem::exists(Path("out")));
      continue;
    }
    EXPECT_NE(match.Message.find("1 pixel differs"), std::string::npos) << match.Message;
    EXPECT_NE(match.Message.find("first at 25, 7"), std::string::npos) << match.Message;
    EXPECT_EQ(match.DiffPath, Path("out/golden.diff.bmp"));
    EXPECT_NE(match.Message.find(match.DiffPath), std::string::npos) << match.Message;
    TBitmap diff, actual;
    diff.LoadFromFile(match.DiffPath);
    // The diff image marks the differing pixel in red and leaves its neighbour unmarked.
    EXPECT_EQ(diff.Canvas()->Pixels(25, 7), clRed);
    EXPECT_NE(diff.Canvas()->Pixels(24, 7), clRed);
    actual.LoadFromFile(match.ActualPath);
    EXPECT_EQ(actual.Canvas()->Pixels(20, 20), clTeal);
  }
}

TEST_F(FormTester, AMissingOrMisfitGoldenImageFailsAndLeavesThePictureToLookAt) {
  TImageMatch missing = Tester.MatchImage(Path("none.bmp"), 0, Path("out"));
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.Message.find("cannot read the golden image"), std::string::npos);
  EXPECT_NE(missing.Message.find(Path("out/none.actual.bmp")), std::string::npos);
  // With nothing to compare with, no image of differences is made or named.
  EXPECT_EQ(missing.DiffPath, "");
  EXPECT_EQ(missing.Message.find("diff"), std::string::npos) << missing.Message;
  EXPECT_FALSE(std::filesystem::exists(Path("out/none.diff.bmp")));
  TBitmap saved;
  saved.LoadFromFile(missing.ActualPath);
  EXPECT_EQ(saved.Width(), 60);

  saved.SetSize(59, 40);
  WriteFile(Path("narrow.bmp"), saved.SaveToBytes());
  // A tolerance of 255 covers the whole range of a colour channel, so only the width of 59 against
  // 60 can make this fail.
  const TImageMatch narrow = Tester.MatchImage(Path("narrow.bmp"), 255, Path("out"));
  EXPECT_FALSE(narrow);
  EXPECT_NE(narrow.Message.find("the form is 60 x 40, the golden image " + Path("narrow.bmp") +
                                " is 59 x 40"),
            std::string::npos)
      << narrow.Message;
}

TEST_F(FormTester, AHelperStopsAndSaysSoWhenAHandlerDestroysItsForm) {
  struct Case {
    const char* name;
    // Sets a handler of the form or its button to destroy the form, then calls the helper.
    std::function<void(TForm&, TBtnAni&, const std::function<void()>& kill)> run;
    std::string error;  // empty: the form went with the helper's last event
  };
  // A helper that still has events to send when the form goes must throw, naming the step it could
  // not take. If the form goes with the last event, nothing is left undone and no error is
  // expected.
  const std::vector<Case> cases{
      {"Click, destroyed by the move",
       [&](TForm&, TBtnAni& b, auto kill) {
         b.OnMouseMove = [kill](TObject*, TShiftState, int, int) { kill(); };
         Tester.Click(b);
       },
       "Click: the form was destroyed by a handler before the press"},
      {"Click, destroyed by the press",
       [&](TForm&, TBtnAni& b, auto kill) {
         b.OnMouseDown = [kill](TObject*, TMouseButton, TShiftState, int, int) { kill(); };
         Tester.Click(b);
       },
       "Click: the form was destroyed by a handler before the release"},
      {"Click, destroyed by the click",
       [&](TForm&, TBtnAni& b, auto kill) {
         // The click comes with the release, the last event Click sends.
         b.OnClick = [kill](TObject*) { kill(); };
         Tester.Click(b);
       },
       ""},
      {"Press, destroyed by the move to the control",
       [&](TForm&, TBtnAni& b, auto kill) {
         // Press moves to the control before it presses, so a move handler can destroy the form
         // before any button goes down.
         b.OnMouseMove = [kill](TObject*, TShiftState, int, int) { kill(); };
         Tester.Press(b);
       },
       "TFormTester: the form was destroyed by one of its handlers"},
      {"PressKey, destroyed by the key going down",
       [&](TForm& f, TBtnAni&, auto kill) {
         f.OnKeyDown = [kill](TObject*, uint16_t&, TShiftState) { kill(); };
         Tester.Backend().PressKey(f, 'A');
       },
       "PressKey: the form was destroyed by a handler before the key's release"},
      {"PressKey, destroyed by the key going up",
       [&](TForm& f, TBtnAni&, auto kill) {
         f.OnKeyUp = [kill](TObject*, uint16_t&, TShiftState) { kill(); };
         Tester.Backend().PressKey(f, 'A');
       },
       ""},
      {"TypeText, destroyed by the second character",
       [&](TForm& f, TBtnAni&, auto kill) {
         f.OnKeyPress = [kill](TObject*, char& key) {
           // The form goes at character 2, so character 3, the 'c', is the first that cannot be
           // typed.
           if (key == 'b') kill();
         };
         Tester.Backend().TypeText(f, "abc");
       },
       "TypeText: the form was destroyed by a handler before character 3 of the text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* form = new TForm(Application);
    form->SetClientSize(60, 40);
    // Lets the form's own key handlers see the keys even if the button has the focus.
    form->SetKeyPreview(true);
    auto* button = new TBtnAni(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 20, 20);
    button->Picture()->SetGraphic(MakeStrip(20, 20, {clGray, clNavy, clLime, clTeal}).get());
    button->SetFrameCount(4);
    Tester.Show(*form);
    // Taken before the run because the raw pointer cannot tell afterwards whether the form still
    // exists; this reference turns false once it is destroyed.
    const TComponentRef alive(form);
    std::string error;
    try {
      c.run(*form, *button, [form] { delete form; });
    } catch (const EInvalidOperation& e) {
      error = e.Message();
    }
    EXPECT_FALSE(alive);
    EXPECT_EQ(error, c.error);
    // What comes after names the loss too.
    try {
      // The tester keeps reporting the loss until another form is shown, as the next case does.
      Tester.MoveTo(5, 5);
      ADD_FAILURE() << "a destroyed form was moved over";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), "TFormTester: the form was destroyed by one of its handlers");
    }
  }
}

}  // namespace
