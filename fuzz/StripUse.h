#pragma once
// Everything a control does with a strip it was given, for the fuzzers of picture files: the
// stored form read back, the bitmap view, frame counts and layouts, painting every frame plainly,
// transparently and stretched, the transparent colour and the hit test at the corners.

#include <cstdio>
#include <cstdlib>

#include <BitmapControls/Picture.h>

// A broken promise of the platform or the control: a crash the fuzzer reports, with the line.
#define Check(ok)                                                           \
  do {                                                                      \
    if (!(ok)) {                                                            \
      std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #ok); \
      std::abort();                                                         \
    }                                                                       \
  } while (false)

// Runs on a headless backend of its own; the picture is one that loaded.
void UseAsStrip(const bc::TPicture& picture);
