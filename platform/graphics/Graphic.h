#pragma once
// The base of every kind of picture content: bitmaps, icons, metafiles.

#include <cstdint>
#include <memory>
#include <string>

#include <BitmapControls/Classes.h>
#include <BitmapControls/Events.h>
#include <BitmapControls/Properties.h>
#include <BitmapControls/Types.h>

namespace bc {

class TCanvas;

using HPALETTE = uintptr_t;

enum TProgressStage { psStarting, psRunning, psEnding };
using TProgressEvent =
    TEvent<TObject*, TProgressStage, uint8_t, bool, const TRect&, const std::string&>;

class TGraphic : public TPersistent {
 public:
  const char* ClassName() const override { return "TGraphic"; }

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  bool Transparent() const { return FTransparent; }
  // A new value is a change of the graphic; the same value is nothing.
  void SetTransparent(bool value);
  // Whether its pixels are laid over what lies beneath by their alpha: then it never covers it.
  virtual bool HasAlpha() const { return false; }
  // No display here has palettes.
  virtual HPALETTE Palette() const { return 0; }
  bool PaletteModified() const { return FPaletteModified; }
  void SetPaletteModified(bool value) { FPaletteModified = value; }

  // Reads a whole file of this kind; the content changes only when the read succeeds.
  virtual void LoadFromFile(const std::string& fileName);
  virtual void LoadFromBytes(const TBinary& bytes) = 0;
  virtual TBinary SaveToBytes() const = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // Draws the graphic scaled into rect of the canvas.
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

  // Raised after every change of the graphic.
  TNotifyEvent OnChange;
  TProgressEvent OnProgress;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  void Progress(TProgressStage stage, uint8_t percent, bool redrawNow, const TRect& r,
                const std::string& msg) {
    if (OnProgress) OnProgress(this, stage, percent, redrawNow, r, msg);
  }
  void CopyFlags(const TGraphic& from) {
    FTransparent = from.FTransparent;
    FPaletteModified = from.FPaletteModified;
  }

 private:
  bool FTransparent = false;
  bool FPaletteModified = false;
};

// Reads a whole file; EFOpenError when it cannot be opened or read, EInvalidGraphic naming it
// when it is larger than any picture file can be.
TBinary ReadFileBytes(const std::string& fileName);

}  // namespace bc
