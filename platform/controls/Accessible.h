#pragma once
// How assistive technology (a screen reader) sees the controls: each control describes itself as
// a role, a name, states and its place on the screen, and announces its changes to the backend,
// which puts them on the desktop's accessibility bus or, headless, records them.

#include <string>
#include <vector>

#include <BitmapControls/Types.h>

namespace bc {

class TControl;
class TCustomForm;

enum TAccessibleRole {
  arUnknown,
  arFrame,
  arPanel,
  arLabel,
  arPushButton,
  arCheckBox,
  arAnimation,
  arImage,
};

enum TAccessibleStateItem {
  asEnabled,
  asVisible,
  // Visible itself and inside visible parents on a shown form.
  asShowing,
  asFocusable,
  asFocused,
  asChecked,
  asPressed,
};
using TAccessibleStates = TSet<TAccessibleStateItem>;

struct TAccessible {
  TAccessibleRole Role = arUnknown;
  std::string Name;
  TAccessibleStates States;
  // In screen coordinates.
  TRect Extents;
  // The control has the action "click" (TControl::AccessibleClick).
  bool Clickable = false;
};

// What changed, as the control announces it; the backend reads the control afresh.
enum TAccessibleChange {
  acFocus,
  acStates,
  acName,
  acShown,
  acHidden,
  acDestroyed,
};

// A form or a control with what lies inside it, in Controls order.
struct TAccessibleNode {
  TControl* Control = nullptr;
  TAccessible Info;
  std::vector<TAccessibleNode> Children;
};

// The children that assistive technology sees, in Controls order. A control that its parent
// owns as well is a part of the parent's look (a picture panel's picture) and is left out.
std::vector<TControl*> AccessibleChildren(const TControl& control);

// The form's tree as assistive technology reads it.
TAccessibleNode AccessibleTree(TCustomForm& form);

// Tells the installed backend, if any, of a change; nothing while the control is being read
// from a form description, since the whole tree is read once it is there.
void Announce(const TControl& control, TAccessibleChange change);

const char* AccessibleRoleName(TAccessibleRole role);
const char* AccessibleChangeName(TAccessibleChange change);

}  // namespace bc
