/*
 * Keeps one timer of the control host in step with the enabled flag, interval and handler: the
 * setters end in UpdateTimer, which drops the old registration and adds a new one if all three
 * allow ticking.
 */
#include <BitmapControls/ExtCtrls.h>

#include <BitmapControls/ControlHost.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  FEnabled = false;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (FId) ControlHost().KillTimer(FId);
  // Cleared before AddTimer, so an exception there leaves no dead id to be killed later.
  FId = 0;
  if (FInterval != 0 && FEnabled && FOnTimer) {
    FId = ControlHost().AddTimer(this, FInterval);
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
  // The handler may destroy the timer: the error then has no sender.
  const TComponentRef self(this);
  try {
    FOnTimer(this);
  } catch (...) {
    ControlHost().HandleException(self);
  }
}

}  // namespace bc
