#include <BitmapControls/HintWindow.h>

#include <algorithm>

namespace bc {

namespace {
// Room between the text and the one-pixel border.
constexpr int kPadX = 3;
constexpr int kPadY = 1;
}  // namespace

void THintWindow::Activate(const std::string& text, TPoint pointer, const TRect& screen,
                           const TDeviceScale& scale) {
  FText = text;
  FScale = scale;
  TCanvas measure;
  measure.Font = Font;
  const int w = measure.TextWidth(text) + 2 * (kPadX + 1);
  const int h = measure.TextHeight(text) + 2 * (kPadY + 1);
  int x = pointer.X, y = pointer.Y + CursorHeight;
  if (x + w > screen.Right) x = screen.Right - w;
  if (y + h > screen.Bottom) y = pointer.Y - h;
  x = std::max(x, screen.Left);
  y = std::max(y, screen.Top);
  // A hint larger than the screen is cut at its edges.
  FBounds = Bounds(x, y, w, h).Intersection(screen);
  FSurface =
      TSurface::Create(scale.ToDevice(FBounds.Width()), scale.ToDevice(FBounds.Height()), Color);
  FSurface.SetScale(scale);
  Paint();
}

TRect THintWindow::DeviceBounds() const {
  return Bounds(FScale.ToDevice(FBounds.Left), FScale.ToDevice(FBounds.Top), FSurface.Width(),
                FSurface.Height());
}

void THintWindow::Paint() {
  if (FSurface.Empty()) return;
  TCanvas canvas;
  canvas.Bind(&FSurface, {0, 0}, Rect(0, 0, FBounds.Width(), FBounds.Height()));
  canvas.Font = Font;
  canvas.Brush.Color = Color;
  canvas.Pen.Color = clWindowFrame;
  canvas.Rectangle(0, 0, FBounds.Width(), FBounds.Height());
  canvas.Brush.Style = bsClear;
  canvas.TextOut(kPadX + 1, kPadY + 1, FText);
}

}  // namespace bc
