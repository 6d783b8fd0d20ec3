#pragma once
// TBtnAni is a TImageAni that acts as a push button or a check box. Its looks are fixed frames at
// the start of the strip; the frames after them are a hover animation played while the pointer is
// over the button. It plays wave sounds when it is highlighted and clicked, switches its hint with
// its check state, and sibling buttons of the same type and group number act as radio buttons.
//
// Frames of a push button:  0 disabled, 1 pressed, 2 highlighted, 3 resting, 4... hover.
// Frames of a check box:    0 unchecked, 1 unchecked highlighted, 2 unchecked disabled,
//                           3 checked, 4 checked highlighted, 5 checked disabled, 6... hover.
// A highlighted look is shown only when the strip has no hover animation.

#include <cstdint>
#include <string>

#include <BitmapControls/ImageAni.h>

namespace bc {

enum TBtnAniType : uint8_t { bbBtn = 0, bbChkBox = 1 };

// The looks of a push button, by their frame in the strip. The first hover frame is also the
// fewest frames a push button has.
enum TPushLook : int32_t {
  plDisabled = 0,
  plPressed = 1,
  plHighlighted = 2,
  plResting = 3,
  plFirstHover = 4,
};

// The looks of a check box, by their frame in the strip; a check box has no pressed look.
enum TCheckLook : int32_t {
  ckUnchecked = 0,
  ckUncheckedHighlighted = 1,
  ckUncheckedDisabled = 2,
  ckChecked = 3,
  ckCheckedHighlighted = 4,
  ckCheckedDisabled = 5,
  ckFirstHover = 6,
};

// The fixed looks a strip of the type starts with: the fewest frames it has, and where its hover
// animation begins.
constexpr int32_t LookCount(TBtnAniType Type) {
  return Type == bbBtn ? int32_t{plFirstHover} : int32_t{ckFirstHover};
}

const TIdentMap& BtnAniTypeIdents();

// Sounds are played only while this is True.
extern bool SoundsOn;
// False exactly while a group update runs, for any button: updates never nest.
extern bool GroupSyncEnabled;

// True for an empty string or one made only of codes 0 to 32.
bool IsBlankStr(const std::string& S);

class TBtnAni : public TImageAni {
 public:
  explicit TBtnAni(TComponent* AOwner);
  const char* ClassName() const override { return "TBtnAni"; }
  void DescribeAccessible(TAccessible& info) const override;
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  // The button's own enabled flag. The platform's enabled state stays True, so a disabled button
  // still hears the mouse and ignores it itself.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) override;
  // Only a check box reports its check state.
  bool Checked() const { return FBtnType == bbChkBox && FChecked; }
  void SetChecked(bool Value);
  TBtnAniType BtnType() const { return FBtnType; }
  void SetBtnType(TBtnAniType Value);
  // Raised to the type's LookCount; the hover animation is what follows the fixed frames.
  void SetFrameCount(int32_t Value) override;

  bool Down() const { return FDown; }
  void SetDown(bool Value);
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value);

  // Kept only when naming an existing file whose name ends in WAV; empty otherwise.
  const std::string& SndOnClicking() const { return FSndOnClicking; }
  void SetSndOnClicking(const std::string& Value) { CheckSndFile(FSndOnClicking, Value); }
  const std::string& SndHightLight() const { return FSndHightLight; }
  void SetSndHightLight(const std::string& Value) { CheckSndFile(FSndHightLight, Value); }
  const std::string& HintOn() const { return FHintOn; }
  void SetHintOn(const std::string& Value);
  const std::string& HintOff() const { return FHintOff; }
  void SetHintOff(const std::string& Value);

  // Free texts for the application.
  const std::string& Tag1() const { return FTag1; }
  void SetTag1(const std::string& Value) { FTag1 = Value; }
  const std::string& Tag2() const { return FTag2; }
  void SetTag2(const std::string& Value) { FTag2 = Value; }

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void Click() override;

  // The button is in its form's tab sequence and takes the keyboard focus.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  bool WantsFocus() const override { return FTabStop && FEnabled; }
  // Space is a press while it is held and a release when it comes up, Enter both at once:
  // the click of the mouse, without its mouse events. A check box, which the mouse changes as
  // it goes down, changes as Space comes up, as desktop ones do. The arrows select the next or
  // previous member of the group, as radio buttons do.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  // A press of Space ends without a click when the focus leaves, and a press of the mouse too
  // when the button goes out of reach.
  void DoExit() override;
  void CancelPress() override;
  // Enter's click; false on a disabled button, which ignores it, or one out of reach.
  bool AccessibleClick() override;

 protected:
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

  // Animation off, highlight off, the resting frame of the current state.
  void ShowRestFrame();
  // The highlight frame or the hover animation, then the highlight sound.
  void HighlightOn();
  // Down or checked with at least one peer: such a button ignores the mouse.
  bool SelectedInGroup();
  // Siblings of the same type and non-zero group number.
  int32_t GroupPeerCount();
  // Control as a peer of this button in its group, or null.
  TBtnAni* GroupPeer(TControl* Control) const;
  // Makes this button the selected member of its group and releases its peers; toggles it when
  // it has none.
  void UpdateGroup();
  // The press and the release of a click, shared by the mouse and the keyboard. A mouse press or
  // release passes its point: it must be on the image and it is reported as OnMouseDown or
  // OnMouseUp.
  struct TPointer {
    TMouseButton Button;
    TShiftState Shift;
    int X, Y;
  };
  void PressClick(const TPointer* Mouse);
  void ReleaseClick(const TPointer* Mouse);
  // Space held on a check box: the press accepted as the mouse's would be, with the pressed
  // look; the change waits for the release.
  void HoldCheckBox();
  // Ends a press, mouse or Space, without a click: a push button shows its look at rest.
  void EndPress();
  // A press and a release at once, as Enter makes them.
  void KeyClick() {
    // The press's handlers may destroy this button.
    const TComponentRef self(this);
    PressClick(nullptr);
    if (self) ReleaseClick(nullptr);
  }
  // The member after this one in its group (before it when not Forward), wrapping around, that
  // can take the focus; null when there is none.
  TBtnAni* NextInGroup(bool Forward);
  void CheckSndFile(std::string& Field, const std::string& Value);
  void PlaySnd(const std::string& Name);

  bool FDown = false;
  int32_t FGroupIndex = 0;
  bool FPressed = false;
  bool FEnabled = true;
  bool FChecked = false;
  bool FHighlighted = false;
  TBtnAniType FBtnType = bbBtn;
  std::string FSndHightLight;
  std::string FSndOnClicking;
  std::string FHintOn;
  std::string FHintOff;
  std::string FTag1;
  std::string FTag2;
  bool FTabStop = true;
  // Space went down on this button and has not come up yet.
  bool FSpaceDown = false;

 public:
  // Raised when the highlight starts on the pointer's entry and ends on its exit.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 private:
  void StopAnimation() {
    if (FPlay) SetPlay(false);
  }
  int32_t RestFrame() const;
};

}  // namespace bc
