// A round PNG button with soft edges over a panel picture: the README's picture of pictures with
// alpha. The button's strip is drawn here, written as a PNG file and loaded by name, as a
// program would load an artist's file:
//   soft_button
// Escape closes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <BitmapControls/Application.h>
#include <BitmapControls/Backend.h>
#include <BitmapControls/BtnAni.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/PanelBmp.h>
#include <BitmapControls/SdlBackend.h>

using namespace bc;

namespace {

constexpr const char* kCaption = "Soft edges";
constexpr int kClientWidth = 240, kClientHeight = 120;
constexpr int kLook = 56;
constexpr double kRadius = 24, kEdge = 2.5;

uint8_t Channel(double v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

// Diagonal boards of two browns with a grain: the panel picture, opaque.
std::unique_ptr<TBitmap> PanelPicture() {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(kClientWidth, kClientHeight);
  for (int y = 0; y < kClientHeight; ++y)
    for (int x = 0; x < kClientWidth; ++x) {
      const bool dark = ((x + y) / 24) % 2 == 1;
      const double grain = 10 * std::sin(0.9 * y + 0.15 * x) + 6 * std::sin(0.31 * x);
      const double base = dark ? 110 : 150;
      b->Canvas()->SetPixel(
          x, y,
          RGB(Channel(base + grain), Channel(base * 0.7 + grain), Channel(base * 0.45 + grain)));
    }
  return b;
}

// The four looks, disabled, pressed, highlighted and resting: a shaded disc whose edge fades
// out over a few pixels, and a soft shadow below it.
std::unique_ptr<TPngImage> ButtonStrip() {
  const TColor looks[] = {RGB(150, 150, 150), RGB(20, 110, 60), RGB(90, 220, 140),
                          RGB(40, 170, 95)};
  auto strip = std::make_unique<TPngImage>();
  strip->SetSize(4 * kLook, kLook);
  for (int look = 0; look < 4; ++look)
    for (int y = 0; y < kLook; ++y)
      for (int x = 0; x < kLook; ++x) {
        const double dx = x + 0.5 - kLook / 2.0, dy = y + 0.5 - kLook / 2.0;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double disc = std::clamp((kRadius - d) / kEdge + 0.5, 0.0, 1.0);
        const double sd = std::sqrt(dx * dx + (dy - 3) * (dy - 3));
        const double shadow = 0.45 * std::clamp((kRadius + 3 - sd) / 6, 0.0, 1.0);
        const double alpha = disc + shadow * (1 - disc);
        // Light from the top left; the shadow is black.
        const double light = 1.25 - 0.5 * (dx + dy + kRadius) / (2 * kRadius);
        const TColor c = looks[look];
        const double k = alpha > 0 ? disc / alpha : 0;
        const int px = look * kLook + x;
        strip->Canvas()->SetPixel(
            px, y,
            RGB(Channel(GetRValue(c) * light * k), Channel(GetGValue(c) * light * k),
                Channel(GetBValue(c) * light * k)));
        strip->SetAlpha(px, y, static_cast<int>(alpha * 255 + 0.5));
      }
  return strip;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "soft_button: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main() {
  std::string error;
  if (!InstallSdlBackend(error)) return Fail(error);
  // A folder of our own, so that no other user's file can stand in for the strip.
  std::string folder = (std::filesystem::temp_directory_path() / "soft_button-XXXXXX").string();
  if (!mkdtemp(folder.data())) return Fail("cannot make a temporary folder");
  const std::string file = folder + "/strip.png";
  try {
    SaveGraphicToFile(*ButtonStrip(), file);
  } catch (const Exception& e) {
    return Fail(e.Message());
  }

  auto* form = new TForm(Application);
  Application->Title = kCaption;
  Application->SetMainForm(form);
  form->SetCaption(kCaption);
  form->SetBounds(100, 100, 0, 0);
  form->SetClientSize(kClientWidth, kClientHeight);

  auto* panel = new TPanelBmp(form);
  panel->SetParent(form);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(0, 0, kClientWidth, kClientHeight);
  TPicture boards;
  boards.SetGraphic(PanelPicture().get());
  panel->SetPicture(&boards);

  auto* button = new TBtnAni(panel);
  button->SetParent(panel);
  button->SetFrameCount(4);
  try {
    button->SetFileName(file);
  } catch (const Exception& e) {
    Application->DestroyForms();
    SetBackend(nullptr);
    return Fail(e.Message());
  }
  button->SetLeft((kClientWidth - kLook) / 2);
  button->SetTop((kClientHeight - kLook) / 2);

  form->OnKeyDown = [form](TObject*, uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) form->Close();
  };
  try {
    form->Show();
  } catch (const Exception& e) {
    Application->DestroyForms();
    SetBackend(nullptr);
    return Fail("no display available (" + e.Message() + ")");
  }
  Application->Run();
  SetBackend(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
