#pragma once
// The one message loop of the GUI thread: posted messages first, then input, then timers by
// deadline; when nothing else is pending, the forms paint and idle processing runs.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

#include <BitmapControls/Messages.h>

namespace bc {

class TWinControl;
class TTimer;

class TEventLoop {
 public:
  // Windows that can receive posted messages; a message for a window that is gone is dropped.
  HWND AllocateHandle(TWinControl* control);
  void ReleaseHandle(HWND handle);
  TWinControl* FindControl(HWND handle) const;
  void PostMessage(HWND handle, uint32_t msg, intptr_t wParam, intptr_t lParam);

  // A timer ticks on its start time plus whole multiples of its interval; a late tick is
  // delivered once and the next falls on the same grid. 0 when no timer can be had.
  uint32_t AddTimer(TTimer* timer, uint32_t intervalMs);
  void KillTimer(uint32_t id);
  size_t TimerCount() const { return FTimers.size() - FFreeTimerSlots.size(); }
  void SetTimerLimit(size_t limit) { FTimerLimit = limit; }
  size_t TimerLimit() const { return FTimerLimit; }
  std::optional<uint64_t> NextTimerDue();

  // Called after paints whenever the queue has run empty.
  std::function<void()> OnIdle;

  // One round of work; false when there was nothing to do.
  bool ProcessOnce();
  // Rounds until nothing is left to do now.
  void ProcessMessages();
  // One round, or a wait for input or the next timer when there is nothing to do.
  void HandleMessage();

 private:
  // A timer's id names its slot (the low bits, plus one) and how often the slot was taken
  // before, so that an id of a killed timer never names the one that took its slot.
  static constexpr uint32_t kSlotBits = 24, kSlotMask = (1u << kSlotBits) - 1;
  struct TTimerEntry {
    TTimer* Timer = nullptr;  // none: the slot is free
    uint32_t Id = 0;
    uint32_t Interval = 0;
    uint64_t Due = 0;
  };
  struct TDue {
    uint64_t Due;
    uint32_t Id;
    bool operator>(const TDue& o) const { return Due != o.Due ? Due > o.Due : Id > o.Id; }
  };
  struct TPosted {
    HWND Handle;
    uint32_t Msg;
    intptr_t WParam, LParam;
  };

  TTimerEntry* FindTimer(uint32_t id);
  bool DispatchPosted();
  bool FireDueTimers();
  bool PaintForms();

  std::unordered_map<HWND, TWinControl*> FHandles;
  HWND FNextHandle = 1;
  std::deque<TPosted> FPosted;
  // Slots rather than a map: the loop looks its next timer up several times a round, and a
  // slot is one cache line where a map's node is two, rarely in the cache after a frame's wait.
  std::vector<TTimerEntry> FTimers;
  std::vector<uint32_t> FFreeTimerSlots;
  std::priority_queue<TDue, std::vector<TDue>, std::greater<TDue>> FDue;
  size_t FTimerLimit = 10000;
};

TEventLoop& EventLoop();
void PostMessage(HWND handle, uint32_t msg, intptr_t wParam, intptr_t lParam);

}  // namespace bc
