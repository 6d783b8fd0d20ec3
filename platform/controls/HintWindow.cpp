#include <BitmapControls/HintWindow.h>

#include <algorithm>
#include <vector>

namespace bc {

namespace {
// Room between the text and the one-pixel border.
constexpr int kPadX = 3;
constexpr int kPadY = 1;

// The hint's lines: CR LF, LF and CR each end one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      lines.back() += text[i];
      continue;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.emplace_back();
  }
  return lines;
}
}  // namespace

void THintWindow::Activate(const std::string& text, TPoint pointer, const TRect& screen,
                           const TDeviceScale& scale) {
  FText = text;
  FScale = scale;
  const std::vector<std::string> lines = Lines(text);
  TCanvas measure;
  measure.Font = Font;
  int widest = 0;
  for (const std::string& line : lines)
    widest = std::max(widest, measure.TextWidth(line));
  const int lineHeight = measure.TextHeight(text);
  const int w = widest + 2 * (kPadX + 1);
  const int h = lineHeight * static_cast<int>(lines.size()) + 2 * (kPadY + 1);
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
  Paint(lines, lineHeight);
}

TRect THintWindow::DeviceBounds() const {
  return Bounds(FScale.ToDevice(FBounds.Left), FScale.ToDevice(FBounds.Top), FSurface.Width(),
                FSurface.Height());
}

void THintWindow::Paint(const std::vector<std::string>& lines, int lineHeight) {
  if (FSurface.Empty()) return;
  TCanvas canvas;
  canvas.Bind(&FSurface, {0, 0}, Rect(0, 0, FBounds.Width(), FBounds.Height()));
  canvas.Font = Font;
  canvas.Brush.Color = Color;
  canvas.Pen.Color = clWindowFrame;
  canvas.Rectangle(0, 0, FBounds.Width(), FBounds.Height());
  canvas.Brush.Style = bsClear;
  for (size_t i = 0; i < lines.size(); ++i)
    canvas.TextOut(kPadX + 1, kPadY + 1 + static_cast<int>(i) * lineHeight, lines[i]);
}

}  // namespace bc
