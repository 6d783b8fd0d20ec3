#pragma once
// Panels: a windowed control with an outer and an inner bevel, a border between them, an optional
// window frame and a caption, over which child controls are placed.

#include <string>

#include <BitmapControls/Controls.h>

namespace bc {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TPanelBevel { bvNone, bvLowered, bvRaised };

class TCustomPanel : public TWinControl {
 public:
  // The window frame of bsSingle: a sunken edge of this width on every side.
  static constexpr int FrameWidth = 2;

  explicit TCustomPanel(TComponent* AOwner);
  const char* ClassName() const override { return "TCustomPanel"; }
  void DescribeAccessible(TAccessible& info) const override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel value);
  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel value);
  // At least 1.
  int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int32_t value);
  // At least 0.
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  // Kept and stored; a resize here always repaints the whole panel, so it changes nothing.
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool value) { FFullRepaint = value; }

  // While ParentFont is set the panel draws with its parent's font; writing Font clears it.
  const TFont& Font() const;
  void SetFont(const TFont& value);
  bool ParentFont() const { return FFont.Parent(); }
  // Switching it off keeps the font the panel shows now.
  void SetParentFont(bool value);
  const TFont& FontForChildren() const override { return Font(); }

  // Inside the window frame of bsSingle, in the panel's own coordinates (children are placed in
  // those too, so the frame is left out only by alignment).
  TRect ClientRect() const override;
  // The client area less BorderWidth and one BevelWidth per bevel present.
  void AdjustClientRect(TRect& rect) const override;
  // Frame, outer bevel, border, inner bevel, then the inside in Color with the caption centred
  // vertically.
  void PaintWindow(TCanvas& canvas) override;

 protected:
  // The panel's own font, first made a copy of the one it shows; a change made through it is
  // put into use by OwnFontChanged.
  TFont& OwnFont();
  void OwnFontChanged() { SetFont(FFont.Changed()); }

 private:
  // The size of the frame, bevels and border changed: aligned children move and all repaints.
  void FrameChanged();

  TAlignment FAlignment = taCenter;
  TPanelBevel FBevelInner = bvNone;
  TPanelBevel FBevelOuter = bvRaised;
  int32_t FBevelWidth = 1;
  int32_t FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  std::string FCaption;
  bool FFullRepaint = true;
  TControlFont FFont;
};

class TPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
  const char* ClassName() const override { return "TPanel"; }
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }
};

// Enumeration names of the form format.
const TIdentMap& AlignmentIdents();
const TIdentMap& PanelBevelIdents();
const TIdentMap& BorderStyleIdents();

// Draws the lines of a 3-D frame inside rect, width lines deep: top and left in topColor,
// bottom and right in bottomColor (which also takes the top-right and bottom-left corners).
// Gives the rectangle inside the frame.
TRect Frame3D(TCanvas& canvas, TRect rect, TColor topColor, TColor bottomColor, int width);

}  // namespace bc
