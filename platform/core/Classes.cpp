#include <BitmapControls/Classes.h>

#include <BitmapControls/Properties.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

void TPersistent::Assign(const TPersistent* Source) {
  const std::string from = Source ? Source->ClassName() : "nil";
  throw EInvalidOperation("Cannot assign a " + from + " to a " + ClassName());
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  FComponentState.Include(csDestroying);
  // Each owned component leaves this list as it goes.
  while (!FComponents.empty())
    delete FComponents.back();
}

void TComponent::RemoveComponent(TComponent* c) {
  if (FComponents.Contains(c)) FComponents.erase(c);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : FComponents)
    if (!name.empty() && CompareText(c->Name(), name) == 0) return c;
  return nullptr;
}

void TComponent::SetLoading() {
  FComponentState.Include(csLoading);
}

void TComponent::Loaded() {
  FComponentState.Exclude(csLoading);
}

void TComponent::SetDesigning(bool value) {
  if (value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  for (TComponent* c : FComponents)
    c->SetDesigning(value);
}

const TPropList& TComponent::ClassProperties() {
  // Name is stored in the object header, not as a property line, so it has no reader here.
  static const TPropList props = [] {
    TPropList l;
    TPropInfo name;
    name.Name = "Name";
    name.Kind = TPropKind::String;
    l.Add(name);
    l.Add(Prop::Integer<TComponent>("Tag", &TComponent::Tag, &TComponent::SetTag, 0));
    return l;
  }();
  return props;
}

}  // namespace bc
