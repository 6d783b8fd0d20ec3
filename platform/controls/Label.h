#pragma once
// TLabel: one line of text in its font and colour, aligned within the label, over its own
// background or, when Transparent, over whatever lies beneath.

#include <string>

#include <BitmapControls/Controls.h>
#include <BitmapControls/Panel.h>

namespace bc {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  const char* ClassName() const override { return "TLabel"; }
  void DescribeAccessible(TAccessible& info) const override;
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // On by default: the label takes its text's size and, right-justified, keeps its right edge.
  // Off, it keeps the size it is given.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);

  // While ParentColor is set the label shows its parent's colour; writing Color clears it.
  TColor Color() const;
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  // While ParentFont is set the label draws with its parent's font; writing Font clears it.
  const TFont& Font() const;
  void SetFont(const TFont& value);
  bool ParentFont() const { return FFont.Parent(); }
  void SetParentFont(bool value);

  void Paint() override;
  // The size follows the text once the stored properties are all read.
  void Loaded() override;

 private:
  // The label's own font, first made a copy of the one it shows; a change made through it is
  // put into use by OwnFontChanged.
  TFont& OwnFont();
  void OwnFontChanged() { SetFont(FFont.Changed()); }
  void AdjustBounds();

  std::string FCaption;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true;
  bool FTransparent = false;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  TControlFont FFont;
};

}  // namespace bc
