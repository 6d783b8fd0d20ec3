#pragma once
// The demonstration form, loaded and shown headless, with the sound names' folder as the current
// directory; helpers that point at a control's centre.

#include <filesystem>

#include <BitmapControls/Application.h>
#include "TestSupport.h"
#include "Unit1.h"

using namespace bc;

class DemoForm : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    FPreviousDir = std::filesystem::current_path();
    // The sound names of the description are relative to the current directory.
    std::filesystem::current_path(DEMO_ASSETS_DIR);
    SoundsOn = true;
    GroupSyncEnabled = true;
    Application->Title = "Test TBtnAni";
    Application->CreateForm(Form1);
    Form1->Show();
    Settle();
  }
  void TearDown() override {
    Application->OnHint = nullptr;
    std::filesystem::current_path(FPreviousDir);
    HeadlessTest::TearDown();
    Form1 = nullptr;
  }
  // The centre of a control, in the form's client coordinates.
  static TPoint CentreOf(const TControl* c) {
    const TPoint o = c->FormOrigin();
    return {o.X + c->Width() / 2, o.Y + c->Height() / 2};
  }
  void MoveTo(const TControl* c) {
    const TPoint p = CentreOf(c);
    Headless->MouseMove(*Form1, p.X, p.Y);
  }
  // A point of a panel's own picture, away from its buttons.
  void MoveToBackgroundOf(const TControl* panel) {
    const TPoint o = panel->FormOrigin();
    Headless->MouseMove(*Form1, o.X + 1, o.Y + 1);
  }
  void ClickOn(const TControl* c) {
    const TPoint p = CentreOf(c);
    Headless->Click(*Form1, p.X, p.Y);
  }
  std::filesystem::path FPreviousDir;
};
