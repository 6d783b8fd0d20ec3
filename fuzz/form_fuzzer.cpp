// The text as a form description, read into a headless form with the demonstration's classes,
// shown, painted, toured by the pointer and the clock, written out and read back, destroyed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <BitmapControls/Application.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/ComboBox.h>
#include <BitmapControls/Edit.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/FormText.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/HeadlessBackend.h>
#include <BitmapControls/ImageAni.h>
#include <BitmapControls/Label.h>
#include <BitmapControls/ListBox.h>
#include <BitmapControls/Panel.h>
#include <BitmapControls/PanelBmp.h>
#include <BitmapControls/Streaming.h>

using namespace bc;

namespace {

// The demonstration form's shape: its handlers and fields by name, with handlers that only
// count, so that any description can link to them.
class TFuzzForm : public TForm {
 public:
  explicit TFuzzForm(TComponent* AOwner) : TForm(AOwner) {
    PublishField("PanelBmp1", PanelBmp1);
    PublishField("BtnAni1", BtnAni1);
    PublishField("Label1", Label1);
    PublishField("PanelHint", PanelHint);
    for (const char* name : {"FormCreate", "BtnClick", "BtnLeave", "BtnEnter"})
      PublishMethod<TNotifyEvent>(name, [this](TObject*) { ++Calls; });
  }
  const char* ClassName() const override { return "TForm1"; }
  TPanelBmp* PanelBmp1 = nullptr;
  TBtnAni* BtnAni1 = nullptr;
  TLabel* Label1 = nullptr;
  TPanel* PanelHint = nullptr;
  int Calls = 0;
};

void Tour(TCustomForm& form, THeadlessBackend& headless) {
  form.Show();
  EventLoop().ProcessMessages();
  // Over the part of the form a tour can cover in a moment.
  for (int y = 2; y < std::min(form.ClientHeight(), 360); y += 23)
    for (int x = 3; x < std::min(form.ClientWidth(), 480); x += 29) {
      headless.MouseMove(form, x, y);
      if ((x + y) % 3 == 0) headless.Click(form, x, y);
    }
  headless.MouseDown(form, mbLeft, 5, 5);
  headless.Advance(700);
  headless.MouseUp(form, mbLeft, 400, 300);
  headless.MouseLeave(form);
  headless.Advance(700);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterClass<TPanel>("TPanel");
  RegisterClass<TLabel>("TLabel");
  RegisterClass<TPanelBmp>("TPanelBmp");
  RegisterClass<TBtnAni>("TBtnAni");
  RegisterClass<TImageAni>("TImageAni");
  RegisterClass<TListBox>("TListBox");
  RegisterClass<TComboBox>("TComboBox");
  RegisterClass<TEdit>("TEdit");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THeadlessBackend& headless = InstallHeadlessBackend();
  EventLoop().SetTimerLimit(100);
  Application->ResetTerminated();
  Application->OnException = nullptr;
  SoundsOn = true;
  GroupSyncEnabled = true;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path startDir = std::filesystem::current_path();
  // Names in a description are relative to a folder of a few files the controls can load (a
  // strip, a broken bitmap, a sound), read only; the fuzzer's own paths are relative to the
  // folder it was started in.
  std::filesystem::current_path(FORM_FUZZER_FILES);

  auto* form = new TFuzzForm(Application);
  bool read = true;
  try {
    form->LoadDescription(text);
  } catch (const Exception&) {
    read = false;
  }
  if (!GroupSyncEnabled) std::abort();
  Tour(*form, headless);
  if (read) {
    // What the writer writes, the reader reads.
    const std::string written = WriteComponent(*form);
    auto* again = new TFuzzForm(Application);
    try {
      again->LoadDescription(written);
    } catch (const EReadError&) {
      std::abort();
    } catch (const Exception&) {
      // A file named by the description may not load; that is the file's fault.
    }
    EventLoop().ProcessMessages();
  }
  Application->DestroyForms();
  SetBackend(nullptr);
  std::filesystem::current_path(startDir);
  return 0;
}
