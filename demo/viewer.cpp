// bcview, the film-strip viewer: a strip playing in a loop over a checkerboard, where its alpha
// shows (kUsage says how to call it).

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include <BitmapControls/Application.h>
#include <BitmapControls/Backend.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/Image.h>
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
constexpr const char* kUsage =
    "usage: bcview [STRIP [FRAME_COUNT [FRAMES_PER_ROW]]]\n"
    "Plays a film strip in a loop over a checkerboard, where its alpha shows.\n"
    "  STRIP           a picture of any format the controls read (BMP, PNG, JPEG, WebP, GIF,\n"
    "                  TGA, QOI); a bitmap is drawn transparently, by the colour of its\n"
    "                  bottom-left pixel; without one, the sample strip of the build\n"
    "  FRAME_COUNT     the frames in the strip, 1 to 999 (10)\n"
    "  FRAMES_PER_ROW  the layout: 0 one row (the default), 1 one column, more a grid\n"
    "Space pauses and resumes, Escape closes.\n";
constexpr int kMargin = 40;
constexpr int kMinClientWidth = 240;
constexpr int kMinClientHeight = 140;
constexpr int kSquare = 8;

// Light and dark grey squares, as picture editors show what has no colour.
std::unique_ptr<TBitmap> Checkerboard(int width, int height) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(width, height);
  TCanvas* c = b->Canvas();
  for (int y = 0; y < height; y += kSquare)
    for (int x = 0; x < width; x += kSquare) {
      c->Brush.Color =
          (x / kSquare + y / kSquare) % 2 ? RGB(0x99, 0x99, 0x99) : RGB(0xCC, 0xCC, 0xCC);
      c->FillRect(Bounds(x, y, kSquare, kSquare));
    }
  return b;
}

// A whole number from min to max, or a message saying what it must be.
bool ParseNumber(const std::string& arg, int min, int max, int& value) {
  const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
  return ec == std::errc() && end == arg.data() + arg.size() && value >= min && value <= max;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "bcview: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // An option we do not know, too many arguments, or no strip where the sample is not at hand
  // (an installed viewer).
  if (argc > 4 || (first.size() > 1 && first[0] == '-') ||
      (argc == 1 && !FileExists(VIEWER_DEFAULT_STRIP))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string fileName = argc > 1 ? first : VIEWER_DEFAULT_STRIP;
  int frames = 10, framesPerRow = 0;
  if (argc > 2 && !ParseNumber(argv[2], 1, 999, frames))
    return Fail("the frame count must be a number from 1 to 999, not \"" + std::string(argv[2]) +
                "\"");
  if (argc > 3 && !ParseNumber(argv[3], 0, 999, framesPerRow))
    return Fail("the frames per row must be a number from 0 to 999, not \"" + std::string(argv[3]) +
                "\"");

  std::string error;
  if (!InstallSdlBackend(error)) return Fail(error);

  auto* form = new TForm(Application);
  Application->Title = kCaption;
  Application->SetMainForm(form);
  form->SetCaption(kCaption);
  form->SetColor(RGB(0x2E, 0x7D, 0x6E));

  auto* checkerboard = new TImage(form);
  checkerboard->SetParent(form);
  auto* ani = new TImageAni(form);
  ani->SetParent(form);
  ani->SetFramesPerRow(framesPerRow);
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
  // A bitmap without alpha is keyed by its bottom-left colour; a picture with alpha needs no key.
  const TGraphic* shown = ani->Picture()->Graphic();
  ani->SetTransparent(!shown->HasAlpha() && !dynamic_cast<const TPngImage*>(shown));
  ani->SetInterval(100);
  ani->SetLoop(true);
  // The keys, told where the pointer rests.
  ani->SetHint("Space pauses, Escape closes");
  ani->SetShowHint(true);

  const int clientWidth = std::max(ani->Width() + 2 * kMargin, kMinClientWidth);
  const int clientHeight = std::max(ani->Height() + 2 * kMargin, kMinClientHeight);
  form->SetBounds(100, 100, 0, 0);
  form->SetClientSize(clientWidth, clientHeight);
  checkerboard->SetBounds(0, 0, clientWidth, clientHeight);
  checkerboard->Picture()->SetGraphic(Checkerboard(clientWidth, clientHeight).get());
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
