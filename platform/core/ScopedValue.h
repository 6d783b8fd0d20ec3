#pragma once
// Gives a variable a value for the rest of a scope and puts the old value back however the scope
// ends, an exception from a handler included: re-entry flags and program-wide switches. A flag
// of a component that a handler may destroy is put back only while the component lives.

#include <utility>

#include <BitmapControls/Classes.h>

namespace bc {

template <class T>
class TScopedValue {
 public:
  TScopedValue(T& Var, T Value) : FVar(Var), FSaved(std::exchange(Var, std::move(Value))) {}
  TScopedValue(TComponent& Owner, T& Var, T Value)
      : FVar(Var), FSaved(std::exchange(Var, std::move(Value))), FOwner(&Owner), FOwned(true) {}
  ~TScopedValue() {
    if (!FOwned || FOwner) FVar = std::move(FSaved);
  }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  T& FVar;
  T FSaved;
  TComponentRef<> FOwner;
  bool FOwned = false;
};

}  // namespace bc
