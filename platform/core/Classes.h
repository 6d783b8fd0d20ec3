#pragma once
// The component base: ownership, names, tags and the component states.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <BitmapControls/OrderedList.h>
#include <BitmapControls/Types.h>

namespace bc {

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

class TPropList;
class TComponent;

// The common part of TComponentRef: a node of the list of live references that each component
// keeps, so that making and dropping a reference allocates nothing.
class TComponentLink {
 public:
  TComponentLink() = default;
  explicit TComponentLink(TComponent* c) { Attach(c); }
  TComponentLink(const TComponentLink& o) { Attach(o.FTarget); }
  TComponentLink(TComponentLink&& o) noexcept { Attach(o.FTarget); }
  TComponentLink& operator=(const TComponentLink& o) {
    if (this != &o) Reset(o.FTarget);
    return *this;
  }
  ~TComponentLink() { Detach(); }

 protected:
  TComponent* Target() const { return FTarget; }
  void Reset(TComponent* c) {
    if (c == FTarget) return;
    Detach();
    Attach(c);
  }

 private:
  friend class TComponent;
  // Out of line: a compiler that sees the list take a local's address warns of a dangling
  // pointer it cannot see removed again.
  void Attach(TComponent* c);
  void Detach();
  TComponent* FTarget = nullptr;
  TComponentLink* FPrev = nullptr;
  TComponentLink* FNext = nullptr;
};

class TObject {
 public:
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return "TObject"; }
};

class TPersistent : public TObject {
 public:
  const char* ClassName() const override { return "TPersistent"; }
  // Copies the content of Source; the base knows no content and refuses.
  virtual void Assign(const TPersistent* Source);
};

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  const char* ClassName() const override { return "TComponent"; }

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents.at(index); }
  // The first owned component of that name, compared as CompareText does; null for none or an
  // empty name.
  TComponent* FindComponent(const std::string& name) const;

  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& value);
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }

  TComponentState ComponentState() const { return FComponentState; }
  // Called by the form reader before and after the properties are applied.
  void SetLoading();
  virtual void Loaded();
  // The design state (csDesigning) of the component and of everything it owns; a component made
  // with a designed owner is designed from its creation on.
  void SetDesigning(bool value);

  // Where a form description nests the component: a control's parent. Components that are not
  // shown have none and accept any; false when parent cannot hold this component.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool SetParentComponent(TComponent*) { return true; }

  // The published properties of the class, in stored order: each class's table is its base
  // class's with its own appended.
  static const TPropList& ClassProperties();
  virtual const TPropList& PublishedProperties() const { return ClassProperties(); }

  // Handlers that a form description may link events to by name, each of its event type.
  template <class E>
  void PublishMethod(const std::string& name, E handler) {
    FMethods[name] = std::move(handler);
  }
  template <class E>
  const E* Method(const std::string& name) const {
    auto it = FMethods.find(name);
    return it == FMethods.end() ? nullptr : std::any_cast<E>(&it->second);
  }

  // A field that the form reader sets to the component of that name when it creates it.
  template <class T>
  void PublishField(const std::string& name, T*& field) {
    FFields[name] = [&field](TComponent* c) {
      T* typed = dynamic_cast<T*>(c);
      field = typed;
      return typed != nullptr || c == nullptr;
    };
  }
  // Sets the field published under name; false when c is not of the field's class.
  bool BindField(const std::string& name, TComponent* c) {
    auto it = FFields.find(name);
    return it == FFields.end() || it->second(c);
  }

 protected:
  // Marks the component as going, clears the references to it and destroys what it owns, last
  // created first. A destructor whose members the owned components may still reach calls this
  // first.
  void DestroyComponents();

 private:
  friend class TComponentLink;
  void ClearLinks();
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);
  // Keep FNameIndex, once made, in step with an owned component's name.
  void IndexName(TComponent* c) const;
  void UnindexName(TComponent* c) const;

  // First, beside the object's type: each weak reference to the component, made around every
  // call out to it, reads and writes these, often as the first touch of a frame.
  TComponentState FComponentState;
  TComponentLink* FLinks = nullptr;
  TComponent* FOwner = nullptr;
  // The place in the owner's list.
  size_t FOwnerSlot = 0;
  // Leaving from anywhere costs O(log n), so destroying many one by one is not quadratic.
  TOrderedList<TComponent> FComponents{&TComponent::FOwnerSlot};
  std::string FName;
  // The owned components by upper-cased name, made at the first FindComponent and kept from
  // then on: a description of thousands of components looks each new name up without reading
  // all the others. Dropped when keeping it fails; made again when next asked.
  using TNameIndex = std::unordered_multimap<std::string, TComponent*>;
  mutable std::unique_ptr<TNameIndex> FNameIndex;
  int32_t FTag = 0;
  std::map<std::string, std::any> FMethods;
  std::map<std::string, std::function<bool(TComponent*)>> FFields;
};

// A weak reference to a component: it reads null from the moment the component starts being
// destroyed. Any call out to user code (an event, a tick, a nested loop) may destroy the
// component that made it, its parent or its form; hold one across the call and look at it before
// touching the component again.
template <class T = TComponent>
class TComponentRef : public TComponentLink {
 public:
  TComponentRef() = default;
  TComponentRef(T* c) : TComponentLink(c) {}
  TComponentRef& operator=(T* c) {
    Reset(c);
    return *this;
  }
  T* Get() const { return static_cast<T*>(Target()); }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
};

}  // namespace bc
