#pragma once
// Gives a variable a value for the rest of a scope and puts the old value back however the scope
// ends, an exception from a handler included: re-entry flags and program-wide switches.

#include <utility>

namespace bc {

template <class T>
class TScopedValue {
 public:
  TScopedValue(T& Var, T Value) : FVar(Var), FSaved(std::exchange(Var, std::move(Value))) {}
  ~TScopedValue() { FVar = std::move(FSaved); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  T& FVar;
  T FSaved;
};

}  // namespace bc
