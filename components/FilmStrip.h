#pragma once
// Where the frames of a film strip lie. FrameCount frames of equal size, FramesPerRow of them to
// a row (0: all in one row), frame 0 at the top left, then left to right and top to bottom; the
// remainder of each division belongs to no frame. Painting, sizing and hit testing all ask here.
// Everything is in the picture's own pixels: in a variant drawn at a higher density a frame lies
// at density times its place (TPictureVariant::Part), so its logical size is the same.

#include <cstdint>

#include <BitmapControls/Types.h>

namespace bc {

struct TFilmStrip {
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t FrameCount = 1;
  int32_t FramesPerRow = 0;

  int32_t Columns() const { return FramesPerRow > 0 ? FramesPerRow : FrameCount; }
  int32_t Rows() const { return (FrameCount + Columns() - 1) / Columns(); }
  // 0 when the picture is narrower (lower) than its columns (rows).
  int32_t FrameWidth() const { return PictureWidth / Columns(); }
  int32_t FrameHeight() const { return PictureHeight / Rows(); }
  // Where a frame lands in the control.
  TRect Cell() const { return Rect(0, 0, FrameWidth(), FrameHeight()); }
  // Where frame lies in the picture. A frame past the last lies beyond the right edge, so that
  // nothing of the picture is shown for it.
  TRect Source(int32_t frame) const {
    const int32_t w = FrameWidth(), h = FrameHeight();
    if (FramesPerRow <= 0) return Rect(frame * w, 0, frame * w + w, h);
    if (frame >= FrameCount) return Rect(PictureWidth, 0, PictureWidth + w, h);
    const int32_t left = frame % FramesPerRow * w, top = frame / FramesPerRow * h;
    return Rect(left, top, left + w, top + h);
  }
  // The part of frame's source that lies in the picture, the only part that is drawn.
  TRect Shown(int32_t frame) const {
    return Source(frame).Intersection(Rect(0, 0, PictureWidth, PictureHeight));
  }
};

}  // namespace bc
