// The whole demonstration form, headless, as a person would use it.

#include <algorithm>
#include <filesystem>

#include <BitmapControls/Application.h>
#include <BitmapControls/Streaming.h>
#include "DemoFormFixture.h"

using namespace bc;

namespace {

// The nested buttons also appear in Form1's own component list, although their parents are
// PanelBmp1 and PnlPrim. Owner and parent are therefore separate relations, and the list follows
// creation order, not nesting.
TEST_F(DemoForm, ComponentsAreCreatedInOrderWithTheirBoundsAndParents) {
  struct Expect {
    const char* name;
    const char* className;
    const TControl* parent;
    TRect bounds;
  };
  // Bounds are relative to the parent. A width of -1 marks a label whose width is not compared.
  const std::vector<Expect> expected{
      {"Label1", "TLabel", Form1, Bounds(30, 2, -1, 13)},
      {"Label2", "TLabel", Form1, Bounds(30, 162, -1, 13)},
      {"PanelHint", "TPanel", Form1, Bounds(0, 228, 427, 21)},
      {"PanelClick", "TPanel", Form1, Bounds(0, 252, 428, 21)},
      {"PanelBmp1", "TPanelBmp", Form1, Bounds(28, 18, 46, 141)},
      {"BtnAni1", "TBtnAni", Form1->PanelBmp1, Bounds(2, 12, 40, 35)},
      {"BtnAni2", "TBtnAni", Form1->PanelBmp1, Bounds(4, 56, 40, 35)},
      {"BtnAni3", "TBtnAni", Form1->PanelBmp1, Bounds(4, 94, 40, 40)},
      {"PnlPrim", "TPanelBmp", Form1, Bounds(28, 180, 115, 46)},
      {"BtnAni6", "TBtnAni", Form1->PnlPrim, Bounds(16, 11, 25, 25)},
      {"BtnAni4", "TBtnAni", Form1->PnlPrim, Bounds(46, 11, 25, 25)},
      {"BtnAni5", "TBtnAni", Form1->PnlPrim, Bounds(76, 11, 25, 25)},
  };
  // This has to be an ASSERT: the loop indexes expected by the form's component count and would
  // run past its end if the form had more components.
  ASSERT_EQ(Form1->ComponentCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < Form1->ComponentCount(); ++i) {
    const auto* c = dynamic_cast<TControl*>(Form1->Components(i));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name(), expected[i].name);
    EXPECT_STREQ(c->ClassName(), expected[i].className);
    EXPECT_EQ(c->Parent(), expected[i].parent) << c->Name();
    EXPECT_EQ(c->Left(), expected[i].bounds.Left) << c->Name();
    EXPECT_EQ(c->Top(), expected[i].bounds.Top) << c->Name();
    if (expected[i].bounds.Width() >= 0) {
      EXPECT_EQ(c->Width(), expected[i].bounds.Width()) << c->Name();
    }
    EXPECT_EQ(c->Height(), expected[i].bounds.Height()) << c->Name();
  }
  EXPECT_EQ(Form1->Caption(), "Test TPanelBmp and Grouping TBtnAni");
  EXPECT_EQ(Form1->ClientWidth(), 428);
  EXPECT_EQ(Form1->ClientHeight(), 273);
  EXPECT_EQ(Form1->PanelClick->Top() + Form1->PanelClick->Height(), 273) << "aligned to the bottom";
  EXPECT_EQ(Application->MainForm(), Form1);
}

TEST_F(DemoForm, ButtonsAreSetUpFromTheDescription) {
  for (TBtnAni* b : {Form1->BtnAni1, Form1->BtnAni2, Form1->BtnAni3}) {
    EXPECT_EQ(b->BtnType(), bbBtn);
    // The last frame is FrameCount - 1, so ten frames stop at 9 and the check boxes' twelve stop
    // at 11.
    EXPECT_EQ(b->FrameCount(), 10);
    EXPECT_EQ(b->StartFrame(), plFirstHover);
    EXPECT_EQ(b->StopFrame(), 9);
    EXPECT_EQ(b->Frame(), plResting);
    EXPECT_EQ(b->GroupIndex(), 1);
    EXPECT_TRUE(b->Transparent());
    EXPECT_EQ(b->SndOnClicking(), "Click.wav");
    EXPECT_EQ(b->OnClick.MethodName(), "BtnClick");
    EXPECT_EQ(b->OnMouseEnter.MethodName(), "BtnEnter");
    EXPECT_EQ(b->OnMouseLeave.MethodName(), "BtnLeave");
    EXPECT_FALSE(b->Down());
  }
  // Each value is the key colour of the button's picture, stored as blue, green, red from the high
  // byte down, with 0x02000000 added. For BtnAni1 that is 0x02000000 + 0xFF0000 = 50266112; for
  // BtnAni2 it is 0x02000000 + 0x1B516A = 35344746.
  EXPECT_EQ(Form1->BtnAni1->TransparentColor(), 50266112);
  EXPECT_EQ(Form1->BtnAni2->TransparentColor(), 35344746);
  EXPECT_EQ(Form1->BtnAni3->TransparentColor(), 37515913);
  EXPECT_EQ(Form1->BtnAni1->SndHightLight(), "MscSub00.wav");
  EXPECT_EQ(Form1->BtnAni3->SndHightLight(), "MscSub02.wav");
  for (TBtnAni* b : {Form1->BtnAni6, Form1->BtnAni4, Form1->BtnAni5}) {
    EXPECT_EQ(b->BtnType(), bbChkBox);
    EXPECT_EQ(b->FrameCount(), 12);
    EXPECT_EQ(b->StartFrame(), ckFirstHover);
    EXPECT_EQ(b->StopFrame(), 11);
    EXPECT_EQ(b->Frame(), ckUnchecked) << "the resting frame of an unchecked box";
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(b->Cursor(), crHandPoint);
    EXPECT_TRUE(b->SndHightLight().empty());
    // The width is that of one frame, not of the whole strip: 300 pixels in 12 frames give 25.
    EXPECT_EQ(b->Width(), 25);
  }
  EXPECT_EQ(Form1->PnlPrim->Width(), 115) << "sized to its picture, which has its size";
  EXPECT_EQ(Form1->PanelBmp1->Picture()->Width(), 46);
}

TEST_F(DemoForm, StatusLinesStartWithTheirNames) {
  EXPECT_EQ(Form1->PanelHint->Caption(), "PanelHint");
  EXPECT_EQ(Form1->PanelClick->Caption(), "PanelClick");
  // BtnAni5 has no hint, so moving over it and off again leaves the current hint empty throughout
  // and the caption is not rewritten. Leaving a button that has a hint does clear the line, as
  // TheRoadOfOneEvent shows.
  MoveTo(Form1->BtnAni5);
  MoveToBackgroundOf(Form1->PnlPrim);
  EXPECT_EQ(Form1->PanelHint->Caption(), "PanelHint") << "no hint there, so no change";
}

TEST_F(DemoForm, TheRoadOfOneEvent) {
  // The pointer starts on the panel's background, so the next move is a real entry into the
  // button.
  MoveToBackgroundOf(Form1->PanelBmp1);
  MoveTo(Form1->BtnAni1);
  EXPECT_EQ(Form1->PanelHint->Caption(), "Scene");
  EXPECT_EQ(Form1->PanelClick->Caption(), "Scene Button Mouse Enter");
  EXPECT_EQ(Headless->Sounds, std::vector<std::string>{"MscSub00.wav"});
  EXPECT_TRUE(Form1->BtnAni1->Play());
  EXPECT_EQ(Form1->BtnAni1->Frame(), plFirstHover);
  std::vector<int32_t> frames;
  // The hover animation runs from StartFrame to StopFrame, one frame for every 150 ms here. From
  // frame 4, five steps reach 9, the sixth wraps back to 4 and the seventh gives 5, so seven steps
  // are enough to show the wrap.
  for (int i = 0; i < 7; ++i) {
    Advance(150);
    frames.push_back(Form1->BtnAni1->Frame());
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{5, 6, 7, 8, 9, 4, 5}));

  const TPoint p = CentreOf(Form1->BtnAni1);
  // Press and release are sent separately so the state between them can be checked: the press
  // alone stops the animation and shows the pressed frame. After the release the button is down
  // and keeps that frame.
  Headless->MouseDown(*Form1, mbLeft, p.X, p.Y);
  EXPECT_FALSE(Form1->BtnAni1->Play());
  EXPECT_EQ(Form1->BtnAni1->Frame(), plPressed);
  Headless->MouseUp(*Form1, mbLeft, p.X, p.Y);
  EXPECT_TRUE(Form1->BtnAni1->Down());
  EXPECT_EQ(Form1->BtnAni1->Frame(), plPressed);
  EXPECT_EQ(Form1->PanelClick->Caption(), "Scene Button Clicked");
  EXPECT_EQ(Headless->Sounds.back(), "Click.wav");

  // Selected in its group, the button now ignores the mouse.
  MoveToBackgroundOf(Form1->PanelBmp1);
  // A new entry would have put "Scene Button Mouse Enter" in the click line, so the old text shows
  // that no event came. The hint line works independently of that and still shows "Scene".
  MoveTo(Form1->BtnAni1);
  ClickOn(Form1->BtnAni1);
  EXPECT_EQ(Form1->PanelClick->Caption(), "Scene Button Clicked");
  EXPECT_EQ(Form1->PanelHint->Caption(), "Scene");
  MoveToBackgroundOf(Form1->PanelBmp1);
  EXPECT_EQ(Form1->PanelHint->Caption(), "");
}

TEST_F(DemoForm, ClickingAnotherPushButtonReleasesTheDownOne) {
  ClickOn(Form1->BtnAni2);
  EXPECT_EQ(Form1->PanelClick->Caption(), "Light Button Clicked");
  EXPECT_TRUE(Form1->BtnAni2->Down());
  // The click line would read "Light Button Mouse Leave" if the departure were reported. The push
  // buttons share group 1, so the next click releases BtnAni2 and returns it to its resting frame.
  MoveToBackgroundOf(Form1->PanelBmp1);
  EXPECT_EQ(Form1->PanelClick->Caption(), "Light Button Clicked") << "no leave after a click";
  ClickOn(Form1->BtnAni1);
  EXPECT_TRUE(Form1->BtnAni1->Down());
  EXPECT_FALSE(Form1->BtnAni2->Down());
  EXPECT_EQ(Form1->BtnAni2->Frame(), plResting);
}

TEST_F(DemoForm, LeavingAPushButtonReportsTheLeave) {
  MoveTo(Form1->BtnAni3);
  // Without a click in between, the departure is reported, the animation stops and the resting
  // frame returns.
  MoveToBackgroundOf(Form1->PanelBmp1);
  EXPECT_EQ(Form1->PanelClick->Caption(), "Animation Button Mouse Leave");
  EXPECT_EQ(Form1->BtnAni3->Frame(), plResting);
  EXPECT_FALSE(Form1->BtnAni3->Play());
}

TEST_F(DemoForm, CheckBoxesFormOneGroupAndReportNothing) {
  ClickOn(Form1->BtnAni4);
  EXPECT_TRUE(Form1->BtnAni4->Checked());
  // At most one box of the group is checked, so checking BtnAni6 unchecks BtnAni4. The click line
  // keeps its initial text through both clicks.
  ClickOn(Form1->BtnAni6);
  EXPECT_TRUE(Form1->BtnAni6->Checked());
  EXPECT_FALSE(Form1->BtnAni4->Checked());
  EXPECT_FALSE(Form1->BtnAni5->Checked());
  EXPECT_EQ(Form1->BtnAni6->Frame(), ckChecked);
  EXPECT_EQ(Form1->BtnAni4->Frame(), ckUnchecked);
  EXPECT_EQ(Form1->PanelClick->Caption(), "PanelClick");
  EXPECT_EQ(Headless->Cursor, crHandPoint);
}

TEST_F(DemoForm, TheDescriptionReadsBackToTheSameForm) {
  const std::string written = WriteComponent(*Form1);
  EXPECT_EQ(Form1->Name(), "Form1");
  EXPECT_EQ(written.substr(0, written.find('\n')), "object Form1: TForm1");
  auto* copy = new TForm(Application);
  // A plain TForm has none of TForm1's handlers. Empty ones published under the same names let the
  // text's references be resolved, and since handlers are written by name, the two texts can still
  // agree.
  for (const char* h : {"FormCreate", "BtnClick", "BtnLeave", "BtnEnter"})
    copy->PublishMethod<TNotifyEvent>(h, [](TObject*) {});
  ReadComponent(*copy, written);
  // The copy is a plain form: all but the header line must agree.
  const auto body = [](const std::string& text) { return text.substr(text.find('\n')); };
  EXPECT_EQ(body(WriteComponent(*copy)), body(written));
  EXPECT_EQ(copy->Name(), "Form1");
  EXPECT_EQ(copy->ComponentCount(), Form1->ComponentCount());
}

// The program reads its description parsed beforehand, letting go of each picture's bytes once
// the picture is made: the form is the one the text itself gives.
TEST_F(DemoForm, ReadFromItsParsedDescriptionTheFormIsTheOneItsTextGives) {
  auto* copy = new TForm(Application);
  for (const char* h : {"FormCreate", "BtnClick", "BtnLeave", "BtnEnter"})
    copy->PublishMethod<TNotifyEvent>(h, [](TObject*) {});
  // The copy is read from the text itself, while Form1 came from the parsed description, so equal
  // output means that both ways of reading give the same form.
  ReadComponent(*copy, Unit1FormText);
  const auto body = [](const std::string& text) { return text.substr(text.find('\n')); };
  const std::string written = WriteComponent(*Form1);
  EXPECT_EQ(body(WriteComponent(*copy)), body(written));
  // Every picture's data is there.
  EXPECT_EQ(std::count(written.begin(), written.end(), '{'), 8);
}

TEST_F(DemoForm, EveryPublishedHandlerCanBeNamedByADescription) {
  const char* const handlers[] = {"FormCreate", "MyOnHint", "BtnClick", "BtnLeave", "BtnEnter"};
  for (const char* h : handlers) {
    SCOPED_TRACE(h);
    const std::string name = std::string("Probe") + h;
    // Reading into the existing form adds the new panel and keeps the components already there,
    // which the steps after the loop rely on. Each panel gets its own name, so FindComponent
    // cannot return one from an earlier round.
    ReadComponent(*Form1, "object Form1: TForm1\n  object " + name +
                              ": TPanel\n    OnClick = " + h + "\n  end\nend\n");
    auto* probe = dynamic_cast<TPanel*>(Form1->FindComponent(name));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->OnClick.MethodName(), h);
  }
  // Named, it is the form's own handler: the hint line shows the current hint.
  MoveTo(Form1->BtnAni1);
  // Pending work is finished before "stale" is written, so the text that appears afterwards comes
  // from calling the handler and not from a late hint update.
  Settle();
  Form1->PanelHint->SetCaption("stale");
  // The static_cast is justified by the loop above, which ends the test if any of these panels is
  // missing or of another type.
  auto* probe = static_cast<TPanel*>(Form1->FindComponent("ProbeMyOnHint"));
  probe->OnClick(probe);
  EXPECT_EQ(Form1->PanelHint->Caption(), "Scene");
}

TEST_F(DemoForm, AboveScaleOneEveryPictureTakesItsVariantDrawnAtTwice) {
  const std::pair<const char*, TPicture*> pictures[] = {
      {"PanelBmp1", Form1->PanelBmp1->Picture()}, {"BtnAni1", Form1->BtnAni1->Picture()},
      {"BtnAni2", Form1->BtnAni2->Picture()},     {"BtnAni3", Form1->BtnAni3->Picture()},
      {"PnlPrim", Form1->PnlPrim->Picture()},     {"BtnAni6", Form1->BtnAni6->Picture()},
      {"BtnAni4", Form1->BtnAni4->Picture()},     {"BtnAni5", Form1->BtnAni5->Picture()},
  };
  // At scale 1 the variants are neither read nor kept.
  for (const auto& [name, picture] : pictures)
    EXPECT_EQ(picture->VariantCount(), 0) << name;
  // Raising the scale makes the pictures, already loaded, take their variants. A 400 by 35 strip,
  // for example, gets one of 800 by 70. The variant keeps the transparency setting of its picture,
  // and asking for scale 1 still returns the original graphic.
  Form1->SetScale(2);
  for (const auto& [name, picture] : pictures) {
    SCOPED_TRACE(name);
    ASSERT_EQ(picture->VariantCount(), 1);
    const TPictureVariant v = picture->VariantFor(2);
    EXPECT_EQ(v.Density, 2);
    ASSERT_NE(v.Bitmap(), nullptr);
    EXPECT_EQ(v.Bitmap()->Width(), 2 * picture->Width());
    EXPECT_EQ(v.Bitmap()->Height(), 2 * picture->Height());
    EXPECT_EQ(v.Graphic->Transparent(), picture->Graphic()->Transparent());
    EXPECT_EQ(picture->VariantFor(1).Graphic, picture->Graphic()) << "scale 1 shows the picture";
  }
}

TEST_F(DemoForm, TheFormStoresNoneOfThePlatformsAdditions) {
  const std::string written = WriteComponent(*Form1);
  // The names are searched for in the whole text, so the nested components are covered too, and
  // "OnKey" also matches longer names that begin with it.
  for (const char* name : {"TabStop", "KeyPreview", "BorderStyle", "Constraints", "OnKey"})
    EXPECT_EQ(written.find(name), std::string::npos) << name;
}

TEST_F(DemoForm, TheKeyboardReachesEveryButtonAndClicksAsTheMouseDoes) {
  std::vector<std::string> focus;
  for (int i = 0; i < 6; ++i) {
    // The focus is noted before each Tab, so the first entry is the control that was active at the
    // start, and the sixth Tab must lead back to it.
    focus.push_back(Form1->ActiveControl() ? Form1->ActiveControl()->Name() : "none");
    Headless->PressKey(*Form1, VK_TAB);
  }
  EXPECT_EQ(focus, (std::vector<std::string>{"BtnAni1", "BtnAni2", "BtnAni3", "BtnAni6", "BtnAni4",
                                             "BtnAni5"}));
  EXPECT_EQ(Form1->ActiveControl(), Form1->BtnAni1) << "round again";
  // Tab only moves the focus, here to BtnAni2, and Space then clicks it. The arrow key below does
  // both at once: it moves to BtnAni3 and selects it, which releases BtnAni2 through their group.
  Headless->PressKey(*Form1, VK_TAB);
  Headless->PressKey(*Form1, VK_SPACE);
  EXPECT_EQ(Form1->PanelClick->Caption(), "Light Button Clicked");
  EXPECT_TRUE(Form1->BtnAni2->Down());
  EXPECT_EQ(Headless->Sounds.back(), "Click.wav");
  Headless->PressKey(*Form1, VK_DOWN);
  EXPECT_EQ(Form1->ActiveControl(), Form1->BtnAni3);
  EXPECT_EQ(Form1->PanelClick->Caption(), "Animation Button Clicked");
  EXPECT_TRUE(Form1->BtnAni3->Down());
  EXPECT_FALSE(Form1->BtnAni2->Down());
  Headless->PressKey(*Form1, VK_TAB);
  Headless->PressKey(*Form1, VK_RETURN);
  EXPECT_TRUE(Form1->BtnAni6->Checked());
  EXPECT_EQ(Form1->PanelClick->Caption(), "Animation Button Clicked")
      << "check boxes report nothing";
}

class DemoFormWithoutSounds : public HeadlessTest {};

TEST_F(DemoFormWithoutSounds, MissingWaveFilesLeaveTheButtonsSilent) {
  const auto previous = std::filesystem::current_path();
  // The form must be created while the current directory has no wave files, because relative sound
  // names are checked when they are assigned and a name that is not found becomes empty. The
  // directory is needed only for that moment and is put back at once.
  std::filesystem::current_path(TempDir);
  Application->CreateForm(Form1);
  std::filesystem::current_path(previous);
  Form1->Show();
  Settle();
  EXPECT_TRUE(Form1->BtnAni1->SndOnClicking().empty());
  EXPECT_TRUE(Form1->BtnAni1->SndHightLight().empty());
  const TPoint o = Form1->BtnAni1->FormOrigin();
  // The offsets give the middle of the 40 by 35 button: 40 / 2 = 20 and 35 / 2 = 17, rounded down.
  Headless->Click(*Form1, o.X + 20, o.Y + 17);
  EXPECT_TRUE(Headless->Sounds.empty());
  EXPECT_TRUE(Form1->BtnAni1->Down());
  // This test creates the form itself, so it also clears both references, and neither keeps
  // pointing at this form after the test.
  Application->OnHint = nullptr;
  Form1 = nullptr;
}

}  // namespace
