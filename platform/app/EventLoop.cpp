#include <BitmapControls/EventLoop.h>

#include <BitmapControls/Application.h>
#include <BitmapControls/Backend.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/FormWindow.h>

namespace bc {

TEventLoop& EventLoop() {
  static TEventLoop loop;
  return loop;
}

void PostMessage(HWND handle, uint32_t msg, intptr_t wParam, intptr_t lParam) {
  EventLoop().PostMessage(handle, msg, wParam, lParam);
}

HWND TEventLoop::AllocateHandle(TWinControl* control) {
  const HWND h = FNextHandle++;
  FHandles[h] = control;
  return h;
}

void TEventLoop::ReleaseHandle(HWND handle) {
  FHandles.erase(handle);
}

TWinControl* TEventLoop::FindControl(HWND handle) const {
  auto it = FHandles.find(handle);
  return it == FHandles.end() ? nullptr : it->second;
}

void TEventLoop::PostMessage(HWND handle, uint32_t msg, intptr_t wParam, intptr_t lParam) {
  FPosted.push_back({handle, msg, wParam, lParam});
}

uint32_t TEventLoop::AddTimer(TTimer* timer, uint32_t intervalMs) {
  if (TimerCount() >= FTimerLimit || intervalMs == 0) return 0;
  uint32_t slot;
  if (!FFreeTimerSlots.empty()) {
    slot = FFreeTimerSlots.back();
    FFreeTimerSlots.pop_back();
  } else {
    if (FTimers.size() >= kSlotMask) return 0;
    slot = static_cast<uint32_t>(FTimers.size());
    FTimers.emplace_back();
  }
  TTimerEntry& e = FTimers[slot];
  e.Id = (((e.Id >> kSlotBits) + 1) << kSlotBits) | (slot + 1);
  e.Timer = timer;
  e.Interval = intervalMs;
  e.Due = Backend().Now() + intervalMs;
  FDue.push({e.Due, e.Id});
  return e.Id;
}

TEventLoop::TTimerEntry* TEventLoop::FindTimer(uint32_t id) {
  const uint32_t slot = (id & kSlotMask) - 1;
  if (slot >= FTimers.size()) return nullptr;
  TTimerEntry& e = FTimers[slot];
  return e.Timer && e.Id == id ? &e : nullptr;
}

void TEventLoop::KillTimer(uint32_t id) {
  TTimerEntry* e = FindTimer(id);
  if (!e) return;
  e->Timer = nullptr;
  FFreeTimerSlots.push_back((id & kSlotMask) - 1);
}

std::optional<uint64_t> TEventLoop::NextTimerDue() {
  while (!FDue.empty()) {
    const TDue top = FDue.top();
    const TTimerEntry* e = FindTimer(top.Id);
    if (e && e->Due == top.Due) return top.Due;
    FDue.pop();  // killed or rescheduled
  }
  return std::nullopt;
}

bool TEventLoop::DispatchPosted() {
  if (FPosted.empty()) return false;
  // Messages posted while these are handled wait for the next round.
  std::deque<TPosted> batch;
  batch.swap(FPosted);
  for (const TPosted& m : batch) {
    const TComponentRef<TWinControl> target(FindControl(m.Handle));
    if (!target) continue;
    try {
      target->Perform(m.Msg, m.WParam, m.LParam);
    } catch (...) {
      Application->HandleException(target);
    }
  }
  return true;
}

bool TEventLoop::FireDueTimers() {
  const uint64_t now = Backend().Now();
  bool fired = false;
  while (auto due = NextTimerDue()) {
    if (*due > now) break;
    const uint32_t id = FDue.top().Id;
    FDue.pop();
    TTimerEntry& e = *FindTimer(id);
    // Missed ticks are not delivered: one tick now, the next on the original grid.
    const uint64_t missed = (now - e.Due) / e.Interval;
    e.Due += (missed + 1) * e.Interval;
    FDue.push({e.Due, id});
    fired = true;
    // The timer may be destroyed, or others created (moving the slots), inside its own tick.
    e.Timer->Tick();
  }
  return fired;
}

bool TEventLoop::ProcessOnce() {
  bool did = DispatchPosted();
  did = Backend().DeliverInput() || did;
  did = FireDueTimers() || did;
  if (did) return true;
  const bool painted = TFormWindow::PaintAllPending();
  TFormWindow::PresentAll();
  if (OnIdle) OnIdle();
  // Idle processing may have asked for more (a highlight that starts on the pointer's entry).
  return painted || !FPosted.empty() || TFormWindow::AnyPending();
}

void TEventLoop::ProcessMessages() {
  // A control that keeps asking for work (a paint that always invalidates again) must not hang
  // the caller: after this many rounds the rest waits for the next call.
  for (int round = 0; round < 10000; ++round)
    if (!ProcessOnce()) return;
}

void TEventLoop::HandleMessage() {
  if (!ProcessOnce()) Backend().Wait(NextTimerDue());
}

}  // namespace bc
