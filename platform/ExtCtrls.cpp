/*
 * Keeps a timer registered with the event loop while its interval, enabled flag and handler all
 * allow it, registering afresh when one of them changes.
 */
#include "ExtCtrls.h"

#include "EventLoop.h"
#include "Forms.h"
#include "SysUtils.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  // With the flag cleared, UpdateTimer only unregisters, so the loop is not left holding a
  // destroyed timer.
  FEnabled = false;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (FId) EventLoop().KillTimer(FId);
  FId = 0;
  if (FInterval != 0 && FEnabled && FOnTimer) {
    FId = EventLoop().AddTimer(this, FInterval);
    if (!FId) throw EOutOfResources("Not enough timers available");
  }
}

void TTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t value) {
  if (value == FInterval) return;
  FInterval = value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value) {
  FOnTimer = std::move(value);
  UpdateTimer();
}

void TTimer::Tick() {
  try {
    FOnTimer(this);
  } catch (...) {
    Application->HandleException(this);
  }
}
