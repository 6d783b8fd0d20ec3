// A round button whose strip has soft edges: clicked only where at least half of it shows.

#include "BtnAniProbe.h"

namespace {

class BtnAniAlpha : public BtnAniTest {};

TEST_F(BtnAniAlpha, ARoundButtonIsPressedOnlyWhereItShows) {
  // Four 20 x 20 looks: a disc of radius 6 (opaque), a ring to radius 9 at alpha 64, clear
  // beyond.
  TPngImage strip;
  strip.SetSize(80, 20);
  for (int look = 0; look < 4; ++look)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        strip.Canvas()->SetPixel(20 * look + x, y, FrameColor(look));
        const int d2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
        strip.SetAlpha(20 * look + x, y, d2 <= 36 ? 255 : d2 <= 81 ? 64 : 0);
      }
  auto* b = NewButtonOf(strip, bbBtn, 4, 10, 10, nullptr);
  Settle();
  struct Case {
    const char* name;
    int x, y;
    bool pressed;
  };
  const std::vector<Case> cases{
      {"the centre", 10, 10, true},
      {"the soft ring", 10, 18, false},
      {"the clear corner", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headless->MouseMove(*Form, 10 + c.x, 10 + c.y);
    Headless->MouseDown(*Form, mbLeft, 10 + c.x, 10 + c.y);
    Settle();
    EXPECT_EQ(b->Frame() == plPressed, c.pressed);
    Headless->MouseUp(*Form, mbLeft, 10 + c.x, 10 + c.y);
    MoveAway();
    Settle();
    b->SetDown(false);
    Settle();
  }
}

}  // namespace
