/*
 * Keeps the ownership tree and the weak references in step while components come and go. A
 * constructor enters the component in its owner's list; the destructor clears the references to
 * it, destroys what it owns and only then leaves that list. References are nodes of a doubly
 * linked list whose head, FLinks, sits in the component they point to.
 */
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
  // Harmless when a derived destructor has already called it: the links and the list of owned
  // components are then empty.
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

// A component that is going takes no new references.
void TComponentLink::Attach(TComponent* c) {
  if (!c || c->FComponentState.Contains(csDestroying)) return;
  FTarget = c;
  FNext = c->FLinks;
  // New links go in at the head, so their FPrev stays null, which is how Detach recognises the
  // first link.
  if (FNext) FNext->FPrev = this;
  c->FLinks = this;
}

void TComponentLink::Detach() {
  if (!FTarget) return;
  if (FPrev)
    FPrev->FNext = FNext;
  else
    FTarget->FLinks = FNext;
  if (FNext) FNext->FPrev = FPrev;
  FTarget = nullptr;
  FPrev = FNext = nullptr;
}

void TComponent::ClearLinks() {
  for (TComponentLink* l = FLinks; l;) {
    TComponentLink* next = l->FNext;
    // With a null target a later Detach returns at once, so a reference that outlives the
    // component does not touch it.
    l->FTarget = nullptr;
    l->FPrev = l->FNext = nullptr;
    l = next;
  }
  FLinks = nullptr;
}

void TComponent::DestroyComponents() {
  FComponentState.Include(csDestroying);
  ClearLinks();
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
  // Reaches what is owned now, at any depth; InsertComponent does not pass the state on to later
  // arrivals.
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
