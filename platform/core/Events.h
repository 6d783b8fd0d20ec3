#pragma once
// Events: a handler that may be empty, assignable from any callable, and called only when
// assigned. A handler may destroy the object that holds the event while it runs, so a call keeps
// its own copy of, or reference to, the callable for the duration of the call.

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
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
  requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, TEvent>)
      TEvent(F f) {
    if constexpr (FitsInline<F>()) {
      if constexpr (std::is_pointer_v<F>)
        if (!f) return;
      ::new (static_cast<void*>(FStorage)) F(f);
      FCallInline = &CallInline<F>;
    } else {
      Share(std::function<void(Args...)>(std::move(f)), {});
    }
  }
  TEvent(const TEvent& other) : FCallInline(other.FCallInline) {
    std::memcpy(FStorage, other.FStorage, sizeof FStorage);
    if (THandler* shared = Shared()) ++shared->Count;
  }
  TEvent(TEvent&& other) noexcept : FCallInline(std::exchange(other.FCallInline, nullptr)) {
    std::memcpy(FStorage, other.FStorage, sizeof FStorage);
    other.SetShared(nullptr);
  }
  TEvent& operator=(TEvent other) noexcept {
    std::swap(FStorage, other.FStorage);
    std::swap(FCallInline, other.FCallInline);
    return *this;
  }
  ~TEvent() {
    THandler* shared = Shared();
    if (!shared || --shared->Count > 0) return;
    if (shared->Linked)
      delete static_cast<TLinked*>(shared);
    else
      delete shared;
  }

  explicit operator bool() const {
    const THandler* shared = Shared();
    return FCallInline || (shared && shared->Fn);
  }
  void operator()(Args... args) const {
    if (FCallInline) {
      alignas(void*) std::byte copy[sizeof FStorage];
      std::memcpy(copy, FStorage, sizeof copy);
      FCallInline(copy, args...);
      return;
    }
    if (!*this) return;
    const TEvent keep = *this;
    keep.Shared()->Fn(args...);
  }

  // The name of the form's handler this event was linked to when read from a form description;
  // empty for handlers assigned in code.
  const std::string& MethodName() const {
    static const std::string none;
    const THandler* shared = Shared();
    return shared && shared->Linked ? static_cast<const TLinked&>(*shared).MethodName : none;
  }
  void Link(std::string methodName, const TEvent& handler) {
    std::function<void(Args...)> fn;
    if (handler.FCallInline)
      fn = handler;
    else if (const THandler* shared = handler.Shared())
      fn = shared->Fn;
    TEvent linked;
    linked.Share(std::move(fn), std::move(methodName));
    *this = std::move(linked);
  }

 private:
  // A callable of one word that copies as bytes and is called as it stands (a lambda holding
  // `this`, a function pointer) lives in the event itself: handlers set in code take no heap,
  // and a tick or a picture's change reaches its handler without reading another line. A
  // mutable one keeps its state between calls, so it is shared like any other.
  template <class F>
  static constexpr bool FitsInline() {
    // Trivially copyable implies a trivial destructor: nothing is left to run when it goes.
    return sizeof(F) <= sizeof(void*) && alignof(F) <= alignof(void*) &&
           std::is_trivially_copyable_v<F> && std::is_invocable_v<const F&, Args...>;
  }
  template <class F>
  static void CallInline(std::byte* bytes, Args... args) {
    (*std::launder(reinterpret_cast<const F*>(bytes)))(args...);
  }

  // Any other callable is on the heap, shared by the event's copies. Events belong to the thread
  // of the controls that hold them, so the count is a plain one.
  struct THandler {
    std::function<void(Args...)> Fn;
    bool Linked = false;
    int Count = 1;
  };
  // Only handlers linked from a form description carry a name.
  struct TLinked : THandler {
    std::string MethodName;
  };

  void Share(std::function<void(Args...)> fn, std::string methodName) {
    if (!methodName.empty())
      SetShared(new TLinked{{std::move(fn), true}, std::move(methodName)});
    else if (fn)
      SetShared(new THandler{std::move(fn)});
  }
  THandler* Shared() const {
    if (FCallInline) return nullptr;
    THandler* shared;
    std::memcpy(&shared, FStorage, sizeof shared);
    return shared;
  }
  void SetShared(THandler* shared) { std::memcpy(FStorage, &shared, sizeof shared); }

  // Two words, the callable or the pointer to the shared one, and how to call the first: controls
  // carry a dozen events, nearly all empty, and a control's size is what destroying thousands of
  // them costs.
  alignas(void*) std::byte FStorage[sizeof(void*)] = {};
  void (*FCallInline)(std::byte*, Args...) = nullptr;
};

using TNotifyEvent = TEvent<TObject*>;

}  // namespace bc
