// The published properties of panels.

#include <BitmapControls/Panel.h>

namespace bc {

// Pairs each stored name with its enumeration value. The map is built on the first call and shared
// from then on: ClassProperties takes its address for the property entry, so it has to be one
// lasting object and not a copy.
const TIdentMap& AlignmentIdents() {
  static const TIdentMap map{{{"taLeftJustify", taLeftJustify},
                              {"taRightJustify", taRightJustify},
                              {"taCenter", taCenter}}};
  return map;
}

// One map serves both BevelInner and BevelOuter, so a change here reaches both properties.
const TIdentMap& PanelBevelIdents() {
  static const TIdentMap map{
      {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}}};
  return map;
}

const TIdentMap& BorderStyleIdents() {
  static const TIdentMap map{{{"bsNone", bsNone}, {"bsSingle", bsSingle}}};
  return map;
}

// Starts from TControl's list, not from one of TCustomPanel or TWinControl, so what a panel
// publishes from those two has to be named here: TabOrder, OnEnter and OnExit, for instance, are
// members of TWinControl.
const TPropList& TPanel::ClassProperties() {
  using C = TCustomPanel;
  // The lambda runs once, on the first call, and later calls return the same list. Asking for the
  // base list inside it means that list is built before it is extended, whatever order the
  // program's statics are initialised in.
  static const TPropList props = [] {
    // Entries follow the base list in stored order, so moving one changes the order of the
    // properties.
    return TPropList(TControl::ClassProperties(),
                     {
                         ControlProps::Align(),
                         Prop::Ordinal<C>("Alignment", TPropKind::Enumeration, &C::Alignment,
                                          &C::SetAlignment, taCenter, &AlignmentIdents()),
                         Prop::Ordinal<C>("BevelInner", TPropKind::Enumeration, &C::BevelInner,
                                          &C::SetBevelInner, bvNone, &PanelBevelIdents()),
                         Prop::Ordinal<C>("BevelOuter", TPropKind::Enumeration, &C::BevelOuter,
                                          &C::SetBevelOuter, bvRaised, &PanelBevelIdents()),
                         Prop::Integer<C>("BevelWidth", &C::BevelWidth, &C::SetBevelWidth, 1),
                         Prop::Integer<C>("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 0),
                         Prop::Ordinal<C>("BorderStyle", TPropKind::Enumeration, &C::BorderStyle,
                                          &C::SetBorderStyle, bsNone, &BorderStyleIdents()),
                         ControlProps::DragCursor(),
                         ControlProps::DragMode(),
                         ControlProps::Enabled(),
                         Prop::Boolean<C>("FullRepaint", &C::FullRepaint, &C::SetFullRepaint, true),
                         Prop::String<C>("Caption", &C::Caption, &C::SetCaption),
                         ControlProps::Color(),
                         ControlProps::OwnFont(&TPanel::OwnFont, &TPanel::OwnFontChanged),
                         Prop::Boolean<C>("ParentFont", &C::ParentFont, &C::SetParentFont, true),
                         ControlProps::ParentShowHint(),
                         ControlProps::PopupMenu(),
                         ControlProps::ShowHint(),
                         Prop::Integer<TWinControl>("TabOrder", &TWinControl::TabOrder,
                                                    &TWinControl::SetTabOrder, -1),
                         ControlProps::Visible(),
                         ControlProps::MouseEvents({Prop::Event("OnEnter", &TWinControl::OnEnter),
                                                    Prop::Event("OnExit", &TWinControl::OnExit)},
                                                   {ControlProps::OnResize()}),
                     });
  }();
  return props;
}

}  // namespace bc
