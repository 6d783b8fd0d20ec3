#pragma once
// What the generator makes: the pictures of the viewer and of the demonstration form, and the
// demonstration's wave files. Each kind is drawn or synthesised in its own file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Raster.h"

namespace assets {

struct TPictureAsset {
  std::string Name;
  TPixels Pixels;
  int Frames = 1;
  // Set for a strip drawn transparently: every frame has it bottom-left, and no other pixel
  // comes near it.
  std::optional<TColor> Key;
  // Pixels for each picture pixel along a side: a variant "name@2x.bmp" is drawn at 2.
  int Density = 1;
};

// "name@2x.bmp" for "name.bmp" at density 2; the name itself at 1.
std::string AtDensity(const std::string& name, int density);

struct TSoundAsset {
  std::string Name;
  int Rate = 44100;
  std::vector<int16_t> Samples;
};

// ViewerStrip.cpp, at density 1 or 2 as the form's pictures.
TPictureAsset MakeViewerStrip(int density);

// Panels.cpp: the two panel backgrounds, with wells where the buttons sit.
struct TWell {
  int Left, Top, Width, Height;
};
extern const std::vector<TWell> kPushWells;   // on PanelBmp1
extern const std::vector<TWell> kCheckWells;  // on PnlPrim
// Each picture of the form is drawn at a density (1, or 2 for its @2x variant), every pixel of
// its own: a variant is never the picture enlarged.
TPictureAsset MakePushPanel(int density);
TPictureAsset MakeCheckPanel(int density);

// Close enough to a key colour to look like it, though the transparent drawing keeps it.
bool NearKey(TColor c, TColor key);

// PushButtons.cpp: the strips of BtnAni1..3, drawn to sit on the given panel, of the same density.
std::vector<TPictureAsset> MakePushStrips(const TPixels& panel, int density);

// CheckBoxes.cpp: the strips of BtnAni6, BtnAni4 and BtnAni5, each with the part of the panel
// it covers as its background, of the same density.
std::vector<TPictureAsset> MakeCheckStrips(const TPixels& panel, int density);

// Sounds.cpp
std::vector<TSoundAsset> MakeSounds();
// A RIFF/WAVE file of 16-bit mono PCM.
TBinary EncodeWave(const TSoundAsset& sound);

}  // namespace assets
