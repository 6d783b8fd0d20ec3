#pragma once
// The pop-up hint's window: a small picture of the hint's text in the hint colours, placed on
// the screen near the pointer. The backend shows it in a window of its own that takes no focus.

#include <string>
#include <vector>

#include <BitmapControls/Canvas.h>
#include <BitmapControls/DeviceScale.h>
#include <BitmapControls/Surface.h>
#include <BitmapControls/Types.h>

namespace bc {

class THintWindow {
 public:
  THintWindow() { Font.Color = clInfoText; }
  THintWindow(const THintWindow&) = delete;
  THintWindow& operator=(const THintWindow&) = delete;

  // The space the pointer's cursor takes below its point: the hint goes under it.
  static constexpr int CursorHeight = 20;

  // Lays the text out below and to the right of the pointer's point, moved inside screen where
  // it would not fit (above the pointer when there is no room below), cut at the screen's edges
  // when larger, and paints it at the scale of the form under the pointer, one line under the
  // other (CR LF, LF and CR each end one); the window is as wide as the widest line. Places and
  // sizes are logical.
  void Activate(const std::string& text, TPoint pointer, const TRect& screen,
                const TDeviceScale& scale = {});
  const std::string& Text() const { return FText; }
  // Where the window lies on the screen; and the same in device pixels, as its window and its
  // surface are.
  const TRect& BoundsRect() const { return FBounds; }
  TRect DeviceBounds() const;
  const TSurface& Surface() const { return FSurface; }

  TColor Color = clInfoBk;
  // In clInfoText unless set otherwise.
  TFont Font;

 private:
  void Paint(const std::vector<std::string>& lines, int lineHeight);
  std::string FText;
  TRect FBounds;
  TDeviceScale FScale;
  TSurface FSurface;
};

}  // namespace bc
