// A handler may destroy the control that raised it, its parent panel, its form or a peer of its
// group. Each handler the controls raise, driven by real input and the clock, destroys each of
// these in turn; nothing freed is touched (the sanitizer build runs this too), and the rest of
// the form, or the other form, goes on working.

#include <functional>
#include <string>
#include <vector>

#include "BtnAniProbe.h"
#include "PanelBmpProbe.h"

namespace {

enum TVictim { vSender, vPanel, vForm, vPeer };
const char* const kVictimNames[] = {"the sender", "its parent panel", "the form", "a group peer"};

// A second form: a panel holding two push buttons of one group (A, B) with a hover animation, a
// check box (E) and a playing image (I), and another panel holding a plain button (C).
struct TScene {
  TComponentRef<TForm> F;
  TComponentRef<TPanelBmp> P;
  TComponentRef<TBtnAni> A, B, C, E;
  TComponentRef<TImageAni> I;
  // What the case's handler destroys, and whether it ran.
  TComponentRef<TComponent> Victim;
  bool Killed = false;

  void Kill() {
    if (Killed || !Victim) return;
    Killed = true;
    delete Victim.Get();
  }
  std::function<void()> Killer() {
    return [this] { Kill(); };
  }
};

// Which control raises the case's handler; the panel and the peer follow from it.
enum TSender { sButton, sPeerButton, sCheckBox, sImage, sPanel };

struct Case {
  const char* name;
  TSender sender;
  // Sets the handler up to call kill, then drives the input that raises it.
  std::function<void(class BtnAniDestroyInHandler&, TScene&)> run;
};

class BtnAniDestroyInHandler : public BtnAniTest {
 public:
  static constexpr int kFrames = 10;

  TPoint On(const TControl* c) const {
    const TPoint o = c->FormOrigin();
    return {o.X + 15, o.Y + 5};
  }
  // Input for the scene's form; once that is gone, a release goes to the other form over nothing
  // so that the hand lets go of the button.
  void Move(TScene& s, TPoint p) {
    if (s.F) Headless->MouseMove(*s.F, p.X, p.Y);
  }
  void Press(TScene& s, TPoint p) {
    if (s.F) Headless->MouseDown(*s.F, mbLeft, p.X, p.Y);
  }
  void Release(TScene& s, TPoint p) {
    if (s.F)
      Headless->MouseUp(*s.F, mbLeft, p.X, p.Y);
    else
      Headless->MouseUp(*Form, mbLeft, -5, -5);
  }
  void ClickAt(TScene& s, TPoint p) {
    Move(s, p);
    Press(s, p);
    Release(s, p);
  }
  // Keys for the scene's form, while it lasts.
  void KeyDown(TScene& s, uint16_t key) {
    if (s.F) Headless->KeyDown(*s.F, key);
  }
  void KeyUp(TScene& s, uint16_t key) {
    if (s.F)
      Headless->KeyUp(*s.F, key);
    else
      Headless->KeyUp(*Form, key);
  }
  void Wait(uint64_t ms) { Advance(ms); }
  std::function<void(TCustomForm&)>& OnModal() { return Headless->OnModal; }

 protected:
  // Owned by the form, as the form reader makes them.
  TBtnAni* Button(TWinControl* parent, int left, int top, int frames, TBtnAniType type = bbBtn) {
    auto* b = new TBtnAni(parent->Owner());
    b->SetParent(parent);
    b->SetLeft(left);
    b->SetTop(top);
    b->SetPicture(MakeStripPicture(20, 20, Colors(frames)).get());
    b->SetBtnType(type);
    b->SetFrameCount(frames);
    b->SetSndHightLight(TempPath("hi.wav"));
    b->SetSndOnClicking(TempPath("click.wav"));
    return b;
  }

  void Build(TScene& s) {
    auto* f = new TForm(Application);
    f->SetClientSize(200, 100);
    f->Show();
    s.F = f;
    auto* p = new TPanelBmp(f);
    p->SetParent(f);
    p->SetAutoSize(false);
    p->SetBounds(0, 0, 100, 80);
    s.P = p;
    s.A = Button(p, 10, 10, kFrames);
    s.B = Button(p, 40, 10, kFrames);
    s.E = Button(p, 10, 45, 6, bbChkBox);
    s.A->SetGroupIndex(1);
    s.B->SetGroupIndex(1);
    s.A->SetHint("a");
    auto* i = new TImageAni(f);
    i->SetParent(p);
    i->SetBounds(70, 50, 20, 20);
    i->SetPicture(MakeStripPicture(20, 20, Colors(6)).get());
    i->SetFrameCount(6);
    i->SetInterval(100);
    i->SetPlay(true);
    s.I = i;
    auto* q = new TPanelBmp(f);
    q->SetParent(f);
    q->SetAutoSize(false);
    q->SetBounds(110, 0, 80, 80);
    s.C = Button(q, 10, 10, 4);
    Settle();
  }

  void Aim(TScene& s, TSender sender, TVictim v) {
    switch (v) {
      case vSender:
        s.Victim = sender == sButton       ? static_cast<TComponent*>(s.A.Get())
                   : sender == sPeerButton ? static_cast<TComponent*>(s.B.Get())
                   : sender == sCheckBox   ? static_cast<TComponent*>(s.E.Get())
                   : sender == sImage      ? static_cast<TComponent*>(s.I.Get())
                                           : static_cast<TComponent*>(s.P.Get());
        break;
      case vPanel:
        s.Victim = s.P.Get();
        break;
      case vForm:
        s.Victim = s.F.Get();
        break;
      case vPeer:
        s.Victim = sender == sButton ? static_cast<TComponent*>(s.B.Get())
                                     : static_cast<TComponent*>(s.A.Get());
        break;
    }
  }

  // A plain button hovered, pressed and released on form: highlighted on entry, pressed look,
  // resting again, one click, shown on the form's surface.
  void ExpectWorks(TForm& form, TBtnAni* b) {
    std::vector<std::string> events;
    b->OnMouseEnter = [&](TObject*) { events.push_back("enter"); };
    b->OnClick = [&](TObject*) { events.push_back("click"); };
    const TPoint p = On(b);
    Headless->MouseMove(form, p.X, p.Y);
    EXPECT_EQ(b->Frame(), 2) << "highlighted";
    Headless->MouseDown(form, mbLeft, p.X, p.Y);
    EXPECT_EQ(b->Frame(), 1) << "pressed";
    Headless->MouseUp(form, mbLeft, p.X, p.Y);
    EXPECT_EQ(b->Frame(), 3) << "resting";
    Settle();
    const TPoint o = b->FormOrigin();
    EXPECT_EQ(form.Surface().Pixel(o.X + 19, o.Y), FrameColor(3));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "click"}));
    EXPECT_EQ(Application->MouseCapture(), nullptr);
    EXPECT_TRUE(GroupSyncEnabled);
    b->OnMouseEnter = nullptr;
    b->OnClick = nullptr;
    Headless->MouseMove(form, -5, -5);
  }
};

// A handler that destroys what the case aims at.
TNotifyEvent KillOn(TScene& s) {
  return [&s](TObject*) { s.Kill(); };
}
TMouseEvent KillOnMouse(TScene& s) {
  return [&s](TObject*, TMouseButton, TShiftState, int, int) { s.Kill(); };
}

const std::vector<Case>& Cases() {
  using T = BtnAniDestroyInHandler;
  static const std::vector<Case> cases{
      {"OnMouseDown", sButton,
       [](T& t, TScene& s) {
         s.A->OnMouseDown = KillOnMouse(s);
         const TPoint p = t.On(s.A);
         t.Move(s, p);
         t.Press(s, p);
         t.Release(s, p);
       }},
      {"OnMouseUp", sButton,
       [](T& t, TScene& s) {
         s.A->OnMouseUp = KillOnMouse(s);
         t.ClickAt(s, t.On(s.A));
       }},
      {"OnClick", sButton,
       [](T& t, TScene& s) {
         s.A->OnClick = KillOn(s);
         t.ClickAt(s, t.On(s.A));
       }},
      {"OnMouseMove", sButton,
       [](T& t, TScene& s) {
         s.A->OnMouseMove = [&s](TObject*, TShiftState, int, int) { s.Kill(); };
         t.Move(s, t.On(s.A));
       }},
      {"OnMouseEnter", sButton,
       [](T& t, TScene& s) {
         s.A->OnMouseEnter = KillOn(s);
         t.Move(s, t.On(s.A));
       }},
      {"OnMouseLeave", sButton,
       [](T& t, TScene& s) {
         s.A->OnMouseLeave = KillOn(s);
         t.Move(s, t.On(s.A));
         t.Move(s, {195, 95});
       }},
      {"OnChangeFrame as the hover starts (Play set)", sButton,
       [](T& t, TScene& s) {
         s.A->OnChangeFrame = KillOn(s);
         t.Move(s, t.On(s.A));
       }},
      {"OnChangeFrame at a hover tick", sButton,
       [](T& t, TScene& s) {
         t.Move(s, t.On(s.A));
         s.A->OnChangeFrame = KillOn(s);
         t.Wait(150);
       }},
      {"OnChangeFrame at the press frame", sButton,
       [](T& t, TScene& s) {
         const TPoint p = t.On(s.A);
         t.Move(s, p);
         s.A->OnChangeFrame = KillOn(s);
         t.Press(s, p);
         t.Release(s, p);
       }},
      {"OnChangeFrame at the resting frame of a release", sButton,
       [](T& t, TScene& s) {
         const TPoint p = t.On(s.A);
         t.Move(s, p);
         t.Press(s, p);
         s.A->OnChangeFrame = KillOn(s);
         t.Release(s, p);
       }},
      {"OnChangeFrame at the resting frame of the pointer's exit", sButton,
       [](T& t, TScene& s) {
         t.Move(s, t.On(s.A));
         s.A->OnChangeFrame = KillOn(s);
         t.Move(s, {195, 95});
       }},
      {"OnChangeFrame of a peer's group update", sButton,
       [](T& t, TScene& s) {
         t.ClickAt(s, t.On(s.A));
         ASSERT_TRUE(s.A->Down());
         s.A->OnChangeFrame = KillOn(s);
         if (s.B) t.ClickAt(s, t.On(s.B));
       }},
      {"the error box of a refused FrameCount", sButton,
       [](T& t, TScene& s) {
         t.OnModal() = [&s](TCustomForm&) { s.Kill(); };
         s.A->SetFrameCount(5000);
         t.OnModal() = nullptr;
       }},
      {"OnHint of the application", sButton,
       [](T& t, TScene& s) {
         Application->OnHint = KillOn(s);
         t.Move(s, t.On(s.A));
         Application->OnHint = nullptr;
       }},
      {"OnChangeFrame of an animation tick while others run", sImage,
       [](T& t, TScene& s) {
         t.Move(s, t.On(s.A));
         s.I->OnChangeFrame = KillOn(s);
         t.Wait(100);
       }},
      {"Enter on the focused button: OnClick", sButton,
       [](T& t, TScene& s) {
         s.A->OnClick = KillOn(s);
         ASSERT_TRUE(s.A->SetFocus());
         t.KeyDown(s, VK_RETURN);
         t.KeyUp(s, VK_RETURN);
       }},
      {"Enter on the focused button: OnChangeFrame at the press", sButton,
       [](T& t, TScene& s) {
         ASSERT_TRUE(s.A->SetFocus());
         s.A->OnChangeFrame = KillOn(s);
         t.KeyDown(s, VK_RETURN);
         t.KeyUp(s, VK_RETURN);
       }},
      {"Space on the focused button: OnChangeFrame at the press", sButton,
       [](T& t, TScene& s) {
         ASSERT_TRUE(s.A->SetFocus());
         s.A->OnChangeFrame = KillOn(s);
         t.KeyDown(s, VK_SPACE);
         t.KeyUp(s, VK_SPACE);
       }},
      {"an arrow key: OnClick of the next button of the group", sPeerButton,
       [](T& t, TScene& s) {
         s.B->OnClick = KillOn(s);
         ASSERT_TRUE(s.A->SetFocus());
         t.KeyDown(s, VK_RIGHT);
         t.KeyUp(s, VK_RIGHT);
       }},
      {"a check box's OnChangeFrame at the press", sCheckBox,
       [](T& t, TScene& s) {
         s.E->OnChangeFrame = KillOn(s);
         t.ClickAt(s, t.On(s.E));
       }},
      {"a check box's OnClick at the press", sCheckBox,
       [](T& t, TScene& s) {
         s.E->OnClick = KillOn(s);
         t.ClickAt(s, t.On(s.E));
       }},
      {"the panel's OnMouseDown", sPanel,
       [](T& t, TScene& s) {
         s.P->OnMouseDown = KillOnMouse(s);
         t.Move(s, {50, 60});
         t.Press(s, {50, 60});
         t.Release(s, {50, 60});
       }},
      {"the panel's OnClick", sPanel,
       [](T& t, TScene& s) {
         s.P->OnClick = KillOn(s);
         t.ClickAt(s, {50, 60});
       }},
  };
  return cases;
}

TEST_F(BtnAniDestroyInHandler, NothingFreedIsTouchedAndTheRestGoesOnWorking) {
  auto* d = new TBtnAni(Form);
  d->SetParent(Form);
  d->SetBounds(10, 10, 20, 20);
  d->SetPicture(MakeStripPicture(20, 20, Colors(4)).get());
  d->SetFrameCount(4);
  for (const Case& c : Cases()) {
    for (TVictim v : {vSender, vPanel, vForm, vPeer}) {
      SCOPED_TRACE(std::string(c.name) + " destroys " + kVictimNames[v]);
      TScene s;
      Build(s);
      Aim(s, c.sender, v);
      c.run(*this, s);
      EXPECT_TRUE(s.Killed) << "the handler ran";
      EXPECT_FALSE(s.Victim) << "the victim is gone";
      Settle();
      if (s.F) {
        EXPECT_NE(v, vForm);
        ExpectWorks(*s.F, s.C);
      }
      ExpectWorks(*Form, d);
      delete s.F.Get();
      Settle();
    }
  }
}

}  // namespace
