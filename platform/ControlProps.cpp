// The platform's own published properties of controls.

#include "Controls.h"

// Builds the tables through which controls' properties are reached by name: identifier maps pair
// each constant with its spelling, and descriptors pair a property name with its accessors and,
// for some, a default. The maps and the TControl list are function-local statics, built on the
// first call and returned by reference, so they are ready even when another static initializer
// asks for them. TControl::ClassProperties holds what is common to controls, while each function
// in ControlProps returns a new descriptor by value, for a class to add to its own list.
const TIdentMap& AlignIdents() {
  static const TIdentMap map{{{"alNone", alNone},
                              {"alTop", alTop},
                              {"alBottom", alBottom},
                              {"alLeft", alLeft},
                              {"alRight", alRight},
                              {"alClient", alClient}}};
  return map;
}

const TIdentMap& DragModeIdents() {
  static const TIdentMap map{{{"dmManual", dmManual}, {"dmAutomatic", dmAutomatic}}};
  return map;
}

const TIdentMap& CursorIdents() {
  // Cursor and DragCursor both use this map, so a row added here gives the new name to both.
  static const TIdentMap map{{{"crDefault", crDefault},
                              {"crNone", crNone},
                              {"crArrow", crArrow},
                              {"crCross", crCross},
                              {"crIBeam", crIBeam},
                              {"crDrag", crDrag},
                              {"crHourGlass", crHourGlass},
                              {"crNo", crNo},
                              {"crHandPoint", crHandPoint}}};
  return map;
}

const TPropList& TControl::ClassProperties() {
  // The TComponent list goes in first and this one extends it. The four bounds pass std::nullopt,
  // so no value of theirs, not even 0, counts as a default.
  static const TPropList props(
      TComponent::ClassProperties(),
      {
          Prop::Integer<TControl>("Left", &TControl::Left, &TControl::SetLeft, std::nullopt),
          Prop::Integer<TControl>("Top", &TControl::Top, &TControl::SetTop, std::nullopt),
          Prop::Integer<TControl>("Width", &TControl::Width, &TControl::SetWidth, std::nullopt),
          Prop::Integer<TControl>("Height", &TControl::Height, &TControl::SetHeight, std::nullopt),
          Prop::Ordinal<TControl>("Cursor", TPropKind::Cursor, &TControl::Cursor,
                                  &TControl::SetCursor, crDefault, &CursorIdents()),
          Prop::String<TControl>("Hint", &TControl::Hint, &TControl::SetHint),
      });
  return props;
}

namespace ControlProps {

TPropInfo Align() {
  // The alNone given here only describes the default and sets nothing, so a new control has to
  // start with that same value.
  return Prop::Ordinal<TControl>("Align", TPropKind::Enumeration, &TControl::Align,
                                 &TControl::SetAlign, alNone, &AlignIdents());
}
TPropInfo DragCursor() {
  return Prop::Ordinal<TControl>("DragCursor", TPropKind::Cursor, &TControl::DragCursor,
                                 &TControl::SetDragCursor, crDrag, &CursorIdents());
}
TPropInfo DragMode() {
  return Prop::Ordinal<TControl>("DragMode", TPropKind::Enumeration, &TControl::DragMode,
                                 &TControl::SetDragMode, dmManual, &DragModeIdents());
}
TPropInfo Enabled() {
  return Prop::Boolean<TControl>("Enabled", &TControl::Enabled, &TControl::SetEnabled, true);
}
TPropInfo ParentShowHint() {
  return Prop::Boolean<TControl>("ParentShowHint", &TControl::ParentShowHint,
                                 &TControl::SetParentShowHint, true);
}
TPropInfo PopupMenu() {
  // There are no menus: the reference is never set, so it is never stored.
  TPropInfo p;
  p.Name = "PopupMenu";
  p.Kind = TPropKind::Component;
  // The getter ignores its component and answers an empty identifier; no setter is assigned.
  p.Get = [](TComponent&) -> TPropValue { return TIdent{}; };
  return p;
}
TPropInfo ShowHint() {
  // No fixed default is given, because whether the value matters depends on ParentShowHint, as
  // tested below.
  auto p = Prop::Boolean<TControl>("ShowHint", &TControl::ShowHint, &TControl::SetShowHint,
                                   std::nullopt);
  // With ParentShowHint true this answers false, whatever ShowHint holds; with it false, even a
  // ShowHint of false is stored. The cast is unchecked, so the descriptor may only be used on a
  // TControl.
  p.Stored = [](TComponent& c) { return !static_cast<TControl&>(c).ParentShowHint(); };
  return p;
}
TPropInfo Visible() {
  return Prop::Boolean<TControl>("Visible", &TControl::Visible, &TControl::SetVisible, true);
}
TPropInfo Color() {
  // Bound to TWinControl, unlike the other descriptors here, so a class that derives from TControl
  // alone cannot use it.
  return Prop::Ordinal<TWinControl>("Color", TPropKind::Color, &TWinControl::Color,
                                    &TWinControl::SetColor, clBtnFace, &ColorIdents());
}
TPropInfo OnClick() {
  // Events are bound straight to the handler member, with no getter, setter or default.
  return Prop::Event("OnClick", &TControl::OnClick);
}
TPropInfo OnDblClick() {
  return Prop::Event("OnDblClick", &TControl::OnDblClick);
}
TPropInfo OnDragDrop() {
  return Prop::Event("OnDragDrop", &TControl::OnDragDrop);
}
TPropInfo OnDragOver() {
  return Prop::Event("OnDragOver", &TControl::OnDragOver);
}
TPropInfo OnEndDrag() {
  return Prop::Event("OnEndDrag", &TControl::OnEndDrag);
}
TPropInfo OnMouseDown() {
  return Prop::Event("OnMouseDown", &TControl::OnMouseDown);
}
TPropInfo OnMouseMove() {
  return Prop::Event("OnMouseMove", &TControl::OnMouseMove);
}
TPropInfo OnMouseUp() {
  return Prop::Event("OnMouseUp", &TControl::OnMouseUp);
}
TPropInfo OnStartDrag() {
  return Prop::Event("OnStartDrag", &TControl::OnStartDrag);
}
TPropInfo OnResize() {
  return Prop::Event("OnResize", &TControl::OnResize);
}

}  // namespace ControlProps
