/*
 * Shows a modal message with an icon, a text and an OK button that is painted and hit-tested here
 * instead of being a control of its own. The constructor sizes the form from the measured text,
 * ShowMessageBox centres it over the active form, and ShowModal then runs until a click or a key
 * sets the modal result. FOkDown carries the pressed state from the mouse handlers to PaintWindow.
 */
#include <BitmapControls/Dialogs.h>

#include <memory>

namespace bc {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

const char* CaptionOf(TMsgDlgType kind) {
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

void Draw3DFrame(TCanvas& c, const TRect& r, bool sunken) {
  // Light falls from the top left: a raised frame has its light edges left and top, a sunken one
  // right and bottom.
  c.Pen.Color = sunken ? clBtnShadow : clBtnHighlight;
  c.Line(r.Left, r.Bottom - 1, r.Left, r.Top);
  c.Line(r.Left, r.Top, r.Right - 1, r.Top);
  c.Pen.Color = sunken ? clBtnHighlight : cl3DDkShadow;
  c.Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
  c.Line(r.Right - 1, r.Bottom - 1, r.Left - 1, r.Bottom - 1);
}

}  // namespace

TMessageBox::TMessageBox(const std::string& text, const std::string& caption, TMsgDlgType kind)
    : TCustomForm(nullptr), FText(text), FKind(kind) {
  SetCaption(caption);
  TCanvas measure;
  measure.Font = Font;
  const int textWidth = measure.TextWidth(FText);
  // A text 200 pixels wide gives 36 + 32 + 200 = 268; a very short one falls back to 75 + 24 = 99,
  // so the button keeps its margins.
  const int width = std::max(kMargin * 3 + kIconSize + textWidth, kButtonWidth + 2 * kMargin);
  const int height = kMargin * 3 + kIconSize + kButtonHeight;
  SetClientSize(std::min(width, 800), height);
}

TRect TMessageBox::OkButtonRect() const {
  return Bounds((ClientWidth() - kButtonWidth) / 2, ClientHeight() - kMargin - kButtonHeight,
                kButtonWidth, kButtonHeight);
}

void TMessageBox::PaintWindow(TCanvas& canvas) {
  TCustomForm::PaintWindow(canvas);
  // The icon: a disc of the kind's colour with a white mark.
  const int cx = kMargin + kIconSize / 2, cy = kMargin + kIconSize / 2, r = kIconSize / 2;
  for (int y = -r; y < r; ++y)
    for (int x = -r; x < r; ++x)
      if (x * x + y * y < r * r) canvas.SetPixel(cx + x, cy + y, IconColor(FKind));
  canvas.Pen.Color = clWhite;
  // One falling and one rising diagonal, drawn in steps of one column, make a cross.
  for (int d = -7; d <= 7; ++d) {
    canvas.Line(cx + d, cy + d - 1, cx + d + 1, cy + d - 1);
    canvas.Line(cx + d, cy - d, cx + d + 1, cy - d);
  }
  canvas.Font = Font;
  canvas.Font.Color = clWindowText;
  canvas.Brush.Style = bsClear;
  const int textTop = kMargin + (kIconSize - canvas.TextHeight(FText)) / 2;
  canvas.TextOut(kMargin * 2 + kIconSize, textTop, FText);

  const TRect b = OkButtonRect();
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(b);
  Draw3DFrame(canvas, b, FOkDown);
  canvas.Brush.Style = bsClear;
  const std::string ok = "OK";
  // FOkDown counts as 0 or 1 here, so the caption moves one pixel right and down while the button
  // is pressed.
  canvas.TextOut(b.Left + (b.Width() - canvas.TextWidth(ok)) / 2 + FOkDown,
                 b.Top + (b.Height() - canvas.TextHeight(ok)) / 2 + FOkDown, ok);
}

void TMessageBox::MouseDown(TMouseButton button, TShiftState, int x, int y) {
  if (button != mbLeft || !OkButtonRect().Contains(TPoint{x, y})) return;
  FOkDown = true;
  InvalidateRect(OkButtonRect());
}

void TMessageBox::MouseUp(TMouseButton button, TShiftState, int x, int y) {
  // A release counts only after a press that began on the button; outside it the button springs
  // back and the box stays open.
  if (button != mbLeft || !FOkDown) return;
  FOkDown = false;
  InvalidateRect(OkButtonRect());
  if (OkButtonRect().Contains(TPoint{x, y})) SetModalResult(mrOk);
}

void TMessageBox::KeyDown(uint16_t& key, TShiftState) {
  // Escape answers mrOk as well; closing the window is what yields mrCancel.
  if (key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE) SetModalResult(mrOk);
}

int ShowMessageBox(const std::string& msg, const std::string& caption, TMsgDlgType kind) {
  // The box stays hidden until ShowModal, so the loop cannot pick the box itself. Over a form at
  // Left 100 and 600 wide, a box 276 wide lands at 262.
  auto box = std::make_unique<TMessageBox>(msg, caption, kind);
  // Over the form the user is working with.
  for (const TCustomForm* f : TCustomForm::AllForms())
    if (f->Active() && f->Visible())
      box->SetBounds(f->Left() + (f->Width() - box->Width()) / 2,
                     f->Top() + (f->Height() - box->Height()) / 2, box->Width(), box->Height());
  return box->ShowModal();
}

int MessageDlg(const std::string& msg, TMsgDlgType kind, TMsgDlgButtons) {
  return ShowMessageBox(msg, CaptionOf(kind), kind);
}

}  // namespace bc
