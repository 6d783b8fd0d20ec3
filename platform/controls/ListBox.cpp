#include <BitmapControls/ListBox.h>

#include <algorithm>
#include <cctype>

#include <BitmapControls/Forms.h>
#include <BitmapControls/Panel.h>

namespace bc {

TCustomListControl::TCustomListControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks});
  SetColor(clWindow);
}

void TCustomListControl::DescribeAccessible(TAccessible& info) const {
  TWinControl::DescribeAccessible(info);
  info.Name = Text();
}

void TCustomListControl::SetItems(std::vector<std::string> value) {
  if (value == FItems) return;
  FItems = std::move(value);
  if (!ComponentState().Contains(csLoading) && FItemIndex >= static_cast<int>(FItems.size()))
    FItemIndex = -1;
  ContentChanged();
  Announce(*this, acName);
}

std::string TCustomListControl::ItemsText() const {
  std::string text;
  for (size_t i = 0; i < FItems.size(); ++i)
    text += (i ? "\r\n" : "") + FItems[i];
  return text;
}

void TCustomListControl::SetItemsText(const std::string& value) {
  std::vector<std::string> items;
  if (!value.empty()) items.emplace_back();
  for (size_t i = 0; i < value.size(); ++i) {
    const char ch = value[i];
    if (ch != '\r' && ch != '\n') {
      items.back() += ch;
      continue;
    }
    if (ch == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    items.emplace_back();
  }
  SetItems(std::move(items));
}

void TCustomListControl::SetItemIndex(int32_t value) {
  // The items may come later in the description.
  if (ComponentState().Contains(csLoading)) {
    FItemIndex = value;
    return;
  }
  if (value < 0 || value >= static_cast<int>(FItems.size())) value = -1;
  if (value == FItemIndex) return;
  const int old = FItemIndex;
  FItemIndex = value;
  SelectionChanged(old);
  Announce(*this, acName);
}

std::string TCustomListControl::Text() const {
  return FItemIndex >= 0 && FItemIndex < static_cast<int>(FItems.size()) ? FItems[FItemIndex]
                                                                         : std::string();
}

void TCustomListControl::Loaded() {
  TWinControl::Loaded();
  const int index = FItemIndex;
  FItemIndex = -1;
  SetItemIndex(index);
}

const TFont& TCustomListControl::Font() const {
  return FFont.Shown(*this);
}

TFont& TCustomListControl::OwnFont() {
  return FFont.Own(*this);
}

void TCustomListControl::SetFont(const TFont& value) {
  FFont.Set(value);
  ContentChanged();
}

void TCustomListControl::SetParentFont(bool value) {
  if (!FFont.SetParent(*this, value)) return;
  ContentChanged();
}

int TCustomListControl::ItemHeight() const {
  TCanvas measure;
  measure.Font = Font();
  return std::max(measure.TextHeight("Wg"), 1);
}

void TCustomListControl::SelectByUser(int index) {
  if (index == FItemIndex) return;
  SetItemIndex(index);
  const TComponentRef self(this);
  if (OnClick) OnClick(this);
  if (self && OnChange) OnChange(this);
}

void TCustomListControl::KeyDown(uint16_t& key, TShiftState) {
  const int last = static_cast<int>(FItems.size()) - 1;
  int to = FItemIndex;
  switch (key) {
    case VK_UP:
      to -= 1;
      break;
    case VK_DOWN:
      to += 1;
      break;
    case VK_PRIOR:
      to -= PageRows();
      break;
    case VK_NEXT:
      to += PageRows();
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = last;
      break;
    default:
      return;
  }
  key = 0;
  if (last >= 0) SelectByUser(std::clamp(to, 0, last));
}

void TCustomListControl::KeyPress(char& key) {
  const auto lower = [](char ch) { return std::tolower(static_cast<unsigned char>(ch)); };
  if (!std::isalnum(static_cast<unsigned char>(key))) return;
  const int n = static_cast<int>(FItems.size());
  for (int step = 1; step <= n; ++step) {
    const int i = (FItemIndex + step) % n;
    if (!FItems[i].empty() && lower(FItems[i][0]) == lower(key)) {
      key = 0;
      SelectByUser(i);
      return;
    }
  }
}

TRect SunkenFrame(TCanvas& canvas, const TRect& rect) {
  canvas.Pen = TPen{};
  return Frame3D(canvas, Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1), cl3DDkShadow,
                 cl3DLight, 1);
}

TListBox::TListBox(TComponent* AOwner) : TCustomListControl(AOwner) {
  SetBounds(Left(), Top(), 121, 97);
}

void TListBox::DescribeAccessible(TAccessible& info) const {
  TCustomListControl::DescribeAccessible(info);
  info.Role = arList;
}

TRect TListBox::Inner() const {
  const int w = std::min(FrameWidth, Width() / 2), h = std::min(FrameWidth, Height() / 2);
  return Rect(w, h, Width() - w, Height() - h);
}

int TListBox::VisibleRows() const {
  return std::max(Inner().Height() / ItemHeight(), 1);
}

TRect TListBox::ItemRect(int index) const {
  const TRect inner = Inner();
  const int h = ItemHeight(), top = inner.Top + (index - FTopIndex) * h;
  return Rect(inner.Left, top, inner.Right, top + h);
}

int TListBox::ItemAtPos(TPoint p) const {
  const TRect inner = Inner();
  if (!inner.Contains(p)) return -1;
  const int index = FTopIndex + (p.Y - inner.Top) / ItemHeight();
  return index < static_cast<int>(Items().size()) ? index : -1;
}

void TListBox::SetTopIndex(int32_t value) {
  value = std::clamp(value, 0, std::max(static_cast<int>(Items().size()) - VisibleRows(), 0));
  if (value == FTopIndex) return;
  FTopIndex = value;
  Invalidate();
}

void TListBox::MakeVisible(int index) {
  if (index < 0) return;
  if (index < FTopIndex)
    SetTopIndex(index);
  else if (index >= FTopIndex + VisibleRows())
    SetTopIndex(index - VisibleRows() + 1);
}

void TListBox::InvalidateItem(int index) {
  TCustomForm* form = GetParentForm(this);
  if (index < 0 || !form) return;
  const TPoint o = FormOrigin();
  form->InvalidateRect(ItemRect(index).Intersection(Inner()).Offset(o.X, o.Y));
}

void TListBox::SelectionChanged(int old) {
  // Only the two lines change, unless the list scrolls.
  InvalidateItem(old);
  InvalidateItem(ItemIndex());
  MakeVisible(ItemIndex());
}

void TListBox::ContentChanged() {
  Invalidate();
  SetTopIndex(FTopIndex);
  MakeVisible(ItemIndex());
}

void TListBox::Resize() {
  const TComponentRef self(this);
  TCustomListControl::Resize();
  if (!self) return;
  SetTopIndex(FTopIndex);
  MakeVisible(ItemIndex());
}

void TListBox::PaintWindow(TCanvas& canvas) {
  const TRect inner = SunkenFrame(canvas, Rect(0, 0, Width(), Height()));
  canvas.Brush.Color = Color();
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(inner);
  const TRect clip = canvas.ClipRect().Intersection(inner);
  if (clip.IsEmpty()) return;
  // Text stays inside the frame.
  TCanvas text;
  const TPoint o = canvas.Origin();
  text.Bind(canvas.Surface(), o, clip.Offset(o.X, o.Y));
  text.Font = Font();
  const int last = std::min(static_cast<int>(Items().size()), FTopIndex + VisibleRows() + 1);
  for (int i = FTopIndex; i < last; ++i) {
    const TRect line = ItemRect(i);
    if (!line.Intersects(clip)) continue;
    const bool selected = i == ItemIndex();
    if (selected) {
      text.Brush.Color = clHighlight;
      text.Brush.Style = bsSolid;
      text.FillRect(line);
    }
    text.Font.Color = !Enabled() ? clGrayText : selected ? clHighlightText : Font().Color;
    text.Brush.Style = bsClear;
    text.TextOut(line.Left + 2, line.Top, Items()[i]);
  }
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TComponentRef self(this);
  if (button == mbLeft)
    if (const int index = ItemAtPos({x, y}); index >= 0) SelectByUser(index);
  if (self) TCustomListControl::MouseDown(button, shift, x, y);
}

void TListBox::MouseMove(TShiftState shift, int x, int y) {
  const TComponentRef self(this);
  if (shift.Contains(ssLeft) && !Items().empty()) {
    const TRect inner = Inner();
    const int row = y < inner.Top ? -1 : (y - inner.Top) / ItemHeight();
    const int last = static_cast<int>(Items().size()) - 1;
    SelectByUser(std::clamp(FTopIndex + std::min(row, VisibleRows()), 0, last));
  }
  if (self) TCustomListControl::MouseMove(shift, x, y);
}

const TPropList& TCustomListControl::ClassProperties() {
  using C = TCustomListControl;
  static const TPropList props = [] {
    TPropInfo items;
    items.Name = "Items";
    items.Kind = TPropKind::String;
    items.Get = [](TComponent& c) -> TPropValue { return static_cast<C&>(c).ItemsText(); };
    items.Set = [](TComponent& c, const TPropValue& v) {
      static_cast<C&>(c).SetItemsText(std::get<std::string>(v));
    };
    return TPropList(
        TControl::ClassProperties(),
        {
            ControlProps::Align(),
            Prop::Ordinal<TWinControl>("Color", TPropKind::Color, &TWinControl::Color,
                                       &TWinControl::SetColor, clWindow, &ColorIdents()),
            ControlProps::DragCursor(),
            ControlProps::DragMode(),
            ControlProps::Enabled(),
            ControlProps::OwnFont(&C::OwnFont, &C::OwnFontChanged),
            items,
            Prop::Integer<C>("ItemIndex", &C::ItemIndex, &C::SetItemIndex, -1),
            Prop::Boolean<C>("ParentFont", &C::ParentFont, &C::SetParentFont, true),
            ControlProps::ParentShowHint(),
            ControlProps::ShowHint(),
            Prop::Integer<TWinControl>("TabOrder", &TWinControl::TabOrder,
                                       &TWinControl::SetTabOrder, -1),
            ControlProps::Visible(),
            Prop::Event("OnChange", &C::OnChange),
            ControlProps::MouseEvents({Prop::Event("OnEnter", &TWinControl::OnEnter),
                                       Prop::Event("OnExit", &TWinControl::OnExit)}),
        });
  }();
  return props;
}

}  // namespace bc
