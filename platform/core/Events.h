#pragma once
// Events: a handler that may be empty, assignable from any callable, and called only when
// assigned. A handler may destroy the object that holds the event while it runs, so a call keeps
// its own reference to the callable for the duration of the call.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace bc {

class TObject;

template <class... Args>
class TEvent {
 public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class F>
  requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, TEvent>) TEvent(F f)
      : FFn(std::make_shared<const std::function<void(Args...)>>(std::move(f))) {}

  explicit operator bool() const { return FFn != nullptr; }
  void operator()(Args... args) const {
    if (!FFn) return;
    const auto keep = FFn;
    (*keep)(args...);
  }

  // The name of the form's handler this event was linked to when read from a form description;
  // empty for handlers assigned in code.
  const std::string& MethodName() const { return FMethodName; }
  void Link(std::string methodName, TEvent handler) {
    *this = std::move(handler);
    FMethodName = std::move(methodName);
  }

 private:
  std::shared_ptr<const std::function<void(Args...)>> FFn;
  std::string FMethodName;
};

using TNotifyEvent = TEvent<TObject*>;

}  // namespace bc
