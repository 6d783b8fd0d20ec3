/*
 * Stores a panel's look and draws it from the outside in. ClientRect takes off the window frame
 * and AdjustClientRect the bevels and border; PaintWindow goes through the same widths with
 * Frame3D, so a change to one must be made in the other, or aligned children no longer meet the
 * inner edge. The bevel and border setters return early on an equal value and otherwise go through
 * FrameChanged, which realigns before it repaints. Alignment, caption and font leave the layout
 * alone and only repaint.
 */
#include <BitmapControls/Panel.h>

#include <algorithm>

namespace bc {

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                   csDoubleClicks, csReplicatable});
  SetBounds(Left(), Top(), 185, 41);
}

void TCustomPanel::FrameChanged() {
  // The children's OnResize may destroy the panel.
  const TComponentRef self(this);
  Realign();
  if (self) Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  FrameChanged();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(int32_t value) {
  // Clamped before the comparison, so writing 0 to a width of 1 counts as no change.
  value = std::max(value, 1);
  if (value == FBevelWidth) return;
  FBevelWidth = value;
  FrameChanged();
}

void TCustomPanel::SetBorderWidth(int32_t value) {
  value = std::max(value, 0);
  if (value == FBorderWidth) return;
  FBorderWidth = value;
  FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  FrameChanged();
}

void TCustomPanel::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  Invalidate();
  Announce(*this, acName);
}

const TFont& TCustomPanel::Font() const {
  return FFont.Shown(*this);
}

TFont& TCustomPanel::OwnFont() {
  return FFont.Own(*this);
}

void TCustomPanel::SetFont(const TFont& value) {
  FFont.Set(value);
  Invalidate();
}

void TCustomPanel::SetParentFont(bool value) {
  if (!FFont.SetParent(*this, value)) return;
  Invalidate();
}

namespace {

// Shrinks r by d on every side, down to nothing.
TRect Inset(const TRect& r, int d) {
  // A side gives up at most half the extent, so opposite edges never cross: 5 by 40 with d = 4
  // loses 2 left and right but 4 above and below, leaving 1 by 32.
  const int dx = std::min(d, r.Width() / 2), dy = std::min(d, r.Height() / 2);
  return {r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy};
}

// Anything but bvLowered gets the raised colours, so callers rule out bvNone first.
TColor BevelTop(TPanelBevel bevel) {
  return bevel == bvLowered ? clBtnShadow : clBtnHighlight;
}
TColor BevelBottom(TPanelBevel bevel) {
  return bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

}  // namespace

TRect TCustomPanel::ClientRect() const {
  const TRect all = Rect(0, 0, Width(), Height());
  return FBorderStyle == bsSingle ? Inset(all, FrameWidth) : all;
}

void TCustomPanel::AdjustClientRect(TRect& rect) const {
  // With a border of 3, a bevel width of 2 and both bevels present, the inset is 3 + 2 + 2 = 7.
  int inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  rect = Inset(rect, inset);
}

TRect Frame3D(TCanvas& canvas, TRect rect, TColor topColor, TColor bottomColor, int width) {
  for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
    const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
    canvas.Pen.Color = topColor;
    canvas.Line(l, t, r, t);
    canvas.Line(l, t, l, b);
    canvas.Pen.Color = bottomColor;
    canvas.Line(r, t, r, b + 1);
    canvas.Line(l, b, r + 1, b);
    rect = Inset(rect, 1);
  }
  return rect;
}

void TCustomPanel::PaintWindow(TCanvas& canvas) {
  // Frame3D sets only the pen's colour; whatever else earlier drawing left in the pen would show
  // in the bevels.
  canvas.Pen = TPen{};
  TRect r = ClientRect();
  if (FBorderStyle == bsSingle) {
    const TRect all = Rect(0, 0, Width(), Height());
    // The inner call draws the outermost ring and returns the rectangle for the second; together
    // they fill FrameWidth. The result is dropped because r already starts inside.
    Frame3D(canvas, Frame3D(canvas, all, clBtnShadow, clBtnHighlight, 1), cl3DDkShadow, cl3DLight,
            1);
  }
  if (FBevelOuter != bvNone)
    r = Frame3D(canvas, r, BevelTop(FBevelOuter), BevelBottom(FBevelOuter), FBevelWidth);
  r = Frame3D(canvas, r, Color(), Color(), FBorderWidth);
  if (FBevelInner != bvNone)
    r = Frame3D(canvas, r, BevelTop(FBevelInner), BevelBottom(FBevelInner), FBevelWidth);
  canvas.Brush.Color = Color();
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(r);
  if (FCaption.empty() || r.IsEmpty()) return;

  // The caption stays inside the bevels.
  TCanvas text;
  const TPoint o = canvas.Origin();
  // The clip is narrowed to r in panel coordinates, then shifted by the origin into the surface's.
  // A second canvas leaves the caller's clip and font as they were.
  text.Bind(canvas.Surface(), o, canvas.ClipRect().Intersection(r).Offset(o.X, o.Y));
  text.Font = Font();
  text.Brush.Style = bsClear;
  const int w = text.TextWidth(FCaption), h = text.TextHeight("W");
  int x = r.Left + (r.Width() - w) / 2;
  if (FAlignment == taLeftJustify) x = r.Left;
  if (FAlignment == taRightJustify) x = r.Right - w;
  text.TextOut(x, (r.Top + r.Bottom - h) / 2, FCaption);
}

}  // namespace bc
