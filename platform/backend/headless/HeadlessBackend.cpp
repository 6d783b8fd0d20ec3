#include "HeadlessBackend.h"

#include "EventLoop.h"

void THeadlessBackend::Present(TCustomForm&, const std::vector<TRect>& rects) {
  Presented.insert(Presented.end(), rects.begin(), rects.end());
}

void THeadlessBackend::ModalStarted(TCustomForm& form) {
  if (auto* box = dynamic_cast<TMessageBox*>(&form))
    Boxes.push_back({box->Caption(), box->Text(), box->Kind()});
  if (OnModal) OnModal(form);
  if (form.ModalResult() == mrNone) form.SetModalResult(mrOk);
}

void THeadlessBackend::Advance(uint64_t ms) {
  const uint64_t target = FNow + ms;
  EventLoop().ProcessMessages();
  while (auto due = EventLoop().NextTimerDue()) {
    if (*due > target) break;
    FNow = std::max(FNow, *due);
    EventLoop().ProcessMessages();
  }
  FNow = target;
  EventLoop().ProcessMessages();
}

THeadlessBackend& InstallHeadlessBackend() {
  auto backend = std::make_unique<THeadlessBackend>();
  THeadlessBackend& ref = *backend;
  SetBackend(std::move(backend));
  return ref;
}
