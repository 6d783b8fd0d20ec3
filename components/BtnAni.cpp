#include <BitmapControls/BtnAni.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <BitmapControls/Forms.h>
#include <BitmapControls/MMSystem.h>
#include <BitmapControls/ScopedValue.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

bool SoundsOn = true;
bool GroupSyncEnabled = true;

const TIdentMap& BtnAniTypeIdents() {
  static const TIdentMap map{{{"bbBtn", bbBtn}, {"bbChkBox", bbChkBox}}};
  return map;
}

TBtnAni::TBtnAni(TComponent* AOwner) : TImageAni(AOwner) {
  // The frame-count rule waits for FrameCount or BtnType.
  SetInterval(150);
}

// ---- Frames and looks ----

int32_t TBtnAni::RestFrame() const {
  if (FBtnType == bbBtn) return FEnabled ? plResting : plDisabled;
  if (FEnabled) return FChecked ? ckChecked : ckUnchecked;
  return FChecked ? ckCheckedDisabled : ckUncheckedDisabled;
}

void TBtnAni::ShowRestFrame() {
  StopAnimation();
  FHighlighted = false;
  // Down plays no part: a down button that is shown at rest shows its resting or disabled look.
  SetFrame(RestFrame());
}

void TBtnAni::HighlightOn() {
  if (!FEnabled || FHighlighted) return;
  FHighlighted = true;
  const TComponentRef self(this);
  if (FFrameCount > LookCount(FBtnType))
    SetPlay(true);
  else if (FBtnType == bbBtn)
    SetFrame(plHighlighted);
  else
    SetFrame(FChecked ? ckCheckedHighlighted : ckUncheckedHighlighted);
  if (self) PlaySnd(FSndHightLight);
}

void TBtnAni::SetEnabled(bool Value) {
  const bool changed = Value != FEnabled;
  StopAnimation();
  FEnabled = Value;
  if (changed) Announce(*this, acStates);
  // A disabled button takes no focus; the handlers of the focus moving on may destroy it.
  const TComponentRef self(this);
  if (TCustomForm* form = Form(); form && changed && !Value) form->FocusableChanged();
  // While highlighted the frame in place stays until the next resting frame.
  if (!self || FHighlighted) return;
  SetFrame(RestFrame());
  if (self && changed) Refresh();
}

void TBtnAni::SetChecked(bool Value) {
  const bool changed = Value != FChecked;
  StopAnimation();
  FHighlighted = false;
  if (FBtnType != bbChkBox || !FEnabled || !changed) return;
  // OnChangeFrame and painting may destroy this button.
  const TComponentRef self(this);
  SetFrame(Value ? ckChecked : ckUnchecked);
  if (!self) return;
  FChecked = Value;
  Refresh();
  if (!self) return;
  Announce(*this, acStates);
  if (!FHintOn.empty() && !FHintOff.empty()) SetHint(Value ? FHintOn : FHintOff);
  UpdateGroup();
}

void TBtnAni::SetBtnType(TBtnAniType Value) {
  if (Value == FBtnType) return;
  FBtnType = Value;
  SetFrameCount(FFrameCount);
}

void TBtnAni::SetFrameCount(int32_t Value) {
  const int32_t minimum = LookCount(FBtnType);
  if (Value < minimum) Value = minimum;
  // The error box of a refused count runs a nested loop, and OnChangeFrame and OnResize run:
  // any of them may destroy this button.
  const TComponentRef self(this);
  TImageAni::SetFrameCount(Value);
  if (!self) return;
  // Also after a refused count: the range is narrowed again within the count that stayed.
  if (Value > minimum) {
    SetStartFrame(minimum);
    SetStopFrame(Value - 1);
  }
  // One frame for either type, whatever the check state: a resting push button, a checked box.
  static_assert(int32_t{plResting} == int32_t{ckChecked});
  SetFrame(plResting);
}

// ---- Mouse ----

bool TBtnAni::SelectedInGroup() {
  return (FDown || Checked()) && GroupPeerCount() > 0;
}

void TBtnAni::CMMouseEnter(TMessage& Message) {
  // The parent's notification and the highlight's OnChangeFrame may destroy this button.
  const TComponentRef self(this);
  TImageAni::CMMouseEnter(Message);
  if (!self || !FEnabled || FHighlighted || SelectedInGroup() || FPressed) return;
  HighlightOn();
  if (self && OnMouseEnter) OnMouseEnter(this);
}

void TBtnAni::CMMouseLeave(TMessage& Message) {
  const TComponentRef self(this);
  TImageAni::CMMouseLeave(Message);
  if (!self || !FEnabled || !FHighlighted || SelectedInGroup() || FPressed) return;
  ShowRestFrame();
  if (self && OnMouseLeave) OnMouseLeave(this);
}

void TBtnAni::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A double click is a press like any other.
  if (Button != mbLeft) return;
  const TPointer mouse{Button, Shift, X, Y};
  PressClick(&mouse);
}

void TBtnAni::PressClick(const TPointer* Mouse) {
  if (!FEnabled || (Mouse && !PointOnImage(Mouse->X, Mouse->Y)) || SelectedInGroup()) return;
  StopAnimation();
  // Every handler from here on may destroy this button.
  const TComponentRef self(this);
  if (Mouse) TImageAni::MouseDown(Mouse->Button, Mouse->Shift, Mouse->X, Mouse->Y);
  if (!self) return;
  FPressed = true;
  if (FBtnType == bbBtn) {
    SetFrame(plPressed);
    return;
  }
  // A check box changes at the press; it has no pressed look.
  if (FGroupIndex == 0)
    SetChecked(!Checked());
  else
    UpdateGroup();
  if (!self) return;
  PlaySnd(FSndOnClicking);
  Click();
}

void TBtnAni::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft) return;
  const TPointer mouse{Button, Shift, X, Y};
  ReleaseClick(&mouse);
}

void TBtnAni::ReleaseClick(const TPointer* Mouse) {
  if (!FEnabled) return;
  // Every left release ends a press, accepted or not.
  FPressed = false;
  if (SelectedInGroup()) return;
  const TComponentRef self(this);
  if (Mouse) TImageAni::MouseUp(Mouse->Button, Mouse->Shift, Mouse->X, Mouse->Y);
  if (!self || FBtnType == bbChkBox) return;
  ShowRestFrame();
  if (!self || (Mouse && !PointOnImage(Mouse->X, Mouse->Y))) return;
  UpdateGroup();
  if (!self) return;
  PlaySnd(FSndOnClicking);
  Click();
}

void TBtnAni::MouseMove(TShiftState Shift, int X, int Y) {
  if (FEnabled && PointOnImage(X, Y) && !SelectedInGroup()) TImageAni::MouseMove(Shift, X, Y);
}

void TBtnAni::Click() {
  TImageAni::Click();
}

// ---- Keyboard ----

void TBtnAni::KeyDown(uint16_t& Key, TShiftState Shift) {
  switch (Key) {
    case VK_SPACE:
      Key = 0;
      // A held key repeats; the press is its first coming down.
      if (FSpaceDown) return;
      FSpaceDown = true;
      if (FBtnType == bbBtn)
        PressClick(nullptr);
      else
        HoldCheckBox();
      return;
    case VK_RETURN: {
      Key = 0;
      KeyClick();
      return;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (TBtnAni* next = NextInGroup(Key == VK_RIGHT || Key == VK_DOWN)) {
        Key = 0;
        const TComponentRef alive(next);
        if (next == this || !next->SetFocus() || !alive) return;
        next->KeyClick();
      }
      return;
    default:
      TImageAni::KeyDown(Key, Shift);
  }
}

void TBtnAni::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key != VK_SPACE) {
    TImageAni::KeyUp(Key, Shift);
    return;
  }
  Key = 0;
  if (!FSpaceDown) return;
  FSpaceDown = false;
  if (FBtnType == bbBtn) {
    ReleaseClick(nullptr);
    return;
  }
  // A check box held down: its pressed look ends, then the mouse's press changes it.
  if (!std::exchange(FPressed, false)) return;
  const TComponentRef self(this);
  ShowRestFrame();
  if (self) KeyClick();
}

void TBtnAni::HoldCheckBox() {
  if (!FEnabled || SelectedInGroup()) return;
  StopAnimation();
  FPressed = true;
  // A check box has no pressed look of its own: the highlighted look of its state stands in.
  SetFrame(FChecked ? ckCheckedHighlighted : ckUncheckedHighlighted);
}

void TBtnAni::DoExit() {
  TImageAni::DoExit();
  if (FSpaceDown) EndPress();
}

void TBtnAni::CancelPress() {
  // A disabled button keeps a mouse press until a release reaches it enabled.
  if (FSpaceDown || (FPressed && FEnabled)) EndPress();
}

void TBtnAni::EndPress() {
  FSpaceDown = false;
  FPressed = false;
  if (FEnabled && !SelectedInGroup()) ShowRestFrame();
}

bool TBtnAni::AccessibleClick() {
  if (!FEnabled || !Reachable()) return false;
  KeyClick();
  return true;
}

void TBtnAni::DescribeAccessible(TAccessible& info) const {
  TImageAni::DescribeAccessible(info);
  // Members of a group are radio buttons, the chosen one checked: a listener hears that
  // choosing one releases the others. A lone member toggles, as a button of no group would.
  if (FGroupIndex != 0 && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (TControl* c = Parent()->Controls(i); c == this || GroupPeer(c)) info.Group.push_back(c);
  if (info.Group.size() < 2) info.Group.clear();
  const bool radio = !info.Group.empty();
  info.Role = radio ? arRadioButton : FBtnType == bbChkBox ? arCheckBox : arPushButton;
  // A button without a hint would be read as nothing at all; its component name says which.
  if (IsBlankStr(info.Name)) info.Name = Name();
  // The platform's enabled flag stays on; the button's own one counts.
  if (!FEnabled) info.States.Exclude(asEnabled);
  // A group's chosen push button is checked, as a chosen radio button is; a lone one is down.
  if (Checked() || (radio && FDown)) info.States.Include(asChecked);
  if (FDown && !radio) info.States.Include(asPressed);
  info.Clickable = true;
}

TBtnAni* TBtnAni::NextInGroup(bool Forward) {
  if (FGroupIndex == 0 || !Parent()) return nullptr;
  std::vector<TBtnAni*> members;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* control = Parent()->Controls(i);
    if (control == this)
      members.push_back(this);
    else if (TBtnAni* peer = GroupPeer(control); peer && peer->CanFocus())
      members.push_back(peer);
  }
  if (members.size() < 2) return nullptr;
  const auto n = static_cast<ptrdiff_t>(members.size());
  const ptrdiff_t at = std::find(members.begin(), members.end(), this) - members.begin();
  return members[(at + (Forward ? 1 : n - 1)) % n];
}

// ---- Groups ----

int32_t TBtnAni::GroupPeerCount() {
  if (FGroupIndex == 0) return 0;
  TWinControl* parent = Parent();
  if (!parent) return 0;
  int32_t count = 0;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (GroupPeer(parent->Controls(i))) ++count;
  return count;
}

TBtnAni* TBtnAni::GroupPeer(TControl* Control) const {
  auto* peer = dynamic_cast<TBtnAni*>(Control);
  if (!peer || peer == this || peer->FGroupIndex != FGroupIndex || peer->FBtnType != FBtnType)
    return nullptr;
  return peer;
}

void TBtnAni::UpdateGroup() {
  if (!GroupSyncEnabled || FGroupIndex == 0 || ComponentState().Contains(csLoading)) return;
  // Set back however the update ends: a peer's OnChangeFrame handler may throw.
  const TScopedValue sync(GroupSyncEnabled, false);

  int32_t peers = 0;
  // The list is read afresh at each step: handlers run in between, and may destroy peers, the
  // parent or this button.
  const TComponentRef self(this);
  for (int i = 0; self && Parent() && i < Parent()->ControlCount(); ++i) {
    TBtnAni* peer = GroupPeer(Parent()->Controls(i));
    if (!peer) continue;
    if (peer->FBtnType == bbBtn)
      peer->SetDown(false);
    else
      peer->SetChecked(false);
    ++peers;
  }
  if (!self) return;
  const bool select = peers > 0;
  if (FBtnType == bbBtn)
    SetDown(select ? true : !FDown);
  else
    SetChecked(select ? true : !Checked());
}

void TBtnAni::SetDown(bool Value) {
  if (Value == FDown || FBtnType != bbBtn || FGroupIndex == 0) return;
  FDown = Value;
  const TComponentRef self(this);
  if (Value)
    SetFrame(plPressed);
  else
    ShowRestFrame();
  if (!self) return;
  Announce(*this, acStates);
  UpdateGroup();
}

void TBtnAni::SetGroupIndex(int32_t Value) {
  if (Value == FGroupIndex) return;
  const TComponentRef self(this);
  if (FGroupIndex == 0) ShowRestFrame();
  if (!self) return;
  FGroupIndex = Value;
  // At run time a new group number selects and releases nobody.
  if (ComponentState().Contains(csDesigning)) UpdateGroup();
}

// ---- Sounds and hints ----

bool IsBlankStr(const std::string& S) {
  for (unsigned char ch : S)
    if (ch > 32) return false;
  return true;
}

void TBtnAni::CheckSndFile(std::string& Field, const std::string& Value) {
  Field = Value;
  if (IsBlankStr(Field) || !FileExists(Field) || Field.size() <= 4) {
    Field.clear();
    return;
  }
  // The dot is not looked at: "abcwav" passes.
  const std::string name = ExtractFileName(Field);
  const std::string tail = name.size() > 3 ? name.substr(name.size() - 3) : name;
  if (UpperCase(tail) != "WAV") Field.clear();
}

void TBtnAni::PlaySnd(const std::string& Name) {
  if (SoundsOn && !Name.empty()) sndPlaySound(Name, SND_ASYNC);
}

void TBtnAni::SetHintOn(const std::string& Value) {
  const bool blank = IsBlankStr(Value);
  const std::string hint = blank ? std::string() : Value;
  SetShowHint(!blank);
  SetHint(hint);
  FHintOn = hint;
}

void TBtnAni::SetHintOff(const std::string& Value) {
  FHintOff = IsBlankStr(Value) ? std::string() : Value;
}

}  // namespace bc
