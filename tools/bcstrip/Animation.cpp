#include "Animation.h"

#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <BitmapControls/Graphic.h>
#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/PngImage.h>
#include <BitmapControls/SysUtils.h>

using namespace bc;

namespace bcstrip {

namespace {

Exception TooManyFrames(const std::string& fileName) {
  return Exception("\"" + fileName + "\" has more frames than a strip holds (" +
                   std::to_string(kMaxFrames) + ")");
}

// Known before anything is decoded: a file that claims more than a strip can hold costs nothing.
void CheckFits(const std::string& fileName, int64_t count, int64_t w, int64_t h) {
  if (count > kMaxFrames) throw TooManyFrames(fileName);
  if (!PictureSizeAllowed(w, h) || count * w * h > kMaxPicturePixels)
    throw Exception("\"" + fileName + "\": " + std::to_string(count) +
                    (count == 1 ? " frame of " : " frames of ") + std::to_string(w) + " x " +
                    std::to_string(h) + " pixels, more than a picture may hold");
}

TSurface Duplicate(const TSurface& s) {
  TSurface copy = s.Duplicate();
  if (copy.Empty()) throw EOutOfResources("Out of system resources");
  return copy;
}

enum : uint8_t { kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B, kGraphicControl = 0xF9 };
// What becomes of a frame's place on the screen before the next frame is drawn; any other
// value leaves the frame there.
enum TGifDisposal { gdBackground = 2, gdPrevious = 3 };

struct TGifFrame {
  TRect Bounds;  // on the logical screen
  int Disposal = 0;
  int Delay = 0;         // in hundredths of a second
  int Transparent = -1;  // the colour index that lets what lies beneath show, if any
  // The image's bytes from its descriptor's flags to the end of its pixel data.
  size_t From = 0, To = 0;
};

struct TGif {
  int Width = 0, Height = 0;
  // The header, the logical screen and the global colours end here.
  size_t ScreenEnd = 0;
  std::vector<TGifFrame> Frames;
};

uint16_t Word(const TBinary& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// The block structure of a GIF: where each frame lies, how it is disposed of and how long it is
// shown. The pixel data is left to SDL2_image.
TGif ReadGifBlocks(const TBinary& b, const EInvalidGraphic& invalid, const std::string& fileName) {
  size_t at = 0;
  // Where the next n bytes lie, all of which must be in the file.
  const auto take = [&](size_t n) {
    if (n > b.size() - at) throw invalid;
    at += n;
    return at - n;
  };
  const auto colours = [&](uint8_t flags) {
    if (flags & 0x80) take(size_t{3} << ((flags & 7) + 1));
  };
  const auto subBlocks = [&] {
    for (uint8_t n; (n = b[take(1)]) != 0;)
      take(n);
  };
  take(13);
  if (std::memcmp(b.data(), "GIF87a", 6) != 0 && std::memcmp(b.data(), "GIF89a", 6) != 0)
    throw invalid;
  TGif gif{Word(b, 6), Word(b, 8), 0, {}};
  if (gif.Width == 0 || gif.Height == 0) throw invalid;
  colours(b[10]);
  gif.ScreenEnd = at;
  TGifFrame next;
  while (at < b.size()) {
    const uint8_t kind = b[take(1)];
    if (kind == kTrailer) break;
    if (kind == kExtension) {
      const uint8_t label = b[take(1)];
      const size_t control = at;
      subBlocks();
      // The block was found whole: its four bytes may be read.
      if (label == kGraphicControl && b[control] >= 4) {
        next.Disposal = b[control + 1] >> 2 & 7;
        next.Delay = Word(b, control + 2);
        next.Transparent = b[control + 1] & 1 ? b[control + 4] : -1;
      }
      continue;
    }
    if (kind != kImage) throw invalid;
    if (gif.Frames.size() == kMaxFrames) throw TooManyFrames(fileName);
    const size_t d = take(9);
    next.Bounds = Bounds(Word(b, d), Word(b, d + 2), Word(b, d + 4), Word(b, d + 6));
    next.From = d + 8;
    colours(b[d + 8]);
    take(1);  // the LZW code size
    subBlocks();
    next.To = at;
    gif.Frames.push_back(next);
    next = {};
  }
  if (gif.Frames.empty()) throw invalid;
  return gif;
}

// A frame alone, a GIF of the frame's own size with it at the top left, which SDL2_image decodes
// as it decodes any still GIF.
TBinary StillGif(const TBinary& b, const TGif& gif, const TGifFrame& f) {
  const auto lo = [](int v) { return static_cast<uint8_t>(v); };
  const auto hi = [](int v) { return static_cast<uint8_t>(v >> 8); };
  const int w = f.Bounds.Width(), h = f.Bounds.Height();
  TBinary still(b.begin(), b.begin() + static_cast<ptrdiff_t>(gif.ScreenEnd));
  std::memcpy(&still[3], "89a", 3);
  still[6] = lo(w), still[7] = hi(w), still[8] = lo(h), still[9] = hi(h);
  if (f.Transparent >= 0)
    still.insert(still.end(), {kExtension, kGraphicControl, 4, 1, 0, 0, lo(f.Transparent), 0});
  still.insert(still.end(), {kImage, 0, 0, 0, 0, lo(w), hi(w), lo(h), hi(h)});
  still.insert(still.end(), b.begin() + static_cast<ptrdiff_t>(f.From),
               b.begin() + static_cast<ptrdiff_t>(f.To));
  still.push_back(kTrailer);
  return still;
}

// The frame's pixels over the screen at its place; its transparent ones leave what is there.
void Lay(TSurface& screen, const TSurface& frame, TPoint at) {
  const TRect r =
      Bounds(at.X, at.Y, frame.Width(), frame.Height()).Intersection(screen.BoundsRect());
  for (int y = r.Top; y < r.Bottom; ++y) {
    const uint32_t* from = frame.Row(y - at.Y);
    uint32_t* to = screen.Row(y);
    for (int x = r.Left; x < r.Right; ++x)
      if (from[x - at.X] >> 24) to[x] = from[x - at.X];
  }
}

void Clear(TSurface& screen, const TRect& bounds) {
  const TRect r = bounds.Intersection(screen.BoundsRect());
  for (int y = r.Top; y < r.Bottom; ++y)
    std::fill(screen.Row(y) + r.Left, screen.Row(y) + r.Right, 0u);
}

TAnimation ReadGif(const std::string& fileName) {
  const TBinary bytes = ReadFileBytes(fileName);
  const EInvalidGraphic invalid("GIF image \"" + fileName + "\" is not valid");
  const TGif gif = ReadGifBlocks(bytes, invalid, fileName);
  CheckFits(fileName, static_cast<int64_t>(gif.Frames.size()), gif.Width, gif.Height);
  TSurface screen = TransparentSurface(gif.Width, gif.Height);
  TAnimation animation;
  for (const TGifFrame& f : gif.Frames) {
    TSurface before = f.Disposal == gdPrevious ? Duplicate(screen) : TSurface();
    if (!f.Bounds.IsEmpty()) {
      TPngImage still(ifGif);
      try {
        still.LoadFromBytes(StillGif(bytes, gif, f));
      } catch (const EInvalidGraphic&) {
        throw invalid;
      }
      Lay(screen, still.Surface(), {f.Bounds.Left, f.Bounds.Top});
    }
    animation.Frames.push_back(Duplicate(screen));
    // As browsers show them: a delay of 10 ms or less is 100 ms.
    animation.Delays.push_back(f.Delay <= 1 ? 100 : f.Delay * 10);
    if (f.Disposal == gdBackground)
      Clear(screen, f.Bounds);
    else if (f.Disposal == gdPrevious)
      screen = std::move(before);
  }
  return animation;
}

// libwebp composes the frames of an animated WebP; SDL2_image reads still ones only.
TAnimation ReadWebP(const std::string& fileName) {
  const TBinary bytes = ReadFileBytes(fileName);
  const EInvalidGraphic invalid("WebP image \"" + fileName + "\" is not valid");
  const WebPData data{bytes.data(), bytes.size()};
  {
    const std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)> demux(WebPDemux(&data),
                                                                         WebPDemuxDelete);
    if (!demux) throw invalid;
    CheckFits(fileName, WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT),
              WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH),
              WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
  }
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) throw invalid;
  options.color_mode = MODE_RGBA;
  const std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(
      WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
  WebPAnimInfo info;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) throw invalid;
  const int w = static_cast<int>(info.canvas_width), h = static_cast<int>(info.canvas_height);
  TAnimation animation;
  int shown = 0;  // the end of the frames so far, in milliseconds from the start
  while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
    uint8_t* rgba = nullptr;
    int end = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &end)) throw invalid;
    TSurface frame = TSurface::Unfilled(w, h);
    if (frame.Empty()) throw EOutOfResources("Out of system resources");
    for (int y = 0; y < h; ++y) {
      const uint8_t* p = rgba + ptrdiff_t{y} * w * 4;
      uint32_t* row = frame.Row(y);
      for (int x = 0; x < w; ++x, p += 4)
        row[x] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    animation.Frames.push_back(std::move(frame));
    animation.Delays.push_back(end - shown);
    shown = end;
  }
  if (animation.Frames.empty()) throw invalid;
  return animation;
}

}  // namespace

TAnimation ReadAnimation(const std::string& fileName) {
  return CompareText(ExtractFileExt(fileName), ".webp") == 0 ? ReadWebP(fileName)
                                                             : ReadGif(fileName);
}

TSurface TransparentSurface(int w, int h) {
  TSurface s = TSurface::Unfilled(w, h);
  if (s.Empty()) throw EOutOfResources("Out of system resources");
  for (int y = 0; y < h; ++y)
    std::fill_n(s.Row(y), w, 0u);
  return s;
}

}  // namespace bcstrip
