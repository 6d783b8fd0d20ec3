/*
 * Builds modal message boxes from a form, a painted icon and a row of push buttons, and returns
 * the modal result that was chosen. The dialog functions create a box, centre it over the active
 * form and run it modally; mouse, keyboard and assistive clicks then meet in the button's Click,
 * which hands its result to the form. The box turns Escape, Y and N into the same clicks, and a
 * close without an answer into the cancelling result. Event handlers may destroy a control during
 * a call, so the code holds a TComponentRef and tests it before touching members again.
 */
#include <BitmapControls/Dialogs.h>

#include <memory>

#include <BitmapControls/Panel.h>

namespace bc {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// Wider boxes cut their text off rather than run off a small screen.
constexpr int kMaxClientWidth = 800;
// Buttons are created in this order, which is also their left-to-right order in the row. A member
// of the set that is not listed here gets no button.
constexpr TMsgDlgBtn kButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel};

// Kinds without a case give an empty caption.
const char* KindCaption(TMsgDlgType kind) {
  switch (kind) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    default:
      return "";
  }
}

TColor IconColor(TMsgDlgType kind) {
  switch (kind) {
    case mtError:
      return RGB(0xD0, 0x20, 0x20);
    case mtWarning:
      return RGB(0xE8, 0xB0, 0x00);
    default:
      return RGB(0x20, 0x50, 0xC0);
  }
}

// The fallback is OK here and mrOk in ModalResultOf, so an unlisted button's caption and result
// still agree.
const char* KindButtonCaption(TMsgDlgBtn kind) {
  switch (kind) {
    case mbYes:
      return "Yes";
    case mbNo:
      return "No";
    case mbCancel:
      return "Cancel";
    default:
      return "OK";
  }
}

// Three buttons take 3 * 75 + 2 * 6 = 237 pixels. The max keeps the gap count from going negative,
// so no buttons give 0.
int RowWidth(int buttons) {
  return buttons * kButtonWidth + std::max(buttons - 1, 0) * kButtonGap;
}

}  // namespace

int ModalResultOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbCancel:
      return mrCancel;
    default:
      return mrOk;
  }
}

// ---- TDialogButton ----

TDialogButton::TDialogButton(TComponent* AOwner, TMsgDlgBtn kind)
    : TWinControl(AOwner),
      FKind(kind),
      FCaption(KindButtonCaption(kind)),
      FModalResult(ModalResultOf(kind)) {
  // This replaces the whole default set from TControl, so csSetCaption and csDoubleClicks are
  // dropped here.
  SetControlStyle({csCaptureMouse, csClickEvents, csOpaque});
  SetBounds(0, 0, kButtonWidth, kButtonHeight);
}

void TDialogButton::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  Invalidate();
  Announce(*this, acName);
}

void TDialogButton::PaintWindow(TCanvas& canvas) {
  TWinControl::PaintWindow(canvas);
  // Swapping the light and dark edges makes the button look sunken while it is down.
  Frame3D(canvas, ClientRect(), FDown ? clBtnShadow : clBtnHighlight,
          FDown ? clBtnHighlight : cl3DDkShadow, 1);
  // The font is copied before its colour is set, because the assignment would overwrite the
  // colour.
  if (Parent()) canvas.Font = Parent()->FontForChildren();
  canvas.Font.Color = clWindowText;
  canvas.Brush.Style = bsClear;
  // FDown counts as 0 or 1, so the centred caption moves one pixel right and down with the press.
  canvas.TextOut((Width() - canvas.TextWidth(FCaption)) / 2 + FDown,
                 (Height() - canvas.TextHeight(FCaption)) / 2 + FDown, FCaption);
}

void TDialogButton::SetDown(bool value) {
  // MouseMove calls this for every move of a held button; without this test each one would repaint
  // and announce again.
  if (value == FDown) return;
  FDown = value;
  Invalidate();
  Announce(*this, acStates);
}

void TDialogButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TComponentRef self(this);
  TWinControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft) return;
  // FHeld lasts for the whole press, while FDown follows the pointer; that lets the button sink
  // again when the pointer comes back onto it.
  FHeld = true;
  SetDown(true);
}

void TDialogButton::MouseMove(TShiftState shift, int x, int y) {
  const TComponentRef self(this);
  TWinControl::MouseMove(shift, x, y);
  // Held, the button looks pressed only while the pointer is on it, where a release chooses it.
  if (self && FHeld) SetDown(ClientRect().Contains(TPoint{x, y}));
}

void TDialogButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TComponentRef self(this);
  TWinControl::MouseUp(button, shift, x, y);
  if (!self || button != mbLeft) return;
  FHeld = false;
  SetDown(false);
}

void TDialogButton::CancelPress() {
  FHeld = false;
  SetDown(false);
}

void TDialogButton::Click() {
  // OnClick may destroy the button or its form.
  const TComponentRef self(this);
  TWinControl::Click();
  if (!self) return;
  // A button whose result is mrNone runs its click handling but leaves the form's result alone.
  if (FModalResult == mrNone) return;
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
}

void TDialogButton::KeyDown(uint16_t& key, TShiftState shift) {
  if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return;
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      // Zero marks the key as used. It is written before Click, and nothing of the button is
      // touched afterwards, since Click may destroy it.
      key = 0;
      Click();
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      // The direction has to be read before key is cleared.
      const bool forward = key == VK_RIGHT;
      key = 0;
      if (TCustomForm* form = GetParentForm(this)) form->SelectNext(forward);
      return;
    }
    default:
      return;
  }
}

void TDialogButton::DescribeAccessible(TAccessible& info) const {
  TWinControl::DescribeAccessible(info);
  info.Role = arPushButton;
  info.Name = FCaption;
  info.Clickable = true;
  if (FDown) info.States.Include(asPressed);
}

bool TDialogButton::AccessibleClick() {
  if (!Reachable()) return false;
  Click();
  // True even if the click destroyed the button; no member is read after Click.
  return true;
}

// ---- TMessageBox ----

TMessageBox::TMessageBox(const std::string& text, const std::string& caption, TMsgDlgType kind,
                         TMsgDlgButtons buttons)
    : TCustomForm(nullptr),
      FText(text),
      FKind(kind),
      FButtons(buttons.Empty() ? TMsgDlgButtons{mbOK} : buttons) {
  SetCaption(caption);
  // Escape, Y and N answer the box wherever the focus is among its buttons.
  SetKeyPreview(true);
  int count = 0;
  for (TMsgDlgBtn b : kButtonOrder)
    if (FButtons.Contains(b)) {
      (new TDialogButton(this, b))->SetParent(this);
      ++count;
    }
  // A box is answered from the keyboard as often as with the mouse: the default button shows
  // its focus from the start.
  ShowFocusRect();
  TCanvas measure;
  // The same font is used in PaintWindow, so the measured width fits the text drawn.
  measure.Font = Font;
  const int textWidth = measure.TextWidth(FText);
  // Three margins lie left of the icon, between icon and text, and right of the text. With 100
  // pixels of text and three buttons, the text needs 36 + 32 + 100 = 168 and the row 237 + 24 =
  // 261, so the box is 261 wide.
  const int width = std::max(kMargin * 3 + kIconSize + textWidth, RowWidth(count) + 2 * kMargin);
  const int height = kMargin * 3 + kIconSize + kButtonHeight;
  SetClientSize(std::min(width, kMaxClientWidth), height);
  // Called directly so that the buttons are placed whether or not SetClientSize led to a Resize.
  PlaceButtons();
}

// Null when the box has no such button; OkButtonRect and KeyDown both rely on that.
TDialogButton* TMessageBox::Button(TMsgDlgBtn kind) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TDialogButton*>(Controls(i)); b && b->Kind() == kind) return b;
  return nullptr;
}

TRect TMessageBox::OkButtonRect() const {
  const TDialogButton* ok = Button(mbOK);
  return ok ? ok->BoundsRect() : TRect{};
}

TMsgDlgBtn TMessageBox::CancelButton() const {
  // The fallback is mbOK even when the box has no OK button, so callers must not assume that the
  // button exists.
  return FButtons.Contains(mbCancel) ? mbCancel : FButtons.Contains(mbNo) ? mbNo : mbOK;
}

void TMessageBox::PlaceButtons() {
  int count = 0;
  for (int i = 0; i < ControlCount(); ++i)
    count += dynamic_cast<TDialogButton*>(Controls(i)) != nullptr;
  // In a client area of 261 by 91 with three buttons, x starts at (261 - 237) / 2 = 12 and goes on
  // to 93 and 174, and y is 91 - 12 - 23 = 56.
  int x = (ClientWidth() - RowWidth(count)) / 2;
  const int y = ClientHeight() - kMargin - kButtonHeight;
  // The buttons' OnResize may destroy any of them, or the box.
  const TComponentRef self(this);
  for (int i = 0; self && i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TDialogButton*>(Controls(i))) {
      b->SetBounds(x, y, kButtonWidth, kButtonHeight);
      x += kButtonWidth + kButtonGap;
    }
}

void TMessageBox::Resize() {
  const TComponentRef self(this);
  PlaceButtons();
  if (self) TCustomForm::Resize();
}

void TMessageBox::PaintWindow(TCanvas& canvas) {
  TCustomForm::PaintWindow(canvas);
  // The icon: a disc of the kind's colour with a white mark.
  const int cx = kMargin + kIconSize / 2, cy = kMargin + kIconSize / 2, r = kIconSize / 2;
  // With r = 16 the strict comparison leaves out points exactly 16 away, so the disc reaches 15
  // pixels to each side of its centre.
  for (int y = -r; y < r; ++y)
    for (int x = -r; x < r; ++x)
      if (x * x + y * y < r * r) canvas.SetPixel(cx + x, cy + y, IconColor(FKind));
  canvas.Pen.Color = clWhite;
  for (int d = -7; d <= 7; ++d) {
    canvas.Line(cx + d, cy + d - 1, cx + d + 1, cy + d - 1);
    canvas.Line(cx + d, cy - d, cx + d + 1, cy - d);
  }
  canvas.Font = Font;
  canvas.Font.Color = clWindowText;
  canvas.Brush.Style = bsClear;
  // Centres the text on the icon's height: text 12 pixels high starts at 12 + (32 - 12) / 2 = 22.
  const int textTop = kMargin + (kIconSize - canvas.TextHeight(FText)) / 2;
  canvas.TextOut(kMargin * 2 + kIconSize, textTop, FText);
}

void TMessageBox::KeyDown(uint16_t& key, TShiftState shift) {
  // OnKeyDown may use the key or destroy the box.
  const TComponentRef self(this);
  TCustomForm::KeyDown(key, shift);
  if (!self || shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return;
  TMsgDlgBtn chosen;
  if (key == VK_ESCAPE)
    chosen = CancelButton();
  else if (key == 'Y' && FButtons.Contains(mbYes))
    chosen = mbYes;
  else if (key == 'N' && FButtons.Contains(mbNo))
    chosen = mbNo;
  else
    return;
  key = 0;
  // Going through the button runs its OnClick as a mouse click would. Escape in a box with only
  // Yes picks mbOK, finds no button and sets mrOk directly.
  if (TDialogButton* b = Button(chosen))
    b->Click();
  else
    SetModalResult(ModalResultOf(chosen));
}

bool TMessageBox::CloseQuery() {
  const TComponentRef self(this);
  // The inherited query runs first and can refuse the close; self is tested after it because the
  // query may destroy the box.
  if (!TCustomForm::CloseQuery() || !self) return false;
  // An answer already given is kept. Only an unanswered box gets the cancelling result, which is
  // mrOk when OK is its sole button.
  if (ModalResult() == mrNone) SetModalResult(ModalResultOf(CancelButton()));
  return true;
}

void TMessageBox::DescribeAccessible(TAccessible& info) const {
  TCustomForm::DescribeAccessible(info);
  // The caption names the box; what it asks is read as its description.
  info.Description = FText;
}

// A form at left 100 and 500 wide puts a dialog 300 wide at 100 + (500 - 300) / 2 = 200. With no
// active visible form the dialog stays where it is; if several match, the last one in the list
// decides.
void PlaceOverActiveForm(TCustomForm& dialog) {
  for (const TCustomForm* f : TCustomForm::AllForms())
    if (f != &dialog && f->Active() && f->Visible())
      dialog.SetBounds(f->Left() + (f->Width() - dialog.Width()) / 2,
                       f->Top() + (f->Height() - dialog.Height()) / 2, dialog.Width(),
                       dialog.Height());
}

namespace {
// Owns the box for the whole modal run and destroys it once the result has been taken.
int ShowBox(std::unique_ptr<TMessageBox> box) {
  PlaceOverActiveForm(*box);
  return box->ShowModal();
}
}  // namespace

int ShowMessageBox(const std::string& msg, const std::string& caption, TMsgDlgType kind) {
  return ShowBox(std::make_unique<TMessageBox>(msg, caption, kind));
}

int MessageDlg(const std::string& msg, TMsgDlgType kind, TMsgDlgButtons buttons) {
  return ShowBox(std::make_unique<TMessageBox>(msg, KindCaption(kind), kind, buttons));
}

}  // namespace bc
