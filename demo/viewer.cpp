// Shows a film strip playing in a loop, transparently over a coloured form:
//   bitmap_viewer [STRIP.bmp [FRAME_COUNT]]
// Space pauses and resumes, Escape closes.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include <BitmapControls/Application.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/ImageAni.h>
#include <BitmapControls/Picture.h>
#include <BitmapControls/SdlBackend.h>
#include <BitmapControls/SysUtils.h>

using namespace bc;

#ifndef VIEWER_DEFAULT_STRIP
#define VIEWER_DEFAULT_STRIP "viewer_strip.bmp"
#endif

namespace {

constexpr const char* kCaption = "TImageAni viewer";
constexpr int kMargin = 40;
constexpr int kMinClientWidth = 240;
constexpr int kMinClientHeight = 140;

int Fail(const std::string& message) {
  std::fprintf(stderr, "bitmap_viewer: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3) {
    std::fprintf(stderr, "usage: bitmap_viewer [STRIP.bmp [FRAME_COUNT]]\n");
    return 2;
  }
  const std::string fileName = argc > 1 ? argv[1] : VIEWER_DEFAULT_STRIP;
  int frames = 10;
  if (argc > 2) {
    const std::string arg = argv[2];
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), frames);
    if (ec != std::errc() || end != arg.data() + arg.size() || frames < 1 || frames > 999)
      return Fail("the frame count must be a number from 1 to 999, not \"" + arg + "\"");
  }

  std::string error;
  if (!InstallSdlBackend(error)) return Fail(error);

  auto* form = new TForm(Application);
  Application->Title = kCaption;
  Application->SetMainForm(form);
  form->SetCaption(kCaption);
  form->SetColor(RGB(0x2E, 0x7D, 0x6E));

  auto* ani = new TImageAni(form);
  ani->SetParent(form);
  try {
    // The control quietly empties itself for a missing file; the loader says why.
    if (!FileExists(fileName)) TPicture().LoadFromFile(fileName);
    ani->SetFileName(fileName);
    if (ani->Picture()->Width() == 0) throw EInvalidGraphic("\"" + fileName + "\" is empty");
  } catch (const Exception& e) {
    Application->DestroyForms();
    SetBackend(nullptr);
    return Fail(e.Message());
  }
  ani->SetFrameCount(frames);
  ani->SetTransparent(true);
  ani->SetInterval(100);
  ani->SetLoop(true);

  const int clientWidth = std::max(ani->Width() + 2 * kMargin, kMinClientWidth);
  const int clientHeight = std::max(ani->Height() + 2 * kMargin, kMinClientHeight);
  form->SetBounds(100, 100, 0, 0);
  form->SetClientSize(clientWidth, clientHeight);
  ani->SetLeft((clientWidth - ani->Width()) / 2);
  ani->SetTop((clientHeight - ani->Height()) / 2);

  form->OnKeyDown = [form, ani](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) {
      form->Close();
    } else if (key == VK_SPACE) {
      ani->SetPlay(!ani->Play());
      form->SetCaption(ani->Play() ? kCaption : std::string(kCaption) + " (paused)");
    }
  };

  try {
    form->Show();
  } catch (const Exception& e) {
    // Without a window there is nothing to show: the same as having no display.
    Application->DestroyForms();
    SetBackend(nullptr);
    return Fail("no display available (" + e.Message() + ")");
  }
  ani->SetPlay(true);
  Application->Run();
  SetBackend(nullptr);
  return 0;
}
