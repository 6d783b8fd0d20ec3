#include <BitmapControls/ComboBox.h>

#include <algorithm>

#include <BitmapControls/Forms.h>
#include <BitmapControls/Panel.h>

namespace bc {

// The open list: the focus stays with the combo box, the selection follows the pointer, and a
// click picks.
class TComboList : public TListBox {
 public:
  explicit TComboList(TComboBox* combo) : TListBox(combo), FCombo(combo) {}
  const char* ClassName() const override { return "TComboList"; }
  bool WantsFocus() const override { return false; }
  void MouseMove(TShiftState shift, int x, int y) override {
    if (shift.Contains(ssLeft)) return TListBox::MouseMove(shift, x, y);
    if (const int index = ItemAtPos({x, y}); index >= 0) SetItemIndex(index);
  }
  void MouseUp(TMouseButton button, TShiftState, int x, int y) override {
    if (const int index = ItemAtPos({x, y}); button == mbLeft && index >= 0) FCombo->Pick(index);
  }

 private:
  TComboBox* FCombo;
};

// Lies over the whole form while the list is open, holding it, so that a press beside the list
// closes it; it shows nothing of its own.
class TComboDropDown : public TWinControl {
 public:
  explicit TComboDropDown(TComboBox* combo) : TWinControl(combo), FCombo(combo) {}
  const char* ClassName() const override { return "TComboDropDown"; }
  void PaintWindow(TCanvas&) override {}
  // Only the list shows, so only it needs painting when this comes or goes.
  void Invalidate() override {
    for (int i = 0; i < ControlCount(); ++i)
      Controls(i)->Invalidate();
  }
  void MouseDown(TMouseButton, TShiftState, int, int) override { FCombo->SetDroppedDown(false); }

 private:
  TComboBox* FCombo;
};

namespace {
// The arrow's button at the right end of the field, as wide as a scroll bar.
constexpr int kArrowWidth = 16;
}  // namespace

TComboBox::TComboBox(TComponent* AOwner)
    : TCustomListControl(AOwner), FDropDown(new TComboDropDown(this)), FList(new TComboList(this)) {
  FList->SetParent(FDropDown);
  SetBounds(Left(), Top(), 145, 21);
}

void TComboBox::DescribeAccessible(TAccessible& info) const {
  TCustomListControl::DescribeAccessible(info);
  info.Role = arComboBox;
}

bool TComboBox::DroppedDown() const {
  return FDropDown->Parent() != nullptr;
}

TListBox* TComboBox::DropDownList() const {
  return DroppedDown() ? FList : nullptr;
}

void TComboBox::SetDroppedDown(bool value) {
  if (value == DroppedDown()) return;
  if (!value) {
    FDropDown->SetParent(nullptr);
    FList->SetItemIndex(ItemIndex());
    return;
  }
  TCustomForm* form = GetParentForm(this);
  if (!form || !Reachable()) return;
  const TRect client = form->ClientRect();
  const TPoint o = FormOrigin();
  const int rows = std::clamp(static_cast<int>(Items().size()), 1, DropDownCount);
  const int height = rows * ItemHeight() + 2 * TListBox::FrameWidth;
  int top = o.Y + Height();
  if (top + height > client.Bottom && o.Y - client.Top > client.Bottom - top) top = o.Y - height;
  FDropDown->SetBounds(0, 0, client.Width(), client.Height());
  FList->SetFont(Font());
  FList->SetBounds(o.X, top, Width(), height);
  FList->SetItemIndex(ItemIndex());
  FDropDown->SetParent(form);
}

void TComboBox::Pick(int index) {
  SetDroppedDown(false);
  SelectByUser(index);
}

void TComboBox::SelectionChanged(int) {
  Invalidate();
  if (!DroppedDown()) FList->SetItemIndex(ItemIndex());
}

void TComboBox::ContentChanged() {
  FList->SetItems(Items());
  Invalidate();
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) SetDroppedDown(true);
  TCustomListControl::MouseDown(button, shift, x, y);
}

int TComboBox::ListItemAt(int x, int y) const {
  const TPoint o = FormOrigin();
  return DroppedDown() ? FList->ItemAtPos({x + o.X - FList->Left(), y + o.Y - FList->Top()}) : -1;
}

void TComboBox::MouseMove(TShiftState shift, int x, int y) {
  if (const int index = ListItemAt(x, y); index >= 0 && shift.Contains(ssLeft))
    FList->SetItemIndex(index);
  TCustomListControl::MouseMove(shift, x, y);
}

void TComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TComponentRef self(this);
  if (const int index = ListItemAt(x, y); button == mbLeft && index >= 0) Pick(index);
  if (self) TCustomListControl::MouseUp(button, shift, x, y);
}

void TComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  const bool alt = shift.Contains(ssAlt);
  const bool toggle = (key == VK_F4 && !alt) || (alt && (key == VK_DOWN || key == VK_UP));
  if (!DroppedDown()) {
    if (!toggle) return TCustomListControl::KeyDown(key, shift);
    key = 0;
    SetDroppedDown(true);
    return;
  }
  if (toggle || key == VK_RETURN) {
    key = 0;
    Pick(FList->ItemIndex());
  } else if (key == VK_ESCAPE) {
    key = 0;
    SetDroppedDown(false);
  } else {
    FList->KeyDown(key, shift);
  }
}

void TComboBox::KeyPress(char& key) {
  if (DroppedDown())
    FList->KeyPress(key);
  else
    TCustomListControl::KeyPress(key);
}

void TComboBox::DoExit() {
  SetDroppedDown(false);
  TCustomListControl::DoExit();
}

void TComboBox::PaintWindow(TCanvas& canvas) {
  const TRect inner = SunkenFrame(canvas, Rect(0, 0, Width(), Height()));
  canvas.Brush.Color = Color();
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(inner);
  const TRect button = Rect(inner.Right - std::min(kArrowWidth, inner.Width()), inner.Top,
                            inner.Right, inner.Bottom);
  const TRect face = Frame3D(canvas, Frame3D(canvas, button, cl3DLight, cl3DDkShadow, 1),
                             clBtnHighlight, clBtnShadow, 1);
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(face);
  canvas.Pen.Color = Enabled() ? clBtnText : clGrayText;
  const int cx = (face.Left + face.Right) / 2, cy = (face.Top + face.Bottom) / 2 - 1;
  for (int i = 0; i < 4; ++i)
    canvas.Line(cx - 3 + i, cy + i, cx + 4 - i, cy + i);

  // The text stays left of the button.
  const TRect field = Rect(inner.Left, inner.Top, button.Left, inner.Bottom);
  const TRect clip = canvas.ClipRect().Intersection(field);
  if (clip.IsEmpty() || Text().empty()) return;
  TCanvas text;
  const TPoint o = canvas.Origin();
  text.Bind(canvas.Surface(), o, clip.Offset(o.X, o.Y));
  text.Font = Font();
  if (!Enabled()) text.Font.Color = clGrayText;
  text.Brush.Style = bsClear;
  text.TextOut(field.Left + 2, (field.Top + field.Bottom - ItemHeight()) / 2, Text());
}

}  // namespace bc
