#include <BitmapControls/DeclaredPixels.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <BitmapControls/ByteOrder.h>
#include <BitmapControls/PictureLimits.h>
#include <BitmapControls/PngImage.h>

namespace bc {

namespace {

bool Begins(const TBinary& b, const void* signature, size_t size) {
  return b.size() >= size && std::memcmp(b.data(), signature, size) == 0;
}

// A zlib stream inflated into nothing as it comes, piece by piece, counting what it makes and
// never making more than one byte beyond what it is expected to.
class TInflatedSize {
 public:
  explicit TInflatedSize(uint64_t expected) : FExpected(expected) {
    FStarted = FRunning = inflateInit(&FStream) == Z_OK;
  }
  ~TInflatedSize() {
    if (FStarted) inflateEnd(&FStream);
  }
  TInflatedSize(const TInflatedSize&) = delete;
  TInflatedSize& operator=(const TInflatedSize&) = delete;

  void Feed(const uint8_t* data, uint32_t size) {
    FStream.next_in = const_cast<Bytef*>(data);
    FStream.avail_in = size;
    while (FRunning && FStream.avail_in > 0 && FMade <= FExpected) {
      Bytef sink[16384];
      const auto room = static_cast<uInt>(std::min<uint64_t>(sizeof sink, FExpected + 1 - FMade));
      FStream.next_out = sink;
      FStream.avail_out = room;
      // The stream's end or an error stops it: only the count matters, as libpng too passes
      // over a bad check sum once it has the rows.
      FRunning = inflate(&FStream, Z_NO_FLUSH) == Z_OK;
      FMade += room - FStream.avail_out;
    }
  }
  bool MadeWhatWasExpected() const { return FMade == FExpected; }

 private:
  z_stream FStream{};
  const uint64_t FExpected;
  uint64_t FMade = 0;
  bool FStarted = false, FRunning = false;
};

// The bytes of a PNG's filtered rows as the header at at describes them, a filter byte before
// each row; 0 for a header libpng refuses or a size beyond the bounds of every picture.
uint64_t PngRowBytes(const TBinary& b, size_t at) {
  const uint32_t width = Be32(b, at), height = Be32(b, at + 4);
  const uint8_t* header = b.data() + at;
  const int depth = header[8], colour = header[9], interlace = header[12];
  int channels = 0;
  switch (colour) {
    case 0:
    case 3:
      channels = 1;
      break;
    case 2:
      channels = 3;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
  }
  const bool depthKnown = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
  if (channels == 0 || !depthKnown || interlace > 1 || width == 0 || height == 0 ||
      !PictureSizeAllowed(width, height))
    return 0;
  const uint64_t bits = static_cast<uint64_t>(channels * depth);
  const auto rows = [bits](uint64_t w, uint64_t h) {
    return w == 0 || h == 0 ? 0 : h * (1 + (w * bits + 7) / 8);
  };
  if (interlace == 0) return rows(width, height);
  // The seven passes of Adam7, each a picture of every step-th pixel from its start.
  struct TPass {
    uint32_t X, Y, StepX, StepY;
  };
  constexpr TPass kPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  uint64_t total = 0;
  for (const TPass& p : kPasses)
    total += rows(width > p.X ? (width - p.X + p.StepX - 1) / p.StepX : 0,
                  height > p.Y ? (height - p.Y + p.StepY - 1) / p.StepY : 0);
  return total;
}

// Chunks of a length, a type, the data and a check sum; the header comes first, and libpng reads
// the first run of data chunks only.
bool PngHoldsItsRows(const TBinary& b) {
  static const uint8_t kSignature[] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
  if (!Begins(b, kSignature, sizeof kSignature)) return true;
  std::optional<TInflatedSize> data;
  bool inData = false;
  for (size_t at = sizeof kSignature; at + 12 <= b.size();) {
    const uint32_t length = Be32(b, at);
    const uint8_t* type = b.data() + at + 4;
    const bool isData = std::memcmp(type, "IDAT", 4) == 0;
    if (inData && !isData) break;
    if (length > b.size() - at - 12) return false;
    if (!data) {
      const uint64_t rows =
          std::memcmp(type, "IHDR", 4) == 0 && length == 13 ? PngRowBytes(b, at + 8) : 0;
      if (rows == 0) return false;
      data.emplace(rows);
    } else if (isData) {
      inData = true;
      data->Feed(type + 4, length);
    }
    at += 12 + size_t{length};
  }
  return data && data->MadeWhatWasExpected();
}

// The pixels an image's LZW codes make, read as SDL2_image's GIF decoder reads them: from the
// lowest bit, their size growing with the table, the table started again at a clear code, until
// needed are made. None when a code names an entry not made yet: the decoder follows each code's
// chain of prefixes to its first pixel on a stack as deep as the longest chain is when every
// prefix was made before its entry, and such a code makes a later entry a prefix, so that a
// chain may loop and run past the stack.
std::optional<uint64_t> LzwPixels(const TBinary& codes, unsigned rootBits, uint64_t needed) {
  constexpr uint32_t kEntries = 4096;
  if (rootBits > 12) return std::nullopt;
  const uint32_t clear = 1u << rootBits, end = clear + 1;
  uint32_t size = 0, next = 0, growAt = 0;
  const auto restart = [&] {
    size = rootBits + 1;
    next = clear + 2;
    growAt = 2 * clear;
  };
  // The pixels of each entry made; a root is one, any other code two at most.
  std::vector<uint32_t> chain(kEntries);
  const auto pixels = [&](int64_t code) -> uint64_t {
    return code < clear ? 1 : code >= clear + 2 && code < next ? chain[code] : 2;
  };
  uint64_t bit = 0;
  const auto read = [&]() -> int64_t {
    if (bit + size > codes.size() * 8) return -1;
    uint32_t code = 0;
    for (uint32_t i = 0; i < size; ++i, ++bit)
      code |= ((codes[bit / 8] >> (bit % 8)) & 1u) << i;
    return code;
  };
  restart();
  int64_t previous = read();
  while (previous == clear)
    previous = read();
  // The first code after the start or a clear is one pixel, whatever it is.
  uint64_t made = previous >= 0 ? 1 : 0;
  for (int64_t code = read(); made < needed && code >= 0 && code != end; code = read()) {
    if (code == clear) {
      restart();
      previous = read();
      made += previous >= 0 ? 1 : 0;
      continue;
    }
    // A code beyond the table is its previous code's chain and one pixel more.
    made += code < next ? pixels(code) : pixels(previous) + 1;
    if (next < kEntries) {
      if (previous >= next) return std::nullopt;
      chain[next] = static_cast<uint32_t>(pixels(previous) + 1);
      if (++next >= growAt && growAt < kEntries) {
        growAt *= 2;
        ++size;
      }
    }
    previous = code;
  }
  return made;
}

// A header, a palette perhaps, then blocks up to the trailer: extensions and images, each image
// a descriptor, a palette perhaps and LZW codes in sub-blocks ending at an empty one. SDL2_image
// parses on from where an image it could not read began, so every image must be one it reads.
bool GifHoldsItsImages(const TBinary& b) {
  if (!Begins(b, "GIF", 3)) return true;
  if (b.size() < 13) return false;
  const auto palette = [](uint8_t flags) {
    return flags & 0x80 ? size_t{3} << ((flags & 7) + 1) : 0;
  };
  size_t at = 13 + palette(b[10]);
  // The sub-blocks from at, which ends past their terminator, their bytes appended to data;
  // false when they run past the end of the file.
  const auto subBlocks = [&b](size_t& at, TBinary* data) {
    while (at < b.size()) {
      const uint8_t size = b[at++];
      if (size == 0) return true;
      if (data && size <= b.size() - at) data->insert(data->end(), &b[at], &b[at] + size);
      at += size;
    }
    return false;
  };
  bool anImage = false;
  while (at < b.size()) {
    const uint8_t block = b[at++];
    if (block == ';') return anImage;
    if (block == '!') {
      ++at;
      if (!subBlocks(at, nullptr)) return false;
    } else if (block == ',') {
      if (at + 10 > b.size()) return false;
      const uint32_t width = Le16(b, at + 4), height = Le16(b, at + 6);
      at += 9 + palette(b[at + 8]);
      const unsigned rootBits = at < b.size() ? b[at] : 0;
      TBinary codes;
      if (!subBlocks(++at, &codes)) return false;
      const uint64_t pixels = uint64_t{width} * height;
      if (pixels == 0 || !PictureSizeAllowed(width, height)) return false;
      const std::optional<uint64_t> made = LzwPixels(codes, rootBits, pixels);
      if (!made || *made < pixels) return false;
      anImage = true;
    }
    // SDL2_image passes over any other byte between blocks.
  }
  return false;
}

// A header, an identification, a palette perhaps, then the pixels as they are or in packets:
// a count byte, then one pixel repeated or that many pixels as they are.
bool TgaHoldsItsPixels(const TBinary& b) {
  if (b.size() < 18) return false;
  const bool packets = (b[2] & 8) != 0;
  const uint64_t pixelBytes = (b[16] + 7) / 8;
  const uint32_t width = Le16(b, 12), height = Le16(b, 14);
  if (!PictureSizeAllowed(width, height)) return false;
  const uint64_t pixels = uint64_t{width} * height;
  uint64_t at = 18 + b[0] + (b[1] != 0 ? uint64_t{Le16(b, 5)} * ((b[7] + 7) / 8) : 0);
  if (!packets) return at + pixels * pixelBytes <= b.size();
  for (uint64_t made = 0; made < pixels;) {
    if (at >= b.size()) return false;
    const uint8_t packet = b[at++];
    const uint64_t count = std::min<uint64_t>((packet & 0x7F) + 1, pixels - made);
    at += (packet & 0x80 ? 1 : count) * pixelBytes;
    made += count;
  }
  return at <= b.size();
}

// A header, then chunks up to an end marker of 8 bytes: a run of 1 to 62 pixels in one byte, any
// other chunk one pixel in 1, 2, 4 or 5 bytes.
bool QoiHoldsItsPixels(const TBinary& b) {
  if (!Begins(b, "qoif", 4)) return true;
  constexpr size_t kHeader = 14, kEndMarker = 8;
  if (b.size() < kHeader + kEndMarker) return false;
  const uint32_t width = Be32(b, 4), height = Be32(b, 8);
  if (!PictureSizeAllowed(width, height)) return false;
  const uint64_t pixels = uint64_t{width} * height;
  const size_t end = b.size() - kEndMarker;
  size_t at = kHeader;
  for (uint64_t made = 0; made < pixels;) {
    if (at >= end) return false;
    const uint8_t tag = b[at];
    const bool run = tag >> 6 == 3 && tag < 0xFE;
    at += tag == 0xFE ? 4 : tag == 0xFF ? 5 : tag >> 6 == 2 ? 2 : 1;
    made += run ? (tag & 0x3F) + 1u : 1;
  }
  return at <= end;
}

}  // namespace

bool HoldsDeclaredPixels(TImageFormat format, const TBinary& bytes) {
  switch (format) {
    case ifPng:
      return PngHoldsItsRows(bytes);
    case ifGif:
      return GifHoldsItsImages(bytes);
    case ifTga:
      return TgaHoldsItsPixels(bytes);
    case ifQoi:
      return QoiHoldsItsPixels(bytes);
    case ifJpeg:
    case ifWebP:
      break;
  }
  return true;
}

}  // namespace bc
