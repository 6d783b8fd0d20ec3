// What assistive technology reads of the platform's controls, the tree of a form, and the
// announcements of changes.

#include <BitmapControls/Accessible.h>

#include <BitmapControls/Backend.h>
#include <BitmapControls/Controls.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Image.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/Panel.h>

namespace bc {

// Adds to the states in info rather than resetting them, and leaves Role alone, so overrides call
// this first and then replace what differs.
void TControl::DescribeAccessible(TAccessible& info) const {
  bool enabled = true, showing = true;
  // The walk starts at the control itself, so one disabled or hidden ancestor clears asEnabled or
  // asShowing for everything below it; asVisible further down reflects only the control's own
  // flag.
  for (const TControl* c = this; c; c = c->FParent) {
    enabled = enabled && c->FEnabled;
    showing = showing && c->FVisible;
  }
  const TCustomForm* form = GetParentForm(this);
  showing = showing && form;
  if (enabled) info.States.Include(asEnabled);
  if (FVisible) info.States.Include(asVisible);
  if (showing) info.States.Include(asShowing);
  if (WantsFocus()) info.States.Include(asFocusable);
  if (Focused()) info.States.Include(asFocused);
  // The hint "Save|Writes the file" gives the name "Save" and the description "Writes the file".
  // Without a bar, find returns npos and substr takes the whole hint as the name.
  const size_t bar = Hint().find('|');
  info.Name = Hint().substr(0, bar);
  if (bar != std::string::npos) info.Description = Hint().substr(bar + 1);
  // With no form there is no screen position to add, so the extents stay the control's plain
  // bounds.
  if (!form) {
    info.Extents = BoundsRect();
    return;
  }
  // A client origin of (100, 50) and a form origin of (10, 20) put the control at (110, 70).
  const TPoint o = form->ClientOrigin(), p = FormOrigin();
  info.Extents = Bounds(o.X + p.X, o.Y + p.Y, FWidth, FHeight);
}

void TCustomForm::DescribeAccessible(TAccessible& info) const {
  TWinControl::DescribeAccessible(info);
  info.Role = arFrame;
  info.Name = FCaption;
  // Replaces the extents computed from the client area with the bounds of the whole form.
  info.Extents = ScreenBounds();
}

void TCustomPanel::DescribeAccessible(TAccessible& info) const {
  TWinControl::DescribeAccessible(info);
  info.Role = arPanel;
  info.Name = FCaption;
}

void TLabel::DescribeAccessible(TAccessible& info) const {
  TGraphicControl::DescribeAccessible(info);
  info.Role = arLabel;
  info.Name = FCaption;
}

// The name stays the one taken from the hint, as no caption replaces it.
void TImage::DescribeAccessible(TAccessible& info) const {
  TGraphicControl::DescribeAccessible(info);
  info.Role = arImage;
}

std::vector<TControl*> AccessibleChildren(const TControl& control) {
  std::vector<TControl*> children;
  const auto* win = dynamic_cast<const TWinControl*>(&control);
  if (!win) return children;
  const bool form = dynamic_cast<const TCustomForm*>(win) != nullptr;
  for (int i = 0; i < win->ControlCount(); ++i) {
    // On a form the owner test is skipped, since otherwise the controls the form itself owns would
    // drop out of the tree.
    TControl* child = win->Controls(i);
    if (form || child->Owner() != win) children.push_back(child);
  }
  return children;
}

namespace {
// Depth first: a node is filled before its children, which are copied in by value.
TAccessibleNode Describe(TControl& control) {
  TAccessibleNode node;
  node.Control = &control;
  control.DescribeAccessible(node.Info);
  for (TControl* child : AccessibleChildren(control))
    node.Children.push_back(Describe(*child));
  return node;
}
}  // namespace

TAccessibleNode AccessibleTree(TCustomForm& form) {
  return Describe(form);
}

void Announce(const TControl& control, TAccessibleChange change) {
  TBackend* backend = InstalledBackend();
  if (!backend) return;
  const TComponentState state = control.ComponentState();
  // acDestroyed passes even while csDestroying is set, so the backend still hears that the control
  // is going.
  if (change != acDestroyed && (state.Contains(csLoading) || state.Contains(csDestroying))) return;
  backend->AccessibleChanged(control, change);
}

const char* AccessibleRoleName(TAccessibleRole role) {
  switch (role) {
    case arFrame:
      return "frame";
    case arPanel:
      return "panel";
    case arLabel:
      return "label";
    case arPushButton:
      return "push button";
    case arCheckBox:
      return "check box";
    case arAnimation:
      return "animation";
    case arImage:
      return "image";
    case arRadioButton:
      return "radio button";
    case arList:
      return "list";
    case arComboBox:
      return "combo box";
    case arText:
      return "text";
    // Shares the final return with values outside the enumeration.
    case arUnknown:
      break;
  }
  return "unknown";
}

const char* AccessibleChangeName(TAccessibleChange change) {
  switch (change) {
    case acFocus:
      return "focus";
    case acStates:
      return "states";
    case acName:
      return "name";
    case acShown:
      return "shown";
    case acHidden:
      return "hidden";
    case acDestroyed:
      return "destroyed";
  }
  return "?";
}

}  // namespace bc
