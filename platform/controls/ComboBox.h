#pragma once
// TComboBox: a drop-down list. A sunken field shows the selected item beside a drop-down arrow;
// the user opens the list of items below it and picks one (there is no free text).

#include <BitmapControls/ListBox.h>

namespace bc {

class TComboDropDown;
class TComboList;

class TComboBox : public TCustomListControl {
 public:
  // The lines the open list shows before it scrolls.
  static constexpr int DropDownCount = 8;

  explicit TComboBox(TComponent* AOwner);
  const char* ClassName() const override { return "TComboBox"; }
  void DescribeAccessible(TAccessible& info) const override;

  // Whether the list is open. It opens below the field (above, where the form has more room
  // there), over every other control of the form, and closes without a change on Escape, a
  // press outside it and the focus going elsewhere; Enter, a click on an item, F4 and Alt+Up
  // close it picking the item it shows selected.
  bool DroppedDown() const;
  void SetDroppedDown(bool value);
  // The open list, null while it is closed.
  TListBox* DropDownList() const;

  // The field and the arrow; the list when open.
  void PaintWindow(TCanvas& canvas) override;
  // A press opens the list; dragging on into it moves its selection, and a release on an item
  // picks it.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Closed: F4 and Alt+Down open the list, the other keys move the selection. Open: the keys
  // move the list's selection, and the closing keys close it.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void DoExit() override;

 protected:
  int PageRows() const override { return DropDownCount - 1; }
  void SelectionChanged(int old) override;
  void ContentChanged() override;

 private:
  friend class TComboList;
  friend class TComboDropDown;
  // Closes the list and selects index as the user's choice.
  void Pick(int index);
  // The open list's item under a point of the field's coordinates, -1 for none.
  int ListItemAt(int x, int y) const;

  // Owned: over the whole form while open, holding the list.
  TComboDropDown* FDropDown;
  TComboList* FList;
};

}  // namespace bc
