// Sound names checked when assigned, the sounds played and the sound switch, and the two hint
// texts of a check box.

#include <filesystem>

#include "BtnAniProbe.h"

namespace fs = std::filesystem;

namespace {

using BtnAniSound = BtnAniTest;
using BtnAniHint = BtnAniTest;

TEST_F(BtnAniSound, BlankMeansOnlyCodes0To32) {
  std::string controls;
  // The string gets 33 characters and begins with code 0, so the check also meets an embedded NUL.
  for (int ch = 0; ch <= 32; ++ch)
    controls += static_cast<char>(ch);
  for (const std::string& s : {std::string(), std::string(" "), std::string("\t\r\n"), controls})
    EXPECT_TRUE(IsBlankStr(s)) << QuoteString(s);
  // Where char is signed, \x80 and \xff are negative, and a plain signed comparison with 32 would
  // take them for blank. "\t!" shows that a single character above 32 is enough to make a string
  // not blank.
  for (const std::string& s : {std::string("\x7f"), std::string("\x80"), std::string(" \xff "),
                               std::string("\t!"), std::string("a")})
    EXPECT_FALSE(IsBlankStr(s)) << QuoteString(s);
}

// Runs in a fresh current directory of its own, put back afterwards.
class BtnAniSoundFiles : public BtnAniTest {
 protected:
  // The current directory belongs to the whole process, so it is saved before it is changed;
  // otherwise the tests run afterwards would resolve relative names in TempDir.
  void SetUp() override {
    BtnAniTest::SetUp();
    Saved = fs::current_path();
    fs::current_path(TempDir);
  }
  // The old directory is restored before the base class tears down, so the process no longer
  // stands in TempDir by then.
  void TearDown() override {
    fs::current_path(Saved);
    BtnAniTest::TearDown();
  }
  fs::path Saved;
};

struct TSndCase {
  std::string Assigned;
  bool Kept;
};

TEST_F(BtnAniSoundFiles, ANameIsKeptAsWrittenOnlyForAnExistingFileEndingInWav) {
  // Names that must be refused, such as "     ", ".wav" and "tune.mp3", exist here as files too,
  // so their refusal can only come from the name. None of the files holds wave data: name and
  // existence alone decide.
  for (const char* file : {"Click.wav", "x.wav", "X.WAV", "abcwav", ".wav", "wav", "tune.mp3",
                           "     ", " y.wav", "\xc3\xa9.wav"})
    WriteFile(file, {0});
  fs::create_directories("dir.wav");
  fs::create_directories("d");
  WriteFile("d/wav", {0});
  // "dd/av" has five characters just like "d/wav", but its last three are "/av", so only the
  // ending separates the two cases.
  fs::create_directories("dd");
  WriteFile("dd/av", {0});
  fs::create_directories("s.wav");
  WriteFile("s.wav/readme", {0});
  const TSndCase cases[] = {
      {"", false},
      {"     ", false},  // blank, although such a file exists
      {"\t \r\n", false},
      {"Click.wav", true},
      {"CLICK.wav", false},  // looked up as written
      {"missing.wav", false},
      {"dir.wav", false},  // a directory is no file
      {".wav", false},     // four characters
      {"wav", false},
      {"x.wav", true},
      {"X.WAV", true},
      {"abcwav", true},  // the dot is not looked at
      {"tune.mp3", false},
      {" y.wav", true},  // not trimmed
      {"\xc3\xa9.wav", true},
      {"d/wav", true},  // the file-name part "wav" is the whole part compared
      {"dd/av", false},
      {"s.wav/readme", false},
      {"./x.wav", true},
      {TempPath("x.wav"), true},
  };
  auto* b = new TBtnAniProbe(Form);
  for (const TSndCase& c : cases) {
    SCOPED_TRACE(QuoteString(c.Assigned));
    const std::string expected = c.Kept ? c.Assigned : std::string();
    // A valid name is set before each case, so a refused name has to clear the property. Without
    // this, a setter that merely ignored the refused name would pass as well.
    b->SetSndOnClicking("Click.wav");
    b->SetSndOnClicking(c.Assigned);
    EXPECT_EQ(b->SndOnClicking(), expected);
    b->SetSndHightLight("Click.wav");
    b->SetSndHightLight(c.Assigned);
    EXPECT_EQ(b->SndHightLight(), expected);
  }
}

TEST_F(BtnAniSoundFiles, ARelativeNameStaysRelativeAndIsPlayedAfterItsFileHasGone) {
  WriteFile("Click.wav", {0});
  auto* b = NewButton(bbBtn, 10);
  b->SetSndOnClicking("Click.wav");
  // The file goes after the assignment and before the click, which shows that existence is checked
  // when the name is set and not again when it is played.
  fs::remove("Click.wav");
  EXPECT_EQ(b->SndOnClicking(), "Click.wav");
  ClickOn(b);
  EXPECT_EQ(Headless->Sounds, std::vector<std::string>{"Click.wav"});
}

TEST_F(BtnAniSound, SoundsOffSilencesEveryButtonButTheEventsStay) {
  auto* b = NewButton(bbBtn, 10);
  b->SetSndHightLight(TempPath("hi.wav"));
  b->SetSndOnClicking(TempPath("click.wav"));
  Log.Attach(b, "b");
  // The switch is turned after both names are assigned, and turning it back on brings the sounds
  // back without assigning them again.
  SoundsOn = false;
  ClickOn(b);
  EXPECT_EQ(Log.Take(), (Lines{"b enter", "b down", "b up", "b click"}));
  SoundsOn = true;
  // The pointer has to leave first, because the enter event and its sound come only with a new
  // entry.
  MoveAway();
  Advance(1000);
  ClickOn(b);
  EXPECT_EQ(Log.Take(),
            (Lines{"sound hi.wav", "b enter", "b down", "b up", "sound click.wav", "b click"}));
}

TEST_F(BtnAniSound, WritesFromTheApplicationPlayNothing) {
  auto* push = NewButton(bbBtn, 10);
  auto* box = NewButton(bbChkBox, 12, 40);
  for (auto* b : {push, box}) {
    b->SetSndHightLight(TempPath("hi.wav"));
    b->SetSndOnClicking(TempPath("click.wav"));
  }
  push->SetGroupIndex(1);
  NewButton(bbBtn, 10, 70)->SetGroupIndex(1);
  push->SetDown(true);
  box->SetChecked(true);
  // The box is disabled last, because a disabled box refuses SetChecked. The checks of Down and
  // Checked below prove that the writes took effect, so the empty sound list does not come from
  // refused ones.
  box->SetEnabled(false);
  EXPECT_TRUE(push->Down());
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(Headless->Sounds.empty());
}

TEST_F(BtnAniHint, HintOnIsTheHintWithShowHintOnAndABlankOneSwitchesItOff) {
  auto* b = NewButton(bbBtn, 10);
  b->SetHint("mine");
  b->SetHintOn("On");
  EXPECT_EQ(b->Hint(), "On");
  EXPECT_TRUE(b->ShowHint());
  EXPECT_FALSE(b->ParentShowHint());
  b->SetHintOn(" \t");
  EXPECT_EQ(b->HintOn(), "");
  EXPECT_EQ(b->Hint(), "");
  EXPECT_FALSE(b->ShowHint());
  EXPECT_FALSE(b->ParentShowHint());

  // HintOff is set, blanked and set again while ShowHint is still off from the blank HintOn, so a
  // HintOff that switched hints on would show up here.
  b->SetHint("mine");
  b->SetHintOff("Off");
  b->SetHintOff("\r\n");
  EXPECT_EQ(b->HintOff(), "");
  b->SetHintOff("Off");
  EXPECT_EQ(b->HintOff(), "Off");
  EXPECT_EQ(b->Hint(), "mine") << "HintOff touches neither Hint nor ShowHint";
  EXPECT_FALSE(b->ShowHint());
}

TEST_F(BtnAniHint, ACheckBoxWithBothHintsShowsTheOneOfItsState) {
  auto* box = NewButton(bbChkBox, 12);
  box->SetHintOn("On");
  box->SetHintOff("Off");
  ClickOn(box);
  EXPECT_EQ(box->Hint(), "On");
  EXPECT_EQ(Application->Hint(), "On");
  Advance(1000);
  ClickOn(box);
  EXPECT_EQ(box->Hint(), "Off");
  EXPECT_EQ(Application->Hint(), "Off") << "the pointer's hint follows at the next idle time";

  // The second click left the box unchecked. Had the disabled box accepted this write, its hint
  // would have turned to "On".
  box->SetEnabled(false);
  box->SetChecked(true);
  EXPECT_EQ(box->Hint(), "Off") << "a refused write switches nothing";
}

TEST_F(BtnAniHint, WithOnlyHintOnOrOnAPushButtonTheHintStays) {
  auto* box = NewButton(bbChkBox, 12);
  box->SetHintOn("On");
  // Unchecking with an empty HintOff must not wipe the hint, so the box goes through both states.
  box->SetChecked(true);
  box->SetChecked(false);
  EXPECT_EQ(box->Hint(), "On");

  auto* push = NewButton(bbBtn, 10, 40);
  push->SetHintOn("On");
  push->SetHintOff("Off");
  ClickOn(push);
  EXPECT_EQ(push->Hint(), "On");
}

}  // namespace
