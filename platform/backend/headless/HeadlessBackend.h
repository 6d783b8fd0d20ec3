#pragma once
// The backend of the tests: forms paint into offscreen surfaces, the clock moves only when a test
// advances it, message boxes are recorded and closed at once, sounds are recorded by name.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Backend.h"
#include "Dialogs.h"

struct TRecordedBox {
  std::string Caption;
  std::string Text;
  TMsgDlgType Kind;
};

class THeadlessBackend : public TBackend {
 public:
  uint64_t Now() override { return FNow; }
  void Wait(std::optional<uint64_t>) override {}
  bool DeliverInput() override { return false; }
  void ShowForm(TCustomForm&) override {}
  void HideForm(TCustomForm&) override {}
  void FormChanged(TCustomForm&) override {}
  void Present(TCustomForm&, const std::vector<TRect>& rects) override;
  void ModalStarted(TCustomForm& form) override;
  void PlaySound(const std::string& name) override { Sounds.push_back(name); }

  // Runs the loop through every timer deadline up to now + ms, in order.
  void Advance(uint64_t ms);

  std::vector<TRecordedBox> Boxes;
  // Runs while a modal form is open, before it is closed; the loop goes on meanwhile.
  std::function<void(TCustomForm&)> OnModal;
  std::vector<std::string> Sounds;
  // Every rectangle presented, in order.
  std::vector<TRect> Presented;

 private:
  uint64_t FNow = 1000;
};

// Installs a fresh headless backend and gives it.
THeadlessBackend& InstallHeadlessBackend();
