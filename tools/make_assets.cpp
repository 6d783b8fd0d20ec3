// Generates the pictures and wave files the programs use, byte for byte the same at every run:
//   make_assets OUTPUT_DIR
// The pictures come with @2x variants, drawn at that density. Each picture and sound is
// checked against what its user needs before anything is written.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Assets.h"

using namespace assets;

namespace {

struct TExpected {
  const char* Name;
  int Width, Height, Frames;
  std::optional<TColor> Key;
};

// What the form and the viewer are built around, at density 1.
const TExpected kExpected[] = {
    {"viewer_strip.bmp", 400, 35, 10, RGB(0, 0, 255)},
    {"PanelBmp1.bmp", 46, 141, 1, std::nullopt},
    {"BtnAni1.bmp", 400, 35, 10, RGB(0, 0, 255)},
    {"BtnAni2.bmp", 400, 35, 10, RGB(0x6A, 0x51, 0x1B)},
    {"BtnAni3.bmp", 400, 40, 10, RGB(0x89, 0x72, 0x3C)},
    {"PnlPrim.bmp", 115, 46, 1, std::nullopt},
    {"BtnAni6.bmp", 300, 25, 12, std::nullopt},
    {"BtnAni4.bmp", 300, 25, 12, std::nullopt},
    {"BtnAni5.bmp", 300, 25, 12, std::nullopt},
};

// How far, on the byte scale, a variant may differ from its picture on average.
constexpr double kMostVariantOff = 6;

void CheckPicture(const TPictureAsset& a, const TExpected& e) {
  const std::string name = a.Name;
  const int d = a.Density, width = e.Width * d, height = e.Height * d;
  if (a.Name != AtDensity(e.Name, d) || a.Pixels.Width() != width || a.Pixels.Height() != height ||
      a.Frames != e.Frames || a.Key != e.Key)
    throw std::runtime_error(name + " is not what its control expects");
  if (!a.Key) return;
  const int frameWidth = width / e.Frames;
  for (int f = 0; f < e.Frames; ++f)
    if (a.Pixels.At(f * frameWidth, height - 1) != *a.Key)
      throw std::runtime_error(name + ": frame " + std::to_string(f) +
                               " is not its key colour bottom-left");
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (a.Pixels.At(x, y) != *a.Key && NearKey(a.Pixels.At(x, y), *a.Key))
        throw std::runtime_error(name + ": pixel " + std::to_string(x) + "," + std::to_string(y) +
                                 " is almost the key colour");
}

void CheckDistinct(const std::vector<TPictureAsset>& pictures) {
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      if (pictures[i].Pixels == pictures[j].Pixels)
        throw std::runtime_error(pictures[i].Name + " and " + pictures[j].Name + " are alike");
}

// The pictures at a density, in the order of kExpected.
std::vector<TPictureAsset> MakePicturesAt(int density) {
  std::vector<TPictureAsset> all{MakeViewerStrip(density)};
  all.push_back(MakePushPanel(density));
  for (TPictureAsset& s : MakePushStrips(all.back().Pixels, density))
    all.push_back(std::move(s));
  all.push_back(MakeCheckPanel(density));
  for (TPictureAsset& s : MakeCheckStrips(all.back().Pixels, density))
    all.push_back(std::move(s));
  return all;
}

// A variant shows the picture: each block of it that one picture pixel covers averages to about
// that pixel (edges drawn finer differ, the whole does not). And it is drawn at its density,
// not the picture enlarged: blocks of one colour throughout would be.
void CheckVariant(const TPictureAsset& picture, const TPictureAsset& variant) {
  const int d = variant.Density;
  double off = 0;
  bool finer = false;
  for (int y = 0; y < picture.Pixels.Height(); ++y) {
    for (int x = 0; x < picture.Pixels.Width(); ++x) {
      TRgb sum{0, 0, 0};
      for (int j = 0; j < d; ++j)
        for (int i = 0; i < d; ++i) {
          const TColor c = variant.Pixels.At(x * d + i, y * d + j);
          finer = finer || c != variant.Pixels.At(x * d, y * d);
          const TRgb rgb = FromColor(c);
          sum = {sum.R + rgb.R, sum.G + rgb.G, sum.B + rgb.B};
        }
      const TRgb p = FromColor(picture.Pixels.At(x, y));
      const auto d2 = double(d * d);
      off += (std::fabs(sum.R / d2 - p.R) + std::fabs(sum.G / d2 - p.G) +
              std::fabs(sum.B / d2 - p.B)) /
             3;
    }
  }
  off /= double(picture.Pixels.Width()) * picture.Pixels.Height();
  if (off > kMostVariantOff)
    throw std::runtime_error(variant.Name + " differs from " + picture.Name + " by " +
                             std::to_string(off) + " on average");
  if (!finer) throw std::runtime_error(variant.Name + " is " + picture.Name + " enlarged");
}

// Every picture, then every @2x variant.
std::vector<TPictureAsset> MakePictures() {
  std::vector<TPictureAsset> all = MakePicturesAt(1);
  std::vector<TPictureAsset> variants = MakePicturesAt(2);
  if (all.size() != std::size(kExpected) || variants.size() != all.size())
    throw std::runtime_error("wrong number of pictures");
  for (size_t i = 0; i < all.size(); ++i) {
    CheckPicture(all[i], kExpected[i]);
    CheckPicture(variants[i], kExpected[i]);
    CheckVariant(all[i], variants[i]);
  }
  CheckDistinct(all);
  CheckDistinct(variants);
  for (TPictureAsset& v : variants)
    all.push_back(std::move(v));
  return all;
}

// Silent at both ends, centred on zero and below full scale, so playing it cannot click.
void CheckSound(const TSoundAsset& s) {
  const std::string name = s.Name;
  if (s.Samples.empty()) throw std::runtime_error(name + " is empty");
  double sum = 0;
  int peak = 0;
  for (int16_t v : s.Samples) {
    sum += v;
    peak = v > peak ? v : -v > peak ? -v : peak;
  }
  if (peak > 30000) throw std::runtime_error(name + " comes too near to clipping");
  if (peak < 3000) throw std::runtime_error(name + " is too quiet");
  if (sum / double(s.Samples.size()) > 40 || sum / double(s.Samples.size()) < -40)
    throw std::runtime_error(name + " has a DC offset");
  const auto quiet = [](int16_t v) { return v <= 400 && v >= -400; };
  bool silent = quiet(s.Samples.front());
  for (size_t i = s.Samples.size() - size_t(s.Rate / 2000); i < s.Samples.size(); ++i)
    silent = silent && quiet(s.Samples[i]);  // the last half millisecond
  if (!silent) throw std::runtime_error(name + " does not start and end in silence");
}

void WriteFile(const std::filesystem::path& path, const TBinary& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::string assets::AtDensity(const std::string& name, int density) {
  if (density == 1) return name;
  const size_t dot = name.rfind('.');
  return name.substr(0, dot) + "@" + std::to_string(density) + "x" + name.substr(dot);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_assets OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_assets: cannot create %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  try {
    const std::vector<TPictureAsset> pictures = MakePictures();
    const std::vector<TSoundAsset> sounds = MakeSounds();
    for (const TSoundAsset& s : sounds)
      CheckSound(s);
    for (const TPictureAsset& p : pictures)
      WriteFile(dir / p.Name, p.Pixels.SaveToBytes());
    for (const TSoundAsset& s : sounds)
      WriteFile(dir / s.Name, EncodeWave(s));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
