// The published properties of TBtnAni: those of TImageAni, five of them with a change, then the
// button's own in stored order.

#include <BitmapControls/BtnAni.h>

namespace bc {

const TPropList& TBtnAni::ClassProperties() {
  using C = TBtnAni;
  static const TPropList props = [] {
    TPropList list(TImageAni::ClassProperties(),
                   {
                       Prop::Event("OnMouseEnter", &C::OnMouseEnter),
                       Prop::Event("OnMouseLeave", &C::OnMouseLeave),
                       // A new button is unchecked all the same: the constructor sets the value.
                       Prop::Boolean<C>("Checked", &C::Checked, &C::SetChecked, true),
                       Prop::Ordinal<C>("BtnType", TPropKind::Enumeration, &C::BtnType,
                                        &C::SetBtnType, bbBtn, &BtnAniTypeIdents()),
                       Prop::String<C>("SndOnClicking", &C::SndOnClicking, &C::SetSndOnClicking),
                       Prop::String<C>("SndHightLight", &C::SndHightLight, &C::SetSndHightLight),
                       Prop::String<C>("HintOn", &C::HintOn, &C::SetHintOn),
                       Prop::String<C>("HintOff", &C::HintOff, &C::SetHintOff),
                       Prop::Boolean<C>("Down", &C::Down, &C::SetDown, false),
                       Prop::Integer<C>("GroupIndex", &C::GroupIndex, &C::SetGroupIndex, 0),
                       Prop::String<C>("Tag1", &C::Tag1, &C::SetTag1),
                       Prop::String<C>("Tag2", &C::Tag2, &C::SetTag2),
                       Prop::Boolean<C>("TabStop", &C::TabStop, &C::SetTabStop, true),
                   });
    list.Republish("Enabled", [](TPropInfo& p) {
      p = Prop::Boolean<C>("Enabled", &C::Enabled, &C::SetEnabled, true);
    });
    list.Republish("Frame", [](TPropInfo& p) { p.Default = 0; });
    list.Republish("Width", [](TPropInfo& p) { p.Default = 30; });
    list.Republish("Height", [](TPropInfo& p) { p.Default = 30; });
    list.Republish("ShowHint", [](TPropInfo& p) {
      p.Default = 0;
      // Only the control's own setting is stored, and only when it is not the default.
      p.Stored = [](TComponent& c) {
        const auto& b = static_cast<C&>(c);
        return !b.ParentShowHint() && b.ShowHint();
      };
    });
    return list;
  }();
  return props;
}

}  // namespace bc
