#pragma once
// Events: a handler that may be empty, assignable from any callable, and called only when
// assigned. Copies of an event share its handler. A handler may destroy the object that holds the
// event while it runs, so a call keeps its own reference to the handler for the duration of the
// call.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace bc {

class TObject;

template <class... Args>
class TEvent {
 public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class F>
  requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, TEvent>) TEvent(F f)
      : TEvent(std::function<void(Args...)>(std::move(f)), {}) {}

  explicit operator bool() const { return FHandler && FHandler->Fn; }
  void operator()(Args... args) const {
    if (const auto keep = FHandler; keep && keep->Fn) keep->Fn(args...);
  }

  // The name of the form's handler this event was linked to when read from a form description;
  // empty for handlers assigned in code.
  const std::string& MethodName() const {
    static const std::string none;
    return FHandler ? FHandler->MethodName : none;
  }
  void Link(std::string methodName, const TEvent& handler) {
    *this = TEvent(handler ? handler.FHandler->Fn : nullptr, std::move(methodName));
  }

 private:
  struct THandler {
    std::function<void(Args...)> Fn;
    std::string MethodName;
  };

  // An empty callable leaves the event unassigned; a linked name is kept even then, so that the
  // form is written back as it was read.
  TEvent(std::function<void(Args...)> fn, std::string methodName) {
    if (fn || !methodName.empty())
      FHandler = std::make_shared<const THandler>(THandler{std::move(fn), std::move(methodName)});
  }

  std::shared_ptr<const THandler> FHandler;
};

using TNotifyEvent = TEvent<TObject*>;

}  // namespace bc
