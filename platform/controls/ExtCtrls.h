#pragma once
// The timer component.

#include <cstdint>

#include <BitmapControls/Classes.h>
#include <BitmapControls/Events.h>

namespace bc {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  const char* ClassName() const override { return "TTimer"; }

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // The timer ticks once it has a handler and a non-zero interval; EOutOfResources "Not enough
  // timers available" when the loop has none left.
  void SetOnTimer(TNotifyEvent value);

  // Called by the loop: runs the handler; an error escaping it goes to the application's error
  // reporting and the timer keeps ticking.
  void Tick();

 private:
  void UpdateTimer();
  bool FEnabled = true;
  uint32_t FInterval = 1000;
  TNotifyEvent FOnTimer;
  uint32_t FId = 0;
};

}  // namespace bc
