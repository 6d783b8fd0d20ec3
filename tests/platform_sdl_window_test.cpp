// The desktop backend on SDL's dummy video driver: a form's pixels lie in its window's memory, and
// what it paints reaches the window through changes of the window's size, hiding, and the
// backend going before the form. Under the sanitizer a form left in freed memory fails here.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <BitmapControls/Application.h>
#include <BitmapControls/EventLoop.h>
#include <BitmapControls/FormWindow.h>
#include <BitmapControls/Forms.h>
#include <BitmapControls/HeadlessBackend.h>
#include <BitmapControls/SdlBackend.h>
#include <BitmapControls/SdlDesktop.h>

using namespace bc;

namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    unsetenv("BC_SCALE");
    std::string error;
    ASSERT_TRUE(InstallSdlBackend(error)) << error;
    Sdl = static_cast<TSdlBackend*>(InstalledBackend());
    Application->ResetTerminated();
    Form = new TForm(Application);
    Form->SetClientSize(120, 80);
    Form->SetColor(clRed);
    Form->Show();
    Settle();
  }
  void TearDown() override {
    Application->DestroyForms();
    SetBackend(nullptr);
  }

  void Settle() { EventLoop().ProcessMessages(); }
  SDL_Window* Window() const { return Sdl->WindowOf(*Form); }
  // Only once the backend presented: asking for an invalid window surface frees its memory.
  SDL_Surface* WindowSurface() const { return SDL_GetWindowSurface(Window()); }
  TColor Shown(int x, int y) const {
    const SDL_Surface* s = WindowSurface();
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    uint32_t pixel;
    std::memcpy(&pixel, row + x * 4, 4);
    return TSurface::UnmapPixel(pixel);
  }
  // The whole client area shows c, and the form's pixels are the window's.
  void ExpectShowsAll(TColor c, int w, int h) {
    const SDL_Surface* s = WindowSurface();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, w);
    ASSERT_EQ(s->h, h);
    EXPECT_TRUE(Form->Surface().LiesIn(s->pixels));
    for (const auto& [x, y] :
         {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}}) {
      EXPECT_EQ(Shown(x, y), ColorToRGB(c)) << x << ", " << y;
      EXPECT_EQ(Form->Surface().Pixel(x, y), ColorToRGB(c)) << x << ", " << y;
    }
  }

  TSdlBackend* Sdl = nullptr;
  TForm* Form = nullptr;
};

TEST_F(SdlWindowTest, TheFormPaintsStraightIntoItsWindow) {
  ExpectShowsAll(clRed, 120, 80);
  Form->SetColor(clBlue);
  Settle();
  ExpectShowsAll(clBlue, 120, 80);
}

TEST_F(SdlWindowTest, TheFormFollowsItsWindowThroughSizeChanges) {
  struct TCase {
    int W, H;
  };
  for (const TCase c : {TCase{200, 150}, TCase{60, 40}, TCase{60, 40}, TCase{120, 80}}) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
    Form->SetClientSize(c.W, c.H);
    Form->SetColor(Form->Color() == clRed ? clLime : clRed);
    Settle();
    ExpectShowsAll(Form->Color(), c.W, c.H);
  }
}

TEST_F(SdlWindowTest, MemoryThatSdlRemakesUnderTheFormLosesNothing) {
  // The window system gives the window a new size; SDL takes its memory for invalid and frees it
  // at the next request for it, while a frame is painted and presented before the form hears.
  SDL_SetWindowSize(Window(), 150, 90);
  Form->Surface().Fill(Rect(0, 0, 10, 10), clLime);
  Form->InvalidateRect(Rect(100, 60, 120, 80));
  TFormWindow::PaintAllPending();
  TFormWindow::PresentAll();
  // The corner drawn outside a paint stays in the form's pixels, and what was presented shows.
  EXPECT_FALSE(Form->Surface().LiesIn(WindowSurface()->pixels));
  EXPECT_EQ(Form->Surface().Pixel(5, 5), clLime);
  EXPECT_EQ(Form->Surface().Pixel(110, 70), clRed);
  EXPECT_EQ(Shown(110, 70), clRed);
  // Then the form takes the new size and lies in the new memory.
  Settle();
  ExpectShowsAll(clRed, 150, 90);
}

TEST_F(SdlWindowTest, AHiddenFormKeepsItsPixelsAndShowsThemAgain) {
  Form->Hide();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Form->Surface().Pixel(119, 79), clRed);
  Form->Show();
  Settle();
  ExpectShowsAll(clRed, 120, 80);
}

TEST_F(SdlWindowTest, AFormOutlivesItsBackendWithItsPixels) {
  InstallHeadlessBackend();
  EXPECT_EQ(Form->Surface().Pixel(0, 0), clRed);
  EXPECT_EQ(Form->Surface().Pixel(119, 79), clRed);
}

}  // namespace
