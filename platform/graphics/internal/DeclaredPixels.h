#pragma once
// What a look at a picture file's structure tells before a decoder is given it. SDL2_image's
// decoders of GIF, TGA and QOI fill what a file cut short leaves out, and libpng inflates all the
// data a PNG holds, however far beyond its pixels it goes: such a file is refused here, at the
// cost of a walk over its blocks (and, for a PNG, inflating its data once, into nothing).

#include <cstdint>
#include <vector>

namespace bc {

enum TImageFormat : int;  // PngImage.h

// True when bytes, as a file of format, hold the pixel data their header declares, for sides
// within the bounds of every picture: every block up to the end the format gives, as much data
// as the declared sides need (a GIF: LZW codes that make every pixel of each image, each code one
// its decoder can follow), a PNG's data inflating to exactly its rows.
// Bytes that do not begin as the format does, and JPEG and WebP (whose decoders refuse a file
// cut short), are left to the decoder.
bool HoldsDeclaredPixels(TImageFormat format, const std::vector<uint8_t>& bytes);

}  // namespace bc
