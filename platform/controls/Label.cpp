#include <BitmapControls/Label.h>

namespace bc {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  style.Include(csReplicatable);
  SetControlStyle(style);
  SetBounds(Left(), Top(), 65, 17);
}

void TLabel::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  // OnResize may destroy the label.
  const TComponentRef self(this);
  AdjustBounds();
  if (!self) return;
  Invalidate();
  Announce(*this, acName);
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  // Must stay the last step: the resize may destroy the label.
  AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  SetOpaque(!value);
  Invalidate();
}

TColor TLabel::Color() const {
  // Without a parent the own colour serves even while FParentColor is set.
  return FParentColor && Parent() ? Parent()->Color() : FColor;
}

void TLabel::SetColor(TColor value) {
  // An equal value still matters while the parent's colour is followed, because writing it ends
  // that.
  if (value == FColor && !FParentColor) return;
  FColor = value;
  FParentColor = false;
  Invalidate();
}

void TLabel::SetParentColor(bool value) {
  if (value == FParentColor) return;
  // Color() has to be read before the flag is cleared; afterwards it would return the old FColor
  // and the label would change its look.
  if (!value) FColor = Color();
  FParentColor = value;
  Invalidate();
}

const TFont& TLabel::Font() const {
  return FFont.Shown(*this);
}

TFont& TLabel::OwnFont() {
  return FFont.Own(*this);
}

void TLabel::SetFont(const TFont& value) {
  FFont.Set(value);
  // OnResize may destroy the label.
  const TComponentRef self(this);
  AdjustBounds();
  if (self) Invalidate();
}

void TLabel::SetParentFont(bool value) {
  if (!FFont.SetParent(*this, value)) return;
  // OnResize may destroy the label.
  const TComponentRef self(this);
  AdjustBounds();
  if (self) Invalidate();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // Comes after the base call because AdjustBounds does nothing while csLoading is set.
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  TCanvas measure;
  measure.Font = Font();
  // An empty caption keeps the height of a line.
  const std::string text = FCaption.empty() ? " " : FCaption;
  const int w = measure.TextWidth(text), h = measure.TextHeight(text);
  // Right-justified text keeps its right edge: a label at 10, 65 wide, whose text needs 40 moves
  // to 10 + 65 - 40 = 35 and still ends at 75. Other alignments keep the left edge.
  const int left = FAlignment == taRightJustify ? Left() + Width() - w : Left();
  SetBounds(left, Top(), w, h);
}

void TLabel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r = ClientRect();
  if (!FTransparent) {
    canvas->Brush.Color = Color();
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(r);
  }
  if (FCaption.empty()) return;
  canvas->Brush.Style = bsClear;
  canvas->Font = Font();
  const int w = canvas->TextWidth(FCaption);
  int x = r.Left;
  // With AutoSize off the text may be wider than the label; centred, it then overhangs both sides
  // alike: 85 in 65 starts at -10.
  if (FAlignment == taCenter) x = r.Left + (r.Width() - w) / 2;
  if (FAlignment == taRightJustify) x = r.Right - w;
  canvas->TextOut(x, r.Top, FCaption);
}

const TPropList& TLabel::ClassProperties() {
  using C = TLabel;
  static const TPropList props = [] {
    auto color = Prop::Ordinal<C>("Color", TPropKind::Color, &C::Color, &C::SetColor, clBtnFace,
                                  &ColorIdents());
    // A colour taken from the parent is not stored: reading it back through SetColor would end the
    // link to the parent.
    color.Stored = [](TComponent& c) { return !static_cast<C&>(c).ParentColor(); };
    return TPropList(
        TGraphicControl::ClassProperties(),
        {
            ControlProps::Align(),
            Prop::Ordinal<C>("Alignment", TPropKind::Enumeration, &C::Alignment, &C::SetAlignment,
                             taLeftJustify, &AlignmentIdents()),
            Prop::Boolean<C>("AutoSize", &C::AutoSize, &C::SetAutoSize, true),
            Prop::String<C>("Caption", &C::Caption, &C::SetCaption),
            color,
            ControlProps::DragCursor(),
            ControlProps::DragMode(),
            ControlProps::Enabled(),
            ControlProps::OwnFont(&C::OwnFont, &C::OwnFontChanged),
            Prop::Boolean<C>("ParentColor", &C::ParentColor, &C::SetParentColor, true),
            Prop::Boolean<C>("ParentFont", &C::ParentFont, &C::SetParentFont, true),
            ControlProps::ParentShowHint(),
            ControlProps::PopupMenu(),
            ControlProps::ShowHint(),
            Prop::Boolean<C>("Transparent", &C::Transparent, &C::SetTransparent, false),
            ControlProps::Visible(),
            ControlProps::MouseEvents(),
        });
  }();
  return props;
}

}  // namespace bc
