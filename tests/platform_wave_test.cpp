// The sound service's decoding of wave files and their conversion to the device's format,
// without a device, and the files the wave fuzzer found, each reproduced here.

#include <SDL_audio.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <BitmapControls/WaveDecoder.h>
#include "SdlAllocationWatch.h"
#include "TestSupport.h"

using namespace bc;

namespace {

using TBytes = std::vector<uint8_t>;

void PutTag(TBytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(tag[i]));
}

// A PCM or A-law wave file; dataLength overrides the data chunk's claimed length.
TBytes Wave(uint16_t kind, uint16_t channels, uint32_t rate, uint16_t bits, const TBytes& samples,
            int64_t dataLength = -1) {
  TBytes b;
  PutTag(b, "RIFF");
  Put32(b, static_cast<uint32_t>(4 + 8 + 16 + 8 + samples.size()));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, kind);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  PutTag(b, "data");
  Put32(b, dataLength >= 0 ? static_cast<uint32_t>(dataLength)
                           : static_cast<uint32_t>(samples.size()));
  for (uint8_t s : samples)
    b.push_back(s);
  return b;
}

SDL_AudioSpec Device() {
  SDL_AudioSpec d{};
  d.format = AUDIO_S16SYS;
  d.channels = 2;
  d.freq = 44100;
  return d;
}

TBytes Ramp(size_t n) {
  TBytes b;
  for (size_t i = 0; i < n; ++i)
    b.push_back(static_cast<uint8_t>(i * 7));
  return b;
}

TEST(PlatformWave, PcmIsConvertedToTheDevicesFormat) {
  // 100 frames of 8-bit mono at 22050 Hz: about 200 frames of 16-bit stereo at 44100 Hz.
  std::vector<uint8_t> out;
  const TBytes file = Wave(1, 1, 22050, 8, Ramp(100));
  ASSERT_TRUE(DecodeWave(file.data(), file.size(), Device(), out));
  EXPECT_EQ(out.size() % 4, 0u);
  EXPECT_NEAR(static_cast<double>(out.size()) / 4, 200, 8);
}

TEST(PlatformWave, WhatIsNoWaveIsRefused) {
  std::vector<uint8_t> out;
  const TBytes text{'h', 'e', 'l', 'l', 'o'};
  EXPECT_FALSE(DecodeWave(text.data(), text.size(), Device(), out));
  EXPECT_FALSE(DecodeWave(nullptr, 0, Device(), out));
  const TBytes empty = Wave(1, 1, 22050, 8, {});
  EXPECT_FALSE(DecodeWave(empty.data(), empty.size(), Device(), out));
  EXPECT_TRUE(out.empty());
}

// Found by the wave fuzzer: 49 bytes whose data chunk claims nearly 4 GiB, which SDL allocated
// before reading.
TEST(PlatformWave, AChunkClaimingMoreThanTheFileHoldsIsRefusedBeforeAnythingIsAllocated) {
  const TBytes file = Wave(6, 1, 8000, 8, {0x1b, 0x1c, 0x1d, 0x1e, 0x1f}, 0xede71817);
  ASSERT_EQ(file.size(), 49u);
  std::vector<uint8_t> out;
  TSdlAllocationWatch watch;
  EXPECT_FALSE(DecodeWave(file.data(), file.size(), Device(), out));
  EXPECT_LT(watch.Largest(), size_t{1} << 16);
  // A format chunk claiming too much is no better.
  TBytes fmt = Wave(1, 1, 22050, 8, Ramp(10));
  fmt[16] = 0xff;
  fmt[17] = 0xff;
  fmt[18] = 0xff;
  EXPECT_FALSE(DecodeWave(fmt.data(), fmt.size(), Device(), out));
  EXPECT_LT(watch.Largest(), size_t{1} << 16);
}

// Found by the wave fuzzer: SDL also reads a file that starts with the form type, without the
// RIFF chunk around it, and its data chunk's claim went unchecked.
TEST(PlatformWave, AFileWithoutItsRiffChunkIsCheckedAlike) {
  const TBytes riff = Wave(6, 1, 8000, 8, Ramp(16));
  TBytes bare(riff.begin() + 8, riff.end());
  std::vector<uint8_t> out;
  ASSERT_TRUE(DecodeWave(bare.data(), bare.size(), Device(), out)) << "SDL reads it";
  const size_t dataLength = bare.size() - 16 - 4;
  for (size_t i = 0; i < 4; ++i)
    bare[dataLength + i] = 0xff;
  TSdlAllocationWatch watch;
  EXPECT_FALSE(DecodeWave(bare.data(), bare.size(), Device(), out));
  EXPECT_LT(watch.Largest(), size_t{1} << 16);
}

// Found by the wave fuzzer: A-law at 15 MHz made SDL's resampler ask calloc for a negative count;
// at 1 Hz, 4 KiB of samples would become hundreds of megabytes.
TEST(PlatformWave, RatesNoSoundHardwarePlaysAreRefused) {
  std::vector<uint8_t> out;
  for (uint32_t rate : {15277888u, 384001u, 999u, 1u}) {
    SCOPED_TRACE(rate);
    const TBytes file = Wave(6, 1, rate, 8, Ramp(32));
    TSdlAllocationWatch watch;
    EXPECT_FALSE(DecodeWave(file.data(), file.size(), Device(), out));
    EXPECT_LT(watch.Largest(), size_t{1} << 20);
  }
  for (uint32_t rate : {1000u, 8000u, 384000u}) {
    SCOPED_TRACE(rate);
    const TBytes file = Wave(6, 1, rate, 8, Ramp(32));
    EXPECT_TRUE(DecodeWave(file.data(), file.size(), Device(), out));
  }
}

}  // namespace
