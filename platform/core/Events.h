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
      : TEvent(std::function<void(Args...)>(std::move(f)), {}) {}

  explicit operator bool() const { return FHandler && FHandler->Fn; }
  void operator()(Args... args) const {
    if (!*this) return;
    const auto keep = FHandler;
    keep->Fn(args...);
  }

  // The name of the form's handler this event was linked to when read from a form description;
  // empty for handlers assigned in code.
  const std::string& MethodName() const {
    static const std::string none;
    return FHandler && FHandler->Linked ? static_cast<const TLinked&>(*FHandler).MethodName : none;
  }
  void Link(std::string methodName, const TEvent& handler) {
    *this = TEvent(handler.FHandler ? handler.FHandler->Fn : nullptr, std::move(methodName));
  }

 private:
  struct THandler {
    std::function<void(Args...)> Fn;
    bool Linked = false;
  };
  // Only handlers linked from a form description carry a name. Those set in code, such as the
  // two a picture sets on each graphic, take 64 bytes of heap instead of 96: destroying many
  // controls waits for every line of them.
  struct TLinked : THandler {
    std::string MethodName;
  };

  TEvent(std::function<void(Args...)> fn, std::string methodName) {
    if (!methodName.empty())
      FHandler =
          std::make_shared<const TLinked>(TLinked{{std::move(fn), true}, std::move(methodName)});
    else if (fn)
      FHandler = std::make_shared<const THandler>(THandler{std::move(fn)});
  }

  // One pointer, the name behind it: controls carry a dozen events, nearly all empty, and a
  // control's size is what destroying thousands of them costs.
  std::shared_ptr<const THandler> FHandler;
};

using TNotifyEvent = TEvent<TObject*>;

}  // namespace bc
