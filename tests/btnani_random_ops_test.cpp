// Random sequences of operations on a form with a group of push buttons and a group of check
// boxes on two bitmap panels and two free animated images: property writes in and out of range,
// the pointer, presses and releases, the clock, pictures and files, controls destroyed and made
// again, also by their own handlers (the sender, a peer or a panel). After every step, what was
// destroyed is made again and what must always hold is checked. A failure names its seed and step;
// RANDOM_OPS_SEED=N replays that seed alone, RANDOM_OPS_STEPS=K with another length, and
// RANDOM_OPS_TRACE=1 prints every step.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "BtnAniProbe.h"
#include "PanelBmpProbe.h"

namespace {

// Makes the drawing flag and the timer readable for CheckFrameModel and inherits the constructors.
// It adds no behaviour, so the steps exercise TImageAni itself.
class TOpsImage : public TImageAni {
 public:
  using TImageAni::FDrawing;
  using TImageAni::FTimer;
  using TImageAni::TImageAni;
};

// The same for the button, with FHighlighted in addition, which is printed in the trace.
class TOpsButton : public TBtnAni {
 public:
  using TBtnAni::FDrawing;
  using TBtnAni::FHighlighted;
  using TBtnAni::FTimer;
  using TBtnAni::TBtnAni;
};

// What an OnChangeFrame handler does: handlers may call any operation of the control. The
// destroying ones sit on one of the control's events, picked at random.
enum THandler {
  hNone,
  hStopPlay,
  hNextFrame,
  hNewInterval,
  hDestroySelf,
  hDestroyPeer,
  hDestroyPanel,
  // Has to stay last: Step draws a handler with Pick(hCount), which gives 0 to hCount - 1.
  hCount
};

// Each seed becomes one test instance. The first one also carries out replays.
constexpr uint32_t kSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};
constexpr int kStepsPerSeed = 10000;
// Compared letter for letter with the text of every error box a step raises.
const char* const kFrameCountText = "FrameCount out of range(1~999)";

class BtnAniRandomOps : public BtnAniTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  // What is needed to make a button again once it is gone. Type is the type it was created with: a
  // BtnType write does not change it, so a button made again returns to the type of its panel.
  struct TButtonSlot {
    // Weak: a handler may destroy the button; the step's end makes it again.
    TComponentRef<TOpsButton> Btn;
    TBtnAniType Type = bbBtn;
    size_t Panel = 0;
    TPoint Pos;
    // An Interval, Down, FrameCount or BtnType write came while Play was on: the animation may
    // then walk from a frame below its range up into it, over the static highlight frames that
    // are otherwise never shown once a strip has a hover animation. Over once Play is off and
    // the frame is an ordinary one again.
    bool Walked = false;
  };
  struct TImageSlot {
    TComponentRef<TOpsImage> Img;
    TPoint Pos;
  };

  void SetUp() override {
    BtnAniTest::SetUp();
    Form->SetClientSize(330, 200);
    WriteFile(TempPath("good.bmp"),
              MakeStrip(9, 11, {clRed, clLime, clYellow, clAqua})->SaveToBytes());
    WriteFile(TempPath("bad.bmp"), {'B', 'M', 1, 2, 3});
    WriteFile(TempPath("notes.txt"), {'h', 'i'});
    for (size_t p = 0; p < 2; ++p) {
      // An empty reference is added first because MakePanel assigns to Panels[p].
      Panels.emplace_back();
      MakePanel(p);
      for (int i = 0; i < 3; ++i) {
        TButtonSlot slot;
        slot.Type = p ? bbChkBox : bbBtn;
        slot.Panel = p;
        // The places differ for all six buttons, since messages name a button by Left and Top. The
        // last one, with p = 1 and i = 2, gets 8 + 40 + 6 = 54 and 8 + 116 = 124.
        slot.Pos = {8 + 20 * i + 6 * static_cast<int>(p), 8 + 58 * i};
        Buttons.push_back(slot);
        // The slot in the vector is passed, not the local copy, so that the reference to the new
        // button is kept. The vectors do not grow after set-up, so references to slots stay valid
        // during a step.
        MakeButton(Buttons.back());
      }
    }
    for (int i = 0; i < 2; ++i) {
      // The tops are 10 and 105, and messages tell the two images apart by them.
      Images.push_back({nullptr, {240, 10 + 95 * i}});
      MakeImage(Images.back());
    }
    Settle();
  }

  // n must not be 0. The plain remainder is used because the results of the standard distributions
  // differ between libraries, while those of mt19937 are fixed.
  uint32_t Pick(uint32_t n) { return Rng() % n; }
  bool Chance(uint32_t percent) { return Pick(100) < percent; }
  template <class T, size_t N>
  T PickOf(const T (&values)[N]) {
    return values[Pick(N)];
  }

  // A strip of frames coloured FrameColor(i), with a transparent blue stripe along the left of
  // every frame, or now and then one narrower than its frame count.
  std::unique_ptr<TPicture> RandomStrip(int frames) {
    // Cells are one pixel wide here, so 12 frames get a strip of 10 pixels and the width of a
    // frame, 10 / 12, comes out as 0. With one or two frames the strip is a single pixel wide.
    if (Chance(5)) return MakeStripPicture(1, 7, Colors(frames > 2 ? frames - 2 : 1));
    const int w = 10 + static_cast<int>(Pick(15)), h = 10 + static_cast<int>(Pick(15));
    auto picture = MakeStripPicture(w, h, Colors(frames));
    TCanvas* c = picture->Bitmap()->Canvas();
    c->Brush.Color = clBlue;
    // The stripe covers three pixels of a cell at least 10 wide, so the right edge keeps the
    // colour of the frame. CheckShown reads the pixel there and takes the lower left one as the
    // transparent colour.
    for (int i = 0; i < frames; ++i)
      c->FillRect(Rect(i * w, 0, i * w + 3, h));
    return picture;
  }

  void MakePanel(size_t p) {
    auto* panel = new TPanelBmpProbe(Form);
    panel->SetParent(Form);
    // Sizing to the picture is switched off before the bounds are set, so that the panel keeps its
    // 105 x 190 and has room for its three buttons.
    panel->SetAutoSize(false);
    panel->SetBounds(5 + 115 * static_cast<int>(p), 5, 105, 190);
    panel->SetPicture(MakeStripPicture(105, 190, {p ? clSilver : clTeal}).get());
    Panels[p] = panel;
  }

  // The panel of the slot must exist already. The type is set before the frame count because the
  // smallest count depends on it: push buttons get 4 to 12 frames and check boxes 6 to 14, so no
  // count here is raised or refused.
  void MakeButton(TButtonSlot& s) {
    auto* b = new TOpsButton(Form);
    b->SetParent(Panels[s.Panel]);
    b->SetLeft(s.Pos.X);
    b->SetTop(s.Pos.Y);
    const int frames = (s.Type == bbBtn ? 4 : 6) + static_cast<int>(Pick(9));
    b->SetPicture(RandomStrip(frames).get());
    b->SetBtnType(s.Type);
    b->SetFrameCount(frames);
    b->SetTransparent(Chance(70));
    b->SetGroupIndex(1);
    b->SetSndHightLight(TempPath("hi.wav"));
    b->SetSndOnClicking(TempPath("click.wav"));
    s.Btn = b;
    // A new button has had no write during play, so the allowance of the one it replaces must not
    // carry over.
    s.Walked = false;
  }

  // One frame is a valid count for a free image, so 1 to 12 are drawn. The new image has no
  // handlers, whatever the one before it had.
  void MakeImage(TImageSlot& s) {
    auto* img = new TOpsImage(Form);
    img->SetParent(Form);
    img->SetLeft(s.Pos.X);
    img->SetTop(s.Pos.Y);
    const int frames = 1 + static_cast<int>(Pick(12));
    img->SetPicture(RandomStrip(frames).get());
    img->SetFrameCount(frames);
    s.Img = img;
  }

  // What a destroying handler does, on the control img.
  std::function<void()> DestroyAction(TImageAni* img, THandler h, bool button) {
    switch (h) {
      case hDestroySelf:
        return [img] { delete img; };
      case hDestroyPeer:
        // The victim is drawn when the event fires, not when the handler is installed. It can be
        // the sender itself, or one that is already gone, in which case the reference is null and
        // the delete does nothing.
        return [this, button] {
          TComponent* peer = button ? static_cast<TComponent*>(
                                          Buttons[Pick(static_cast<uint32_t>(Buttons.size()))].Btn)
                                    : Images[Pick(static_cast<uint32_t>(Images.size()))].Img;
          delete peer;
        };
      default:
        // The panel can be the parent of the very button whose event is running. Remake later
        // restores the panel and whatever went with it.
        return [this] { delete Panels[Pick(static_cast<uint32_t>(Panels.size()))].Get(); };
    }
  }

  // The event a destroying handler sits on; the image raises no entry, exit or click.
  void InstallOn(TImageAni* img, std::function<void()> act, bool button) {
    // The cast holds only for buttons. For an image b is null, and Pick(3) keeps it away from the
    // cases that use b.
    auto* b = button ? static_cast<TBtnAni*>(img) : nullptr;
    switch (Pick(button ? 6 : 3)) {
      case 0:
        img->OnChangeFrame = [act](TObject*) { act(); };
        break;
      case 1:
        img->OnMouseDown = [act](TObject*, TMouseButton, TShiftState, int, int) { act(); };
        break;
      case 2:
        img->OnMouseUp = [act](TObject*, TMouseButton, TShiftState, int, int) { act(); };
        break;
      case 3:
        b->OnClick = [act](TObject*) { act(); };
        break;
      case 4:
        b->OnMouseEnter = [act](TObject*) { act(); };
        break;
      default:
        b->OnMouseLeave = [act](TObject*) { act(); };
        break;
    }
  }

  // A new handler replaces only the one on the same event. hNone clears OnChangeFrame alone, so a
  // destroying handler on a mouse event stays until its control is destroyed and made again.
  void SetHandler(TImageAni* img, THandler h, bool button) {
    if (h == hDestroySelf || h == hDestroyPeer || h == hDestroyPanel) {
      InstallOn(img, DestroyAction(img, h, button), button);
      return;
    }
    switch (h) {
      case hNone:
        img->OnChangeFrame = nullptr;
        break;
      case hStopPlay:
        img->OnChangeFrame = [img](TObject*) { img->SetPlay(false); };
        break;
      case hNextFrame:
      case hNewInterval:
        // A button keeps the handler it has. These two would write Frame or Interval from inside
        // an event without setting Walked, and FrameAllowed could then reject a frame that was
        // reached that way.
        if (button) return;
        break;
      default:
        break;
    }
    switch (h) {
      case hNextFrame:
        img->OnChangeFrame = [this, img](TObject*) {
          // SetFrame can raise the same event again from within, so the nesting is limited: a
          // change to frame 2 can go on to 3, 4 and 5 and ends there. The counter is shared by all
          // images.
          if (Depth < 3) {
            ++Depth;
            img->SetFrame(img->Frame() + 1);
            --Depth;
          }
        };
        break;
      case hNewInterval:
        // Switching between 50 and 80 makes every call a real change of the interval while the
        // animation is in the middle of a frame change.
        img->OnChangeFrame = [img](TObject*) { img->SetInterval(img->Interval() == 50 ? 80 : 50); };
        break;
      default:
        break;
    }
  }

  // Reaches two pixels past each edge to hit the borders as well: for a width of 20 the offset
  // runs from -2 to 21. The braces fix the order of the two draws, x before y.
  TPoint PointIn(const TControl* c) {
    const TPoint o = c->FormOrigin();
    return {o.X + static_cast<int>(Pick(static_cast<uint32_t>(c->Width()) + 4)) - 2,
            o.Y + static_cast<int>(Pick(static_cast<uint32_t>(c->Height()) + 4)) - 2};
  }
  TPoint RandomPoint() {
    // Some points fall anywhere on the form of 330 x 200 or up to five pixels outside it, where
    // there may be no control at all.
    if (Chance(15)) return {static_cast<int>(Pick(340)) - 5, static_cast<int>(Pick(210)) - 5};
    const size_t n = Buttons.size() + Images.size();
    const size_t i = Pick(static_cast<uint32_t>(n));
    // The control must be alive here. Every step starts after RemakeAll or set-up, so the
    // references are not null.
    return PointIn(i < Buttons.size() ? static_cast<TControl*>(Buttons[i].Btn)
                                      : Images[i - Buttons.size()].Img);
  }

  int32_t RandomFrameCount() {
    // Both sides of each limit are there: 3 to 6 around the smallest counts of the two button
    // types, 0 and 1, 999 and 1000, and the ends of the integer range.
    static const int32_t values[] = {INT_MIN, -3, 0,  1,  2,   3,   4,    5,    6,
                                     7,       8,  10, 12, 998, 999, 1000, 5000, INT_MAX};
    return PickOf(values);
  }
  int32_t RandomIndex() {
    static const int32_t values[] = {INT_MIN, -7, -1, 0, 1, 2, 3, 4, 5, 6, 9, 11, 30, 998, INT_MAX};
    // Half of the draws are 0 to 13, near the usual frame counts, so that many writes hit a real
    // frame and not just the limits.
    return Chance(50) ? static_cast<int32_t>(Pick(14)) : PickOf(values);
  }
  int32_t RandomInterval() {
    static const int32_t values[] = {INT_MIN, -50, 0, 10, 50, 150, 151, 1000};
    return PickOf(values);
  }
  std::string RandomFile() {
    static const char* const names[] = {"good.bmp",  "GOOD.BMP",    "bad.bmp",
                                        "notes.txt", "missing.bmp", ""};
    const std::string name = PickOf(names);
    // An empty name has to stay empty: with the folder in front it would become a path.
    return name.empty() ? name : TempPath(name);
  }

  // One random step, described in Op for the failure message. Gives the error boxes it expects.
  size_t Step() {
    std::ostringstream op;
    size_t boxes = 0;
    TButtonSlot& bs = Buttons[Pick(static_cast<uint32_t>(Buttons.size()))];
    TImageSlot& is = Images[Pick(static_cast<uint32_t>(Images.size()))];
    // These pointers are good only until the action runs, since a handler may destroy either
    // control. That is why each description is written before its action and nothing reads the
    // controls afterwards.
    TOpsButton* b = bs.Btn;
    TOpsImage* img = is.Img;
    // The bounds below are running percentages: 22 in 100 steps move the pointer, 20 write to a
    // button, 20 to an image, and the last 3 give an image a handler.
    const uint32_t kind = Pick(100);
    try {
      if (kind < 22) {
        const TPoint p = RandomPoint();
        op << "move to " << p.X << "," << p.Y;
        Headless->MouseMove(*Form, p.X, p.Y);
      } else if (kind < 32) {
        const TPoint p = RandomPoint();
        const TMouseButton button = Chance(85) ? mbLeft : Chance(50) ? mbRight : mbMiddle;
        // The left button strictly alternates between press and release, following LeftHeld. The
        // other buttons are not tracked, so a release without a press can occur.
        const bool down = button == mbLeft ? !LeftHeld : Chance(50);
        op << (down ? "press " : "release ") << button << " at " << p.X << "," << p.Y;
        if (down)
          Headless->MouseDown(*Form, button, p.X, p.Y);
        else
          Headless->MouseUp(*Form, button, p.X, p.Y);
        if (button == mbLeft) LeftHeld = down;
      } else if (kind < 37) {
        const TPoint p = RandomPoint();
        op << "click at " << p.X << "," << p.Y;
        // A click brings its own press and release, so it is left out while the left button is
        // held. The step then does nothing, but is still described and checked.
        if (!LeftHeld) Headless->Click(*Form, p.X, p.Y);
      } else if (kind < 48) {
        // 49 ends just short of an interval of 50, and 150 and 151 lie at and just past one of
        // 150. With 0 no time passes.
        static const uint64_t steps[] = {0, 1, 10, 49, 150, 151, 300};
        const uint64_t ms = PickOf(steps);
        op << "advance " << ms;
        Advance(ms);
      } else if (kind < 49) {
        op << "pointer leaves the window";
        if (!LeftHeld) Headless->MouseLeave(*Form);
      } else if (kind < 69) {
        boxes = WriteButton(bs, op);
      } else if (kind < 89) {
        boxes = WriteImage(is, op);
      } else if (kind < 91) {
        WritePanel(*Panels[Pick(2)], op);
      } else if (kind < 93) {
        op << "button " << b->Left() << "," << b->Top() << " destroyed and made again";
        delete b;
        MakeButton(bs);
      } else if (kind < 95) {
        op << "image " << img->Top() << " destroyed and made again";
        delete img;
        MakeImage(is);
      } else if (kind < 97) {
        const auto h = static_cast<THandler>(Pick(hCount));
        op << "button handler " << h;
        SetHandler(b, h, true);
      } else {
        const auto h = static_cast<THandler>(Pick(hCount));
        op << "image handler " << h;
        SetHandler(img, h, false);
      }
    } catch (const Exception& e) {
      // Load and WritePanel catch the expected EInvalidGraphic themselves, so whatever arrives
      // here is a failure. Op still describes the previous step at this point, hence op.str().
      ADD_FAILURE() << Where() << op.str() << ": " << typeid(e).name() << " " << e.Message();
    }
    Op = op.str();
    return boxes;
  }

  void RemakeAll() {
    // Settle can run handlers that destroy further controls, so making and settling alternate
    // until nothing is missing. Controls made again have no handlers, which lets such a chain die
    // out; ten rounds are the limit.
    for (int round = 0; round < 10 && Remake(); ++round)
      Settle();
    ASSERT_FALSE(Remake()) << Where() << Op << ": handlers keep destroying controls";
  }

  // What handlers destroyed is made again: a panel gets back the buttons it held. False when
  // nothing was missing.
  bool Remake() {
    bool made = false;
    // Panels come first because MakeButton needs the parent. A button that outlived its panel is
    // only attached to the new one and keeps its state and handlers.
    for (size_t p = 0; p < Panels.size(); ++p) {
      if (Panels[p]) continue;
      made = true;
      MakePanel(p);
      for (TButtonSlot& s : Buttons)
        if (s.Panel == p && s.Btn) s.Btn->SetParent(Panels[p]);
    }
    for (TButtonSlot& s : Buttons)
      if (!s.Btn) {
        made = true;
        MakeButton(s);
      }
    for (TImageSlot& s : Images)
      if (!s.Img) {
        made = true;
        MakeImage(s);
      }
    return made;
  }

  // Gives the number of error boxes the write should raise, which is 1 only for a FrameCount above
  // the limit. Walked is set before each write, because the write may stop Play or reach a handler
  // that destroys the button.
  size_t WriteButton(TButtonSlot& s, std::ostringstream& op) {
    TOpsButton* b = s.Btn;
    op << "button " << b->Left() << "," << b->Top() << ": ";
    switch (Pick(11)) {
      case 0: {
        const bool v = Chance(50);
        op << "Enabled " << v;
        b->SetEnabled(v);
        return 0;
      }
      case 1: {
        const bool v = Chance(50);
        op << "Checked " << v;
        b->SetChecked(v);
        return 0;
      }
      case 2: {
        const bool v = Chance(50);
        op << "Down " << v;
        if (b->Play()) s.Walked = true;
        b->SetDown(v);
        return 0;
      }
      case 3: {
        // 1 is listed twice so that buttons often share a group; 0 and -1 take them out of it.
        static const int32_t values[] = {0, 1, 1, 2, -1};
        const int32_t v = PickOf(values);
        op << "GroupIndex " << v;
        b->SetGroupIndex(v);
        return 0;
      }
      case 4: {
        const TBtnAniType v = Chance(50) ? bbBtn : bbChkBox;
        op << "BtnType " << int{v};
        if (b->Play()) s.Walked = true;
        b->SetBtnType(v);
        return 0;
      }
      case 5: {
        const int32_t v = RandomFrameCount();
        op << "FrameCount " << v;
        if (b->Play()) s.Walked = true;
        // Counts that are too small are raised and not refused: -3 becomes 4 for a push button and
        // raises no box, while 1000 stays above 999 and raises one. This is worked out before the
        // write, as b may be gone after it.
        const int32_t raised = std::max(v, b->BtnType() == bbBtn ? 4 : 6);
        b->SetFrameCount(v);
        return raised > 999 ? 1 : 0;
      }
      case 6: {
        const bool v = Chance(50);
        op << "Transparent " << v;
        b->SetTransparent(v);
        return 0;
      }
      case 7: {
        const int32_t v = RandomInterval();
        op << "Interval " << v;
        if (b->Play()) s.Walked = true;
        b->SetInterval(v);
        return 0;
      }
      case 8: {
        const bool loop = Chance(70), reverse = Chance(30);
        op << "Loop " << loop << " Reverse " << reverse;
        b->SetLoop(loop);
        b->SetReverse(reverse);
        return 0;
      }
      case 9: {
        const bool none = Chance(10);
        op << "Picture " << (none ? "none" : "a strip");
        // The temporary strip lives until the end of the whole statement, so the pointer is valid
        // during the call and no longer.
        b->SetPicture(none ? nullptr : RandomStrip(b->FrameCount()).get());
        return 0;
      }
      default: {
        const std::string name = RandomFile();
        op << "FileName '" << name << "'";
        Load(*b, name);
        return 0;
      }
    }
  }

  // Unlike a button, an image may have any index written to Frame, StartFrame and StopFrame;
  // CheckFrameModel then demands that all three ended up in range.
  size_t WriteImage(TImageSlot& s, std::ostringstream& op) {
    TOpsImage* img = s.Img;
    op << "image " << img->Top() << ": ";
    switch (Pick(12)) {
      case 0: {
        const int32_t v = RandomIndex();
        op << "Frame " << v;
        img->SetFrame(v);
        return 0;
      }
      case 1: {
        const int32_t v = RandomIndex();
        op << "StartFrame " << v;
        img->SetStartFrame(v);
        return 0;
      }
      case 2: {
        const int32_t v = RandomIndex();
        op << "StopFrame " << v;
        img->SetStopFrame(v);
        return 0;
      }
      case 3: {
        const int32_t v = RandomFrameCount();
        op << "FrameCount " << v;
        img->SetFrameCount(v);
        // Nothing is raised to a minimum for an image, so 0 and negative counts give a box too.
        return v < 1 || v > 999 ? 1 : 0;
      }
      case 4: {
        const bool v = Chance(60);
        op << "Play " << v;
        img->SetPlay(v);
        return 0;
      }
      case 5: {
        const int32_t v = RandomInterval();
        op << "Interval " << v;
        img->SetInterval(v);
        return 0;
      }
      case 6: {
        const bool loop = Chance(60), reverse = Chance(40);
        op << "Loop " << loop << " Reverse " << reverse;
        img->SetLoop(loop);
        img->SetReverse(reverse);
        return 0;
      }
      case 7: {
        const bool stretch = Chance(30), transparent = Chance(50), autoSize = Chance(20);
        op << "Stretch " << stretch << " Transparent " << transparent << " AutoSize " << autoSize;
        img->SetStretch(stretch);
        img->SetTransparent(transparent);
        if (autoSize || img->AutoSize()) img->SetAutoSize(autoSize);
        img->SetCenter(Chance(20));
        return 0;
      }
      case 8: {
        static const TColor values[] = {clDefault, clNone, clBlue, clRed, clBtnFace};
        const TColor v = PickOf(values);
        op << "TransparentColor " << v;
        img->SetTransparentColor(v);
        // The value is not compared; the getter only has to cope with each setting, clDefault and
        // clNone among them.
        img->TransparentColor();
        return 0;
      }
      case 9: {
        const bool none = Chance(15);
        op << "Picture " << (none ? "none" : "a strip");
        img->SetPicture(none ? nullptr : RandomStrip(1 + static_cast<int>(Pick(12))).get());
        return 0;
      }
      case 10: {
        op << "PointOnImage";
        img->PointOnImage(static_cast<int32_t>(Pick(40)) - 5, static_cast<int32_t>(Pick(40)) - 5);
        return 0;
      }
      default: {
        const std::string name = RandomFile();
        op << "FileName '" << name << "'";
        Load(*img, name);
        return 0;
      }
    }
  }

  void WritePanel(TPanelBmpProbe& p, std::ostringstream& op) {
    op << "panel " << p.Left() << ": ";
    switch (Pick(4)) {
      case 0: {
        const bool v = Chance(30);
        op << "AutoSize " << v;
        p.SetAutoSize(v);
        // The panel may have shrunk to its picture in the meantime, so it gets its full size back
        // and can show its buttons again. Left is kept, as it differs between the two panels.
        if (!v) p.SetBounds(p.Left(), 5, 105, 190);
        break;
      }
      case 1: {
        static const TPanelBevel cuts[] = {bvNone, bvLowered, bvRaised};
        const TPanelBevel outer = PickOf(cuts), inner = PickOf(cuts);
        op << "bevels " << outer << " " << inner;
        p.SetBevelOuter(outer);
        p.SetBevelInner(inner);
        break;
      }
      case 2: {
        const bool none = Chance(20);
        op << "Picture " << (none ? "none" : "a picture");
        // 100 x 180 is a little smaller than the panel, so with AutoSize on this picture changes
        // its size.
        p.SetPicture(none ? nullptr : MakeStripPicture(100, 180, {clOlive}).get());
        break;
      }
      default: {
        const std::string name = RandomFile();
        op << "FileName '" << name << "'";
        try {
          p.SetFileName(name);
        } catch (const EInvalidGraphic&) {
          EXPECT_EQ(p.FileName(), "") << Where() << "a failed load of " << name;
        }
      }
    }
  }

  // A file that cannot be loaded passes the loader's error on and clears FileName.
  void Load(TImageAni& img, const std::string& name) {
    try {
      img.SetFileName(name);
    } catch (const EInvalidGraphic&) {
      EXPECT_EQ(img.FileName(), "") << Where() << "a failed load of " << name;
    }
  }

  // Ends in the middle of a sentence: the caller adds the operation or what went wrong.
  std::string Where() const {
    std::ostringstream out;
    out << "seed " << Seed << " (replay: RANDOM_OPS_SEED=" << Seed << "), step " << StepNo
        << ", after ";
    return out.str();
  }

  // The frames a button's looks and its hover animation use.
  static bool OrdinaryFrame(const TOpsButton* b) {
    const int32_t f = b->Frame(), count = b->FrameCount();
    if (f < 0 || f >= count) return false;
    // The static highlight frame counts as ordinary only while the strip is too short to have a
    // hover animation, that is while no frame exists at plFirstHover. Check boxes have two such
    // frames, one for each state.
    if (b->BtnType() == bbBtn) return count <= plFirstHover || f != plHighlighted;
    return count <= ckFirstHover || (f != ckUncheckedHighlighted && f != ckCheckedHighlighted);
  }
  static bool FrameAllowed(TButtonSlot& s) {
    const TOpsButton* b = s.Btn;
    // The allowance is withdrawn first, so it cannot cover a later step. While it lasts, only
    // frames from 0 to just below StartFrame are accepted beyond the ordinary ones.
    if (s.Walked && !b->Play() && OrdinaryFrame(b)) s.Walked = false;
    return OrdinaryFrame(b) || (s.Walked && b->Frame() >= 0 && b->Frame() < b->StartFrame());
  }

  // Holds for images and buttons alike. With a count of 1 the only range left is 0..0. A failed
  // ASSERT leaves just this function, so the caller goes on to its next check and Run ends the
  // sequence.
  void CheckFrameModel(const TImageAni* img, const TTimer* timer, bool drawing,
                       const std::string& what) {
    const int32_t count = img->FrameCount();
    ASSERT_TRUE(count >= 1 && count <= 999) << what << count;
    ASSERT_TRUE(0 <= img->StartFrame() && img->StartFrame() <= img->StopFrame() &&
                img->StopFrame() <= count - 1)
        << what << "range " << img->StartFrame() << ".." << img->StopFrame() << " of " << count;
    ASSERT_GE(img->Frame(), 0) << what;
    ASSERT_GE(img->Interval(), 0) << what;
    // Checked in one direction only: Play may be on without a timer.
    ASSERT_TRUE(!timer || img->Play()) << what << "a timer runs while Play is False";
    ASSERT_FALSE(drawing) << what << "FDrawing";
  }

  // What the form shows at the top-right corner of a button's cell is the strip's pixel there,
  // unless the frame copy leaves it out as transparent.
  void CheckShown(const TOpsButton* b, const std::string& what) {
    auto* strip = dynamic_cast<TBitmap*>(b->Picture()->Graphic());
    if (!strip || strip->Empty()) return;
    // The whole division gives 0 for a strip narrower than its frame count, and then there is no
    // pixel to compare. A button of another size than the frame is passed over as well.
    const int32_t w = strip->Width() / b->FrameCount(), h = strip->Height();
    if (w == 0 || b->Width() != w || b->Height() != h) return;
    const int32_t x0 = b->Frame() * w;
    // For frame 3 and a width of 20 the cell starts at 60, and the pixel at 79, 0 is expected. If
    // it matches the lower left pixel at 60, h - 1, a transparent button shows what lies behind it
    // and there is nothing to compare.
    const TColor want = strip->Canvas()->Pixels(x0 + w - 1, 0);
    if (b->Transparent() && want == strip->Canvas()->Pixels(x0, h - 1)) return;
    // A panel that sized itself to a small picture cuts its buttons off.
    const TPoint o = b->FormOrigin(), p = b->Parent()->FormOrigin();
    // Only the topmost row is read, so the whole width has to be inside the panel, but of the
    // height just the first line.
    if (o.X + w > p.X + b->Parent()->Width() || o.Y >= p.Y + b->Parent()->Height()) return;
    ASSERT_EQ(FormPixel(o.X + w - 1, o.Y), want) << what << "frame " << b->Frame() << " shown";
  }

  // boxesBefore is the count taken ahead of the step, so a box too many fails just like a missing
  // one, also when it comes from a handler in the idle work.
  void CheckAll(size_t boxesBefore, size_t boxesExpected) {
    const std::string where = Where() + Op + ": ";
    // The loop's idle work may run handlers that destroy controls in turn.
    Settle();
    RemakeAll();
    // This switch is shared by all buttons. If a step left it off, a destroyed sender included,
    // the groups would no longer follow each other.
    ASSERT_TRUE(GroupSyncEnabled) << where;
    ASSERT_EQ(Headless->Boxes.size(), boxesBefore + boxesExpected) << where << "error boxes";
    for (size_t i = boxesBefore; i < Headless->Boxes.size(); ++i)
      ASSERT_EQ(Headless->Boxes[i].Text, kFrameCountText) << where;
    for (const TPanelBmpProbe* p : Panels)
      ASSERT_FALSE(p->FPainting) << where << "FPainting";
    for (TButtonSlot& s : Buttons) {
      const std::string what = where + "button " + std::to_string(s.Btn->Left()) + "," +
                               std::to_string(s.Btn->Top()) + ": ";
      CheckFrameModel(s.Btn, s.Btn->FTimer, s.Btn->FDrawing, what);
      ASSERT_TRUE(FrameAllowed(s)) << what << "frame " << s.Btn->Frame() << " of "
                                   << s.Btn->FrameCount() << ", type " << int{s.Btn->BtnType()};
      CheckShown(s.Btn, what);
    }
    for (const TImageSlot& s : Images)
      CheckFrameModel(s.Img, s.Img->FTimer, s.Img->FDrawing,
                      where + "image " + std::to_string(s.Img->Top()) + ": ");
  }

  // The seed alone decides the sequence, because handlers draw from the same generator as the
  // steps. A change in the number or order of draws therefore gives every seed another sequence.
  void Run(uint32_t seed, int steps) {
    Seed = seed;
    Rng.seed(seed);
    Trace = std::getenv("RANDOM_OPS_TRACE") != nullptr;
    // The counter is a member so that Where can name the step from any depth.
    for (StepNo = 1; StepNo <= steps; ++StepNo) {
      const size_t before = Headless->Boxes.size();
      const size_t expected = Step();
      RemakeAll();
      if (Trace) {
        std::printf("%d: %s\n", StepNo, Op.c_str());
        for (const TButtonSlot& s : Buttons)
          std::printf("  %d,%d type %d frame %d/%d play %d highlighted %d down %d\n", s.Btn->Left(),
                      s.Btn->Top(), s.Btn->BtnType(), s.Btn->Frame(), s.Btn->FrameCount(),
                      s.Btn->Play(), bool{s.Btn->FHighlighted}, s.Btn->Down());
      }
      CheckAll(before, expected);
      // Ends at the first failing step, since later ones would only repeat the damage.
      if (HasFatalFailure() || HasNonfatalFailure()) return;
      // The records would only grow.
      if (Headless->Boxes.size() > 64) Headless->Boxes.clear();
      if (Headless->Sounds.size() > 64) Headless->Sounds.clear();
      if (Headless->Presented.size() > 4096) Headless->Presented.clear();
    }
  }

  std::mt19937 Rng;
  uint32_t Seed = 0;
  int StepNo = 0;
  std::string Op = "set-up";
  int Depth = 0;
  bool Trace = false;
  // Follows the presses and releases sent by Step, so that the left button is not pressed twice in
  // a row.
  bool LeftHeld = false;
  std::vector<TComponentRef<TPanelBmpProbe>> Panels;
  std::vector<TButtonSlot> Buttons;
  std::vector<TImageSlot> Images;
};

// An unset or empty variable gives the fallback. Text that is no number is read as 0 by atoi, so
// for the seed it would mean a replay of seed 0.
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST_P(BtnAniRandomOps, EveryStepKeepsTheInvariants) {
  // A replay runs in the first instance only.
  const int replay = EnvInt("RANDOM_OPS_SEED", -1);
  if (replay >= 0 && GetParam() != kSeeds[0]) GTEST_SKIP() << "replaying seed " << replay;
  Run(replay >= 0 ? static_cast<uint32_t>(replay) : GetParam(),
      EnvInt("RANDOM_OPS_STEPS", kStepsPerSeed));
}

INSTANTIATE_TEST_SUITE_P(Seeds, BtnAniRandomOps, ::testing::ValuesIn(kSeeds));

}  // namespace

namespace {

// Short sequences found by the random runs, written out with fixed steps so that they need no
// seed.
class BtnAniRandomOpsFound : public BtnAniTest {};

// Seed 1 at step 227: the pointer's entry starts the hover animation, whose first frame change
// reaches a handler that switches Play off again.
TEST_F(BtnAniRandomOpsFound, HoverWhoseFirstFrameHandlerStopsPlayLeavesNoTimer) {
  TBtnAniProbe* b = NewButton(bbBtn, 10);
  // The handler runs inside the change to the first hover frame, while the animation is still
  // being started. The start must not leave a timer behind after Play has gone off.
  b->OnChangeFrame = [b](TObject*) { b->SetPlay(false); };
  MoveOnto(b);
  EXPECT_TRUE(b->FHighlighted);
  EXPECT_EQ(b->Frame(), plFirstHover);
  EXPECT_FALSE(b->Play());
  EXPECT_EQ(b->FTimer, nullptr);
  // A second is several times the usual interval, so a timer left over would have moved the frame
  // by now.
  Advance(1000);
  EXPECT_EQ(b->Frame(), plFirstHover);
}

}  // namespace
