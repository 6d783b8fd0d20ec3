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
  // A member of a group of which one is chosen at a time.
  arRadioButton,
  arList,
  // A field showing one of a list's items, with the list dropping down from it.
  arComboBox,
  // A line of text to type into; its name is the text.
  arText,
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
  // The short part of the control's hint (before its '|'), or its caption.
  std::string Name;
  // The long part of the control's hint (after its '|'), where desktops keep a tooltip.
  std::string Description;
  TAccessibleStates States;
  // In screen coordinates.
  TRect Extents;
  // The control has the action "click" (TControl::AccessibleClick).
  bool Clickable = false;
  // The members of the control's group, itself among them, in Controls order; empty when it is
  // in none.
  std::vector<TControl*> Group;
};

// The action "click" is offered: the control has it and can be reached (enabled and showing),
// so that nothing offers a click that would do nothing. Inline: the accessibility module asks
// it too, and runs no code of the platform.
inline bool ClickOffered(const TAccessible& info) {
  return info.Clickable && info.States.Contains(asEnabled) && info.States.Contains(asShowing);
}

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
