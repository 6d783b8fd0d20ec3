#pragma once
// Opens TBtnAni's inner operations and fields to the tests, and a fixture of small buttons whose
// frames have distinct colours, with one log of their events and sounds in the order they came.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <BitmapControls/BtnAni.h>
#include <BitmapControls/SysUtils.h>
#include "TestSupport.h"

using namespace bc;

class TBtnAniProbe : public TBtnAni {
 public:
  using TBtnAni::FHighlighted;
  using TBtnAni::FPressed;
  using TBtnAni::FTimer;
  using TBtnAni::GroupPeerCount;
  using TBtnAni::SelectedInGroup;
  using TBtnAni::TBtnAni;
  using TBtnAni::UpdateGroup;
};

// Colour of frame i of the fixture strips; none is white or the transparent blue.
inline TColor FrameColor(int i) {
  return static_cast<TColor>(0x10 * (i + 1));
}

// Events of any number of buttons and the sounds asked for, interleaved as they happened.
class TBtnLog {
 public:
  explicit TBtnLog(THeadlessBackend*& backend) : FBackend(backend) {}
  void Attach(TBtnAni* b, const std::string& name) {
    auto add = [this, b, name](TObject* sender, const std::string& what) {
      EXPECT_EQ(sender, b) << what;
      Add(name + " " + what);
    };
    b->OnMouseEnter = [add](TObject* s) { add(s, "enter"); };
    b->OnMouseLeave = [add](TObject* s) { add(s, "leave"); };
    b->OnClick = [add](TObject* s) { add(s, "click"); };
    b->OnDblClick = [add](TObject* s) { add(s, "dblclick"); };
    b->OnMouseDown = [add](TObject* s, TMouseButton, TShiftState shift, int, int) {
      add(s, shift.Contains(ssDouble) ? "down double" : "down");
    };
    b->OnMouseUp = [add](TObject* s, TMouseButton, TShiftState, int, int) { add(s, "up"); };
  }
  // Everything since the last call; sounds by the file-name part of their name.
  std::vector<std::string> Take() {
    Flush();
    std::vector<std::string> out;
    out.swap(FLines);
    return out;
  }
  void Add(const std::string& line) {
    Flush();
    FLines.push_back(line);
  }

 private:
  void Flush() {
    const auto& sounds = FBackend->Sounds;
    for (; FSeen < sounds.size(); ++FSeen)
      FLines.push_back("sound " + ExtractFileName(sounds[FSeen]));
  }
  THeadlessBackend*& FBackend;
  size_t FSeen = 0;
  std::vector<std::string> FLines;
};

using Lines = std::vector<std::string>;
using Frames = std::vector<int32_t>;

class BtnAniTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SoundsOn = true;
    GroupSyncEnabled = true;
    WriteFile(TempPath("hi.wav"), {0});
    WriteFile(TempPath("click.wav"), {0});
  }
  void TearDown() override {
    SoundsOn = true;
    GroupSyncEnabled = true;
    HeadlessTest::TearDown();
  }

  // A new button on the form, nothing written.
  TBtnAniProbe* NewBare() {
    auto* b = new TBtnAniProbe(Form);
    b->SetParent(Form);
    return b;
  }
  // A button of 20 x 20 frames at (left, top) on parent (the form by default), frame i
  // coloured FrameColor(i); FrameCount is written last, after the picture and the type.
  TBtnAniProbe* NewButton(TBtnAniType type, int frames, int left = 10, int top = 10,
                          TWinControl* parent = nullptr) {
    auto strip = MakeStrip(20, 20, Colors(frames));
    return NewButtonOf(*strip, type, frames, left, top, parent);
  }
  TBtnAniProbe* NewButtonOf(TBitmap& strip, TBtnAniType type, int frames, int left, int top,
                            TWinControl* parent) {
    auto* b = new TBtnAniProbe(Form);
    b->SetParent(parent ? parent : Form);
    b->SetLeft(left);
    b->SetTop(top);
    TPicture picture;
    picture.SetGraphic(&strip);
    b->SetPicture(&picture);
    b->SetBtnType(type);
    b->SetFrameCount(frames);
    return b;
  }
  static std::vector<TColor> Colors(int frames) {
    std::vector<TColor> colors;
    for (int i = 0; i < frames; ++i)
      colors.push_back(FrameColor(i));
    return colors;
  }
  // The colour the form shows at the top-right corner of a button's frame.
  TColor Shown(TBtnAni* b) const {
    const TPoint o = b->FormOrigin();
    return FormPixel(o.X + b->Width() - 1, o.Y);
  }
  void LogFrames(TBtnAni* b, Frames& frames) {
    b->OnChangeFrame = [b, &frames](TObject*) { frames.push_back(b->Frame()); };
  }
  // Points on the right half of a button, away from the transparent block some tests paint.
  void MoveOnto(TBtnAni* b) {
    const TPoint o = b->FormOrigin();
    Headless->MouseMove(*Form, o.X + 15, o.Y + 5);
  }
  void MoveAway() { Headless->MouseMove(*Form, 190, 95); }
  void ClickOn(TBtnAni* b) {
    const TPoint o = b->FormOrigin();
    Headless->Click(*Form, o.X + 15, o.Y + 5);
  }

  TBtnLog Log{Headless};
};
