#include <BitmapControls/Bitmap.h>

#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include <BitmapControls/ByteOrder.h>
#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/SysUtils.h>

namespace bc {

namespace {

const char* const kInvalidBitmap = "Bitmap image is not valid";
const char* const kTooLargeBitmap = "Bitmap image is too large";

// What the headers claim must fit the data that is there: SDL allocates the whole image from
// the header before it reads a single row, so a lying header is refused here. Gives the bits
// per pixel.
uint32_t CheckHeaderAgainstSize(const TBinary& b) {
  const auto invalid = [] { return EInvalidGraphic(kInvalidBitmap); };
  if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') throw invalid();
  const uint32_t pixelOffset = Le32(b, 10);
  const uint32_t infoSize = Le32(b, 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (infoSize == 12) {
    width = Le16(b, 18);
    height = static_cast<int16_t>(Le16(b, 20));
    bits = Le16(b, 24);
  } else if (infoSize >= 40 && infoSize <= 124 && b.size() >= 14 + 40) {
    width = static_cast<int32_t>(Le32(b, 18));
    height = static_cast<int32_t>(Le32(b, 22));
    bits = Le16(b, 28);
    compression = Le32(b, 30);
  } else {
    throw invalid();
  }
  // SDL reads any other compression as plain pixels, and run-length code whatever the depth
  // and from the bottom up always: such files would show garbage.
  const bool rle = compression == 1 || compression == 2;
  if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
      (rle && height < 0))
    throw invalid();
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0) throw invalid();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    throw invalid();
  if (pixelOffset >= b.size()) throw invalid();
  const int64_t available = static_cast<int64_t>(b.size()) - pixelOffset;
  if (rle) {
    // A run of two bytes can paint at most 255 pixels.
    if (width * height > available * 128) throw invalid();
  } else {
    const int64_t rowBytes = ((width * bits + 31) / 32) * 4;
    if (rowBytes > available / height) throw invalid();
  }
  // A file that holds every pixel it claims, but more of them than we take, says so.
  if (!PictureSizeAllowed(width, height)) throw EInvalidGraphic(kTooLargeBitmap);
  return bits;
}

// Three bytes a pixel, blue, green and red, as SDL reads 24-bit files: the bytes already lie where
// our format has them, under an opaque alpha.
bool BlueGreenRed(const SDL_PixelFormat* f) {
  return std::endian::native == std::endian::little && f->BytesPerPixel == 3 &&
         f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF && f->Amask == 0;
}

// The pixels SDL's conversion gives for such a surface, at a fraction of its cost.
SDL_Surface* OpaqueFromBlueGreenRed(const SDL_Surface* from) {
  SDL_Surface* to =
      SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!to) return nullptr;
  const int w = from->w;
  for (int y = 0; y < from->h; ++y) {
    const auto* in = static_cast<const uint8_t*>(from->pixels) + ptrdiff_t{y} * from->pitch;
    auto* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to->pixels) + ptrdiff_t{y} * to->pitch);
    // Four bytes read for each pixel but the row's last, whose fourth may lie past the pixels;
    // the fourth lands under the alpha.
    for (int x = 0; x + 1 < w; ++x) {
      uint32_t p;
      std::memcpy(&p, in + 3 * x, 4);
      out[x] = 0xFF000000u | p;
    }
    const uint8_t* last = in + 3 * (w - 1);
    out[w - 1] = 0xFF000000u | uint32_t{last[2]} << 16 | uint32_t{last[1]} << 8 | last[0];
  }
  return to;
}

// The decoded pixels in our format; translucent tells whether any pixel may be less than opaque.
TSurface Decode(const TBinary& bytes, bool& monochrome, bool& translucent) {
  const uint32_t bits = CheckHeaderAgainstSize(bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = rw ? SDL_LoadBMP_RW(rw, 1) : nullptr;
  if (!decoded) throw EInvalidGraphic(kInvalidBitmap);
  monochrome = bits == 1;
  const bool alpha = SDL_ISPIXELFORMAT_ALPHA(decoded->format->format);
  const bool threeBytes = BlueGreenRed(decoded->format);
  SDL_Surface* converted = threeBytes
                               ? OpaqueFromBlueGreenRed(decoded)
                               : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  if (!converted) throw EInvalidGraphic(kInvalidBitmap);
  // Only a bitmap with an alpha mask has alpha: in any other, every pixel is opaque.
  translucent = alpha;
  if (alpha || threeBytes) return TSurface::Adopt(converted);
  for (int y = 0; y < converted->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(converted->pixels) +
                                            static_cast<ptrdiff_t>(y) * converted->pitch);
    for (int x = 0; x < converted->w; ++x)
      row[x] |= 0xFF000000u;
  }
  return TSurface::Adopt(converted);
}

bool AnyTranslucent(const TSurface& surface) {
  for (int y = 0; y < surface.Height(); ++y) {
    const uint32_t* row = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x)
      if ((row[x] >> 24) != 0xFF) return true;
  }
  return false;
}

// An SDL stream that appends to a byte vector.
size_t WriteToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<TBinary*>(rw->hidden.unknown.data1);
  auto* pos = static_cast<size_t*>(rw->hidden.unknown.data2);
  const size_t n = size * count;
  if (*pos + n > out->size()) out->resize(*pos + n);
  std::memcpy(out->data() + *pos, data, n);
  *pos += n;
  return count;
}

Sint64 SeekInVector(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* out = static_cast<TBinary*>(rw->hidden.unknown.data1);
  auto* pos = static_cast<size_t*>(rw->hidden.unknown.data2);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(*pos)
                                        : static_cast<Sint64>(out->size());
  if (base + offset < 0) return -1;
  *pos = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(*pos);
}

}  // namespace

void TBitmap::Replace(TSurface surface, bool monochrome) {
  FSurface = std::move(surface);
  FWidth = FSurface.Width();
  FHeight = FSurface.Height();
  FMonochrome = monochrome;
  if (FCanvas) FCanvas->Bind(&FSurface, {0, 0}, Rect(0, 0, FWidth, FHeight));
  // What was scaled from the old pixels goes with them.
  ForgetRenditions();
}

TCanvas* TBitmap::MakeCanvas() {
  FCanvas.emplace(*this);
  // Before the first pixels, an empty surface: the canvas draws on nothing, as one never bound.
  FCanvas->Bind(&FSurface, {0, 0}, Rect(0, 0, FWidth, FHeight));
  return &*FCanvas;
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  // A bitmap made is bounded as a loaded one is: a control of absurd size cannot have gigabytes
  // allocated for the canvas of its hit test.
  if (!PictureSizeAllowed(width, height)) throw EOutOfResources("Out of system resources");
  TSurface resized = TSurface::Create(width, height);
  if (width > 0 && height > 0 && resized.Empty()) throw EOutOfResources("Out of system resources");
  if (!resized.Empty() && !FSurface.Empty()) {
    const size_t bytes = static_cast<size_t>(std::min(width, FSurface.Width())) * 4;
    for (int y = 0; y < std::min(height, FSurface.Height()); ++y)
      std::memcpy(resized.Row(y), FSurface.Row(y), bytes);
  }
  const bool monochrome = FMonochrome;
  Replace(std::move(resized), monochrome);
  // A bitmap with one side 0 keeps that side's size so that setting the other side later works.
  FWidth = width;
  FHeight = height;
  Touched();
}

bool TBitmap::CopyFrom(const TBitmap& source, const TRect& r) {
  TSurface copy = source.FSurface.Copy(r);
  if (copy.Empty()) return false;
  Replace(std::move(copy), FMonochrome);
  Touched();
  return true;
}

int TBitmap::Alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= FSurface.Width() || y >= FSurface.Height()) return -1;
  return static_cast<int>(FSurface.Row(y)[x] >> 24);
}

TColor TBitmap::TransparentColor() const {
  TColor c;
  if (FTransparentMode == tmFixed)
    c = ColorToRGB(FTransparentColor);
  else if (FMonochrome)
    c = clWhite;
  else
    c = FSurface.Pixel(0, FHeight - 1);
  return c | PaletteRelativeFlag;
}

void TBitmap::SetTransparentColor(TColor value) {
  if (value == FTransparentColor) return;
  FTransparentColor = value;
  FTransparentMode = value == clDefault ? tmAuto : tmFixed;
  Touched();
}

void TBitmap::LoadFromBytes(const TBinary& bytes) {
  bool monochrome = false, translucent = false;
  TSurface decoded = Decode(bytes, monochrome, translucent);
  ReplaceLoaded(std::move(decoded), monochrome, translucent);
}

void TBitmap::ReplaceLoaded(TSurface surface, bool monochrome, bool mayBeTranslucent) {
  Replace(std::move(surface), monochrome);
  FTransparentMode = tmAuto;
  FTransparentColor = clDefault;
  FAlphaFormat = mayBeTranslucent && AnyTranslucent(FSurface) ? afDefined : afIgnored;
  Touched();
}

void TBitmap::SetAlpha(int x, int y, int alpha) {
  if (Alpha(x, y) < 0) return;
  uint32_t& pixel = FSurface.Row(y)[x];
  pixel = (pixel & 0xFFFFFFu) | (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24);
  FAlphaFormat = afDefined;
  Touched();
}

void TBitmap::SetAlphaFormat(TAlphaFormat value) {
  if (value == FAlphaFormat) return;
  FAlphaFormat = value;
  Touched();
}

TBinary TBitmap::SaveToBytes() const {
  TBinary out;
  if (FSurface.Empty()) return out;
  SDL_Surface* native = FSurface.Native<SDL_Surface>();
  if (!native) throw EOutOfResources("Out of system resources");
  // SDL writes a surface with alpha as a 32-bit file with an alpha mask.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(
      native, FAlphaFormat == afDefined ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_BGR24, 0);
  if (!rgb) throw EOutOfResources("Out of system resources");
  size_t pos = 0;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(rgb);
    throw EOutOfResources("Out of system resources");
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->write = WriteToVector;
  rw->seek = SeekInVector;
  rw->close = [](SDL_RWops* r) {
    SDL_FreeRW(r);
    return 0;
  };
  rw->hidden.unknown.data1 = &out;
  rw->hidden.unknown.data2 = &pos;
  const int rc = SDL_SaveBMP_RW(rgb, rw, 1);
  SDL_FreeSurface(rgb);
  if (rc != 0) throw EOutOfResources("Out of system resources");
  return out;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(this);
  return copy;
}

void TBitmap::Assign(const TPersistent* Source) {
  const auto* from = dynamic_cast<const TBitmap*>(Source);
  if (!from) {
    if (Source) TGraphic::Assign(Source);
    Replace(TSurface{}, false);
    Touched();
    return;
  }
  if (from == this) return;
  TSurface copy = from->FSurface.Duplicate();
  if (!from->FSurface.Empty() && copy.Empty()) throw EOutOfResources("Out of system resources");
  Replace(std::move(copy), from->FMonochrome);
  FWidth = from->FWidth;
  FHeight = from->FHeight;
  FTransparentMode = from->FTransparentMode;
  FTransparentColor = from->FTransparentColor;
  FAlphaFormat = from->FAlphaFormat;
  CopyFlags(*from);
  Touched();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  if (FSurface.Empty()) return;
  TColor key = clNone;
  if (Transparent()) {
    const TColor c = TransparentColor();
    if (c != clNone && c != CLR_INVALID) key = c;
  }
  DrawPart(canvas, rect, Rect(0, 0, FWidth, FHeight), key);
}

namespace {
// What DrawPart keeps of one bitmap at most: the scaled frames of a large strip, not more.
constexpr int64_t kMaxRenditionPixels = int64_t{4} << 20;
}  // namespace

void TBitmap::DrawPart(TCanvas& canvas, const TRect& dest, const TRect& from, TColor key) {
  if (FSurface.Empty()) return;
  const bool blend = FAlphaFormat == afDefined;
  const TDeviceScale& scale = canvas.Scale();
  if (scale.Unit()) {
    canvas.BlitFrom(FSurface, from, dest, key, blend);
    return;
  }
  const TRect device = canvas.DeviceRect(dest);
  const int64_t area = int64_t{device.Width()} * device.Height();
  // Unscaled, blended or partly outside the bitmap: drawn as it is, every time.
  if (blend || device.IsEmpty() || area > kMaxRenditionPixels ||
      (device.Width() == from.Width() && device.Height() == from.Height()) ||
      !FSurface.BoundsRect().Contains(from) || from.IsEmpty()) {
    canvas.BlitFrom(FSurface, from, dest, key, blend);
    return;
  }
  const TRendition* found = nullptr;
  for (const TRendition& r : FRenditions)
    if (r.From == from && r.Width == device.Width() && r.Height == device.Height() &&
        r.Key == key && r.Scale == scale.Factor()) {
      found = &r;
      break;
    }
  if (!found) {
    if (FRenditionPixels + area > kMaxRenditionPixels) ForgetRenditions();
    // Where nothing is drawn the key's colour stays, and the unscaled copy leaves it out too.
    TSurface pixels = ScaledPixels(FSurface, from, device.Width(), device.Height(), scale,
                                   key != clNone ? key : clBlack, key);
    if (pixels.Empty()) {
      canvas.BlitFrom(FSurface, from, dest, key, blend);
      return;
    }
    FRenditions.push_back(
        {from, device.Width(), device.Height(), key, scale.Factor(), std::move(pixels)});
    FRenditionPixels += area;
    found = &FRenditions.back();
  }
  canvas.BlitFrom(found->Pixels, found->Pixels.BoundsRect(), dest, key, false);
}

}  // namespace bc
