#pragma once
// Lists of strings the user picks one of: what a list box and a drop-down share (the items, the
// selected one, the font, the keys that move the selection), and the list box itself, which shows
// its items one per line in a sunken frame and scrolls to keep the selected one in view.

#include <algorithm>
#include <string>
#include <vector>

#include <BitmapControls/Controls.h>

namespace bc {

class TCustomListControl : public TWinControl {
 public:
  explicit TCustomListControl(TComponent* AOwner);
  const char* ClassName() const override { return "TCustomListControl"; }
  // Name: the selected item.
  void DescribeAccessible(TAccessible& info) const override;
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  const std::vector<std::string>& Items() const { return FItems; }
  // The selection keeps its place while that is still an item, else there is none.
  void SetItems(std::vector<std::string> value);
  // The items as one string, joined by CR LF: how a form description stores them. Reading splits
  // at CR LF, LF and CR.
  std::string ItemsText() const;
  void SetItemsText(const std::string& value);
  // -1 for none. Any other value that is not an item selects none. Raises no event: OnClick and
  // OnChange tell of the user's changes. While the control is being read from a form description
  // the value is kept as written, and checked against the items once all are read.
  int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t value);
  // The selected item, empty for none.
  std::string Text() const;

  // While ParentFont is set the control draws with its parent's font; writing Font clears it.
  const TFont& Font() const;
  void SetFont(const TFont& value);
  bool ParentFont() const { return FFont.Parent(); }
  void SetParentFont(bool value);
  // The height of a line of text in the font.
  int ItemHeight() const;

  bool WantsFocus() const override { return true; }
  // Up, Down, Home, End, PageUp and PageDown move the selection.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // A letter or digit selects the next item that starts with it, case aside, wrapping around.
  void KeyPress(char& key) override;
  // OnClick tells of a change of the selection, not of every click.
  void Click() override {}
  void Loaded() override;

  // The user changed the selection (after OnClick).
  TNotifyEvent OnChange;

 protected:
  // The user chose index: it is selected, then OnClick and OnChange run; nothing happens when it
  // is selected already.
  void SelectByUser(int index);
  // How far PageUp and PageDown move.
  virtual int PageRows() const { return 1; }
  // After a change of the selection from old, and of the items or the font.
  virtual void SelectionChanged(int old) = 0;
  virtual void ContentChanged() { Invalidate(); }

  TFont& OwnFont();
  void OwnFontChanged() { SetFont(FFont.Changed()); }

 private:
  std::vector<std::string> FItems;
  int32_t FItemIndex = -1;
  TControlFont FFont;
};

class TListBox : public TCustomListControl {
 public:
  // The sunken frame's width on each side.
  static constexpr int FrameWidth = 2;

  explicit TListBox(TComponent* AOwner);
  const char* ClassName() const override { return "TListBox"; }
  void DescribeAccessible(TAccessible& info) const override;

  // The item shown on the first line; kept so that the lines below are filled where there are
  // items enough, and moved as little as needed to show the selected item when it changes.
  int32_t TopIndex() const { return FTopIndex; }
  void SetTopIndex(int32_t value);
  // The lines that show whole, at least 1.
  int VisibleRows() const;
  // The line of an item in the control's coordinates (outside the frame when it is not shown).
  TRect ItemRect(int index) const;
  // The item shown at a point of the control, -1 for none.
  int ItemAtPos(TPoint p) const;

  void PaintWindow(TCanvas& canvas) override;
  // A press selects the item under it; moving with the button held selects the item under the
  // pointer, and beyond the top or the bottom the one next to the shown ones, scrolling.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 protected:
  int PageRows() const override { return std::max(VisibleRows() - 1, 1); }
  void SelectionChanged(int old) override;
  void ContentChanged() override;
  void Resize() override;

 private:
  TRect Inner() const;
  void InvalidateItem(int index);
  void MakeVisible(int index);
  int32_t FTopIndex = 0;
};

// Draws the sunken frame of a field, two lines deep, inside rect; gives the rectangle inside it.
TRect SunkenFrame(TCanvas& canvas, const TRect& rect);

}  // namespace bc
