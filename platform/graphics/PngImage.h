#pragma once
// Pictures that SDL2_image decodes (PNG, JPEG, WebP, GIF, TGA, QOI): a bitmap whose pixels keep
// their alpha, stored in form descriptions as PNG under a class name of its own.

#include <memory>
#include <string>
#include <vector>

#include <BitmapControls/Bitmap.h>

namespace bc {

enum TImageFormat : int { ifPng, ifJpeg, ifWebP, ifGif, ifTga, ifQoi };

// "PNG", "JPEG", ...: the name its errors give.
const char* ImageFormatName(TImageFormat format);

struct TImageFrames;

class TPngImage : public TBitmap {
 public:
  // The format its files are read in; its stored form is always PNG.
  explicit TPngImage(TImageFormat format = ifPng) : FFormat(format) {}
  const char* ClassName() const override { return "TPngImage"; }
  TImageFormat Format() const { return FFormat; }

  // As every graphic's, with the file named when its content is not valid.
  void LoadFromFile(const std::string& fileName) override;
  // Decodes a whole file of the format (a GIF's first frame); EInvalidGraphic "PNG image is not
  // valid" (or the format's name) when it is broken or larger than a bitmap may be.
  void LoadFromBytes(const TBinary& bytes) override;
  // A PNG file with the alpha channel.
  TBinary SaveToBytes() const override;
  std::unique_ptr<TGraphic> Clone() const override;

 private:
  friend TImageFrames LoadImageFrames(const std::string& fileName);
  TImageFormat FFormat;
};

// The frames of an animated picture (an animated GIF or WebP; any other picture is one frame),
// each as large as the whole animation, with the time each is shown, in milliseconds (0 when
// the file gives none).
struct TImageFrames {
  std::vector<std::unique_ptr<TPngImage>> Frames;
  std::vector<int> Delays;
};
// EInvalidGraphic naming the file when it holds no picture SDL2_image can read.
TImageFrames LoadImageFrames(const std::string& fileName);

// Writes a graphic's stored bytes to a file; EFCreateError when it cannot be written.
void SaveGraphicToFile(const TGraphic& graphic, const std::string& fileName);

}  // namespace bc
