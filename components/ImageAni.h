#pragma once
// TImageAni shows one frame of a film strip (frames of equal size side by side, frame 0 at the
// left; or in a column or a grid, see FramesPerRow) and can step through a range of frames on a
// timer, forwards or backwards, once or in a loop. It paints the frame plainly, transparently or
// stretched.

#include <cstdint>
#include <string>

#include <BitmapControls/Controls.h>
#include <BitmapControls/ExtCtrls.h>
#include <BitmapControls/FilmStrip.h>
#include <BitmapControls/Graphics.h>
#include <BitmapControls/PictureControl.h>

namespace bc {

class TImageAni : public TPictureControl {
 public:
  explicit TImageAni(TComponent* AOwner);
  ~TImageAni() override;
  const char* ClassName() const override { return "TImageAni"; }
  void DescribeAccessible(TAccessible& info) const override;
  static const TPropList& ClassProperties();
  const TPropList& PublishedProperties() const override { return ClassProperties(); }

  // Frame model and animation.
  int32_t StartFrame() const { return FStartFrame; }
  void SetStartFrame(int32_t Value);
  int32_t StopFrame() const { return FStopFrame; }
  void SetStopFrame(int32_t Value);
  int32_t FrameCount() const { return FFrameCount; }
  // 1 to 999; anything else shows an error box and changes nothing.
  virtual void SetFrameCount(int32_t Value);
  int32_t Frame() const { return FFrame; }
  void SetFrame(int32_t Value);
  int32_t Interval() const { return FInterval; }
  void SetInterval(int32_t Value);
  bool Loop() const { return FLoop; }
  void SetLoop(bool Value) { FLoop = Value; }
  bool Reverse() const { return FReverse; }
  void SetReverse(bool Value) { FReverse = Value; }
  bool Play() const { return FPlay; }
  void SetPlay(bool Value);
  TNotifyEvent OnChangeFrame;
  // Frames to a row of the strip: 0 (the default) puts all in one row, 1 in one column, more
  // make a grid. 0 to 999. Outside loading, a strip already there sizes the control to a frame,
  // as a frame count does.
  int32_t FramesPerRow() const { return FFramesPerRow; }
  void SetFramesPerRow(int32_t Value);

  // Picture, sizing and painting; Picture, Stretch, Center and Transparent are TPictureControl's.
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value);
  void SetPicture(const TPicture* Value);
  // Also clears Stretch; runs PictureChanged even when the value is unchanged.
  void SetAutoSize(bool Value);
  bool IncrementalDisplay() const { return FIncrementalDisplay; }
  void SetIncrementalDisplay(bool Value) { FIncrementalDisplay = Value; }
  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);
  TProgressEvent OnProgress;

  // Whether a point in control coordinates touches the image: inside the control and, while
  // Transparent is set, not on a strip pixel of the transparent colour.
  bool PointOnImage(int32_t X, int32_t Y);

  void Paint() override;
  uintptr_t GetPalette() override;

 protected:
  void StartTimer(int32_t Value);
  void StopTimer();
  void TimerTick(TObject* Sender);
  void CycleDone();
  void PictureChanged(TObject* Sender) override;
  virtual void Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                        const TRect& R, const std::string& Msg);
  bool DoPaletteChange();
  TCanvas* GetCanvas();
  TRect DestRect() const;

  int32_t FStartFrame = 0;
  int32_t FStopFrame = 0;
  int32_t FFrameCount = 1;
  int32_t FFrame = 0;
  TTimer* FTimer = nullptr;
  std::string FFileName;
  int32_t FInterval = 200;
  bool FLoop = true;
  bool FReverse = false;
  bool FPlay = false;
  bool FIncrementalDisplay = false;
  int32_t FFramesPerRow = 0;

  // Where the frames lie in the picture as it is now.
  TFilmStrip Strip() const {
    return {FPicture->Width(), FPicture->Height(), FFrameCount, FFramesPerRow};
  }

 private:
  // Frame height of the bitmap view, then the frame width, each 30 when it comes out 0.
  void SizeToFrame();
};

// Makes Dest's bitmap a DestRect-sized copy of SourceRect of Source's bitmap, with Source's
// Transparent flag; the copy's transparent colour stays automatic.
void ExtractFrame(TPicture* Dest, const TRect& DestRect, TPicture* Source, const TRect& SourceRect);

}  // namespace bc
