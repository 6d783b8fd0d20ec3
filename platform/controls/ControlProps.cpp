// The platform's own published properties of controls.

#include <BitmapControls/Controls.h>

namespace bc {

// Built on the first call, so the map is ready even for a static initialiser in another file,
// whatever order the files are initialised in.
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

// Shared by the Cursor and DragCursor properties, so a name added here becomes known to both.
const TIdentMap& CursorIdents() {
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
  // The list starts from the component's own properties and is built once. Position and size pass
  // std::nullopt where Cursor passes its default value, because no place or size is the usual one.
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

// The properties from here on are not in TControl's own list above: each function returns a fresh
// description by value, for the classes that publish it.
TPropInfo Align() {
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
  p.Get = [](TComponent&) -> TPropValue { return TIdent{}; };
  return p;
}
TPropInfo ShowHint() {
  auto p = Prop::Boolean<TControl>("ShowHint", &TControl::ShowHint, &TControl::SetShowHint,
                                   std::nullopt);
  // While ParentShowHint is true the value follows from the parent, so storing it would be
  // redundant. The cast is unchecked: this description may only be used with components that are
  // controls.
  p.Stored = [](TComponent& c) { return !static_cast<TControl&>(c).ParentShowHint(); };
  return p;
}
TPropInfo Visible() {
  return Prop::Boolean<TControl>("Visible", &TControl::Visible, &TControl::SetVisible, true);
}
// Bound to TWinControl, unlike its neighbours, so it does not fit a control that is not a
// TWinControl.
TPropInfo Color() {
  return Prop::Ordinal<TWinControl>("Color", TPropKind::Color, &TWinControl::Color,
                                    &TWinControl::SetColor, clBtnFace, &ColorIdents());
}
// The order of the result is fixed, and the two arguments let a caller put its own events at two
// places in it: after OnEndDrag and before OnStartDrag. With both empty there are nine events;
// with one event in each there are eleven, the first of them sixth and the second tenth.
std::vector<TPropInfo> MouseEvents(std::vector<TPropInfo> AfterDrag,
                                   std::vector<TPropInfo> BeforeStartDrag) {
  std::vector<TPropInfo> events{
      Prop::Event("OnClick", &TControl::OnClick),
      Prop::Event("OnDblClick", &TControl::OnDblClick),
      Prop::Event("OnDragDrop", &TControl::OnDragDrop),
      Prop::Event("OnDragOver", &TControl::OnDragOver),
      Prop::Event("OnEndDrag", &TControl::OnEndDrag),
  };
  events.insert(events.end(), AfterDrag.begin(), AfterDrag.end());
  events.push_back(Prop::Event("OnMouseDown", &TControl::OnMouseDown));
  events.push_back(Prop::Event("OnMouseMove", &TControl::OnMouseMove));
  events.push_back(Prop::Event("OnMouseUp", &TControl::OnMouseUp));
  events.insert(events.end(), BeforeStartDrag.begin(), BeforeStartDrag.end());
  events.push_back(Prop::Event("OnStartDrag", &TControl::OnStartDrag));
  return events;
}
TPropInfo OnResize() {
  return Prop::Event("OnResize", &TControl::OnResize);
}

std::vector<TPropInfo> Font(std::function<TFont&(TComponent&)> font,
                            std::function<void(TComponent&)> changed) {
  static const TIdentMap styles{{{"fsBold", fsBold},
                                 {"fsItalic", fsItalic},
                                 {"fsUnderline", fsUnderline},
                                 {"fsStrikeOut", fsStrikeOut}}};
  const auto ordinal = [&](const char* name, TPropKind kind, const TIdentMap* idents,
                           int TFont::*field,
                           std::optional<std::pair<int64_t, int64_t>> range = std::nullopt) {
    TPropInfo p;
    p.Name = std::string("Font.") + name;
    p.Kind = kind;
    p.Idents = idents;
    p.Range = range;
    p.Get = [font, field](TComponent& c) -> TPropValue { return int64_t{font(c).*field}; };
    p.Set = [font, changed, field, info = p](TComponent& c, const TPropValue& v) {
      font(c).*field = static_cast<int>(info.OrdinalOf(v));
      changed(c);
    };
    return p;
  };
  TPropInfo name;
  name.Name = "Font.Name";
  name.Kind = TPropKind::String;
  name.Get = [font](TComponent& c) -> TPropValue { return font(c).Name; };
  name.Set = [font, changed](TComponent& c, const TPropValue& v) {
    font(c).Name = std::get<std::string>(v);
    changed(c);
  };
  TPropInfo style;
  style.Name = "Font.Style";
  style.Kind = TPropKind::Set;
  style.Idents = &styles;
  style.Get = [font](TComponent& c) -> TPropValue {
    TSetValue set;
    for (const auto& [n, v] : styles.Entries)
      if (font(c).Style.Contains(static_cast<TFontStyle>(v))) set.Names.push_back(n);
    return set;
  };
  style.Set = [font, changed](TComponent& c, const TPropValue& v) {
    TFontStyles s;
    for (const std::string& n : std::get<TSetValue>(v).Names) {
      const auto value = styles.ValueOf(n);
      if (!value) throw EReadError("Invalid font style " + n);
      s.Include(static_cast<TFontStyle>(*value));
    }
    font(c).Style = s;
    changed(c);
  };
  // A charset is any byte; these are the platform's names for some of them.
  static const TIdentMap charsets{{{"ANSI_CHARSET", 0},
                                   {"DEFAULT_CHARSET", 1},
                                   {"SYMBOL_CHARSET", 2},
                                   {"MAC_CHARSET", 77},
                                   {"SHIFTJIS_CHARSET", 128},
                                   {"HANGEUL_CHARSET", 129},
                                   {"JOHAB_CHARSET", 130},
                                   {"GB2312_CHARSET", 134},
                                   {"CHINESEBIG5_CHARSET", 136},
                                   {"GREEK_CHARSET", 161},
                                   {"TURKISH_CHARSET", 162},
                                   {"VIETNAMESE_CHARSET", 163},
                                   {"HEBREW_CHARSET", 177},
                                   {"ARABIC_CHARSET", 178},
                                   {"BALTIC_CHARSET", 186},
                                   {"RUSSIAN_CHARSET", 204},
                                   {"THAI_CHARSET", 222},
                                   {"EASTEUROPE_CHARSET", 238},
                                   {"OEM_CHARSET", 255}}};
  return {ordinal("Charset", TPropKind::Integer, &charsets, &TFont::Charset, {{0, 255}}),
          ordinal("Color", TPropKind::Color, &ColorIdents(), &TFont::Color),
          ordinal("Height", TPropKind::Integer, nullptr, &TFont::Height), name, style};
}

}  // namespace ControlProps

}  // namespace bc
