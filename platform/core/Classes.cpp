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
  // Kept up to date only to be dropped: made again should anything still ask.
  FNameIndex.reset();
  // Each owned component leaves this list as it goes. One already going (a handler it ran
  // destroys this owner) is only let go of: its own destructor is under way.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    if (!c->FComponentState.Contains(csDestroying)) {
      delete c;
      continue;
    }
    RemoveComponent(c);
    c->FOwner = nullptr;
  }
}

void TComponent::InsertComponent(TComponent* c) {
  FComponents.push_back(c);
  IndexName(c);
  // What a designed component makes is designed too, from before its properties are applied:
  // a form reader filling a designed root creates every component in the design state.
  if (FComponentState.Contains(csDesigning)) c->SetDesigning(true);
}

void TComponent::RemoveComponent(TComponent* c) {
  if (!FComponents.Contains(c)) return;
  UnindexName(c);
  FComponents.erase(c);
}

void TComponent::SetName(const std::string& value) {
  std::string name = value;
  if (FOwner) FOwner->UnindexName(this);
  FName.swap(name);
  if (FOwner) FOwner->IndexName(this);
}

void TComponent::IndexName(TComponent* c) const {
  if (!FNameIndex || c->FName.empty()) return;
  try {
    FNameIndex->emplace(UpperCase(c->FName), c);
  } catch (...) {
    FNameIndex.reset();
  }
}

void TComponent::UnindexName(TComponent* c) const {
  if (!FNameIndex || c->FName.empty()) return;
  try {
    auto [it, end] = FNameIndex->equal_range(UpperCase(c->FName));
    while (it != end && it->second != c)
      ++it;
    if (it != end) FNameIndex->erase(it);
  } catch (...) {
    FNameIndex.reset();
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  if (!FNameIndex) {
    auto index = std::make_unique<TNameIndex>();
    for (TComponent* c : FComponents)
      if (!c->FName.empty()) index->emplace(UpperCase(c->FName), c);
    FNameIndex = std::move(index);
  }
  // Several may share a name: the first in the list, whose slot is the lowest, is the one.
  TComponent* first = nullptr;
  auto [it, end] = FNameIndex->equal_range(UpperCase(name));
  for (; it != end; ++it)
    if (!first || it->second->FOwnerSlot < first->FOwnerSlot) first = it->second;
  return first;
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
