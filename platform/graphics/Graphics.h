#pragma once
// Everything of the graphics layer in one include.

#include <BitmapControls/Bitmap.h>
#include <BitmapControls/Canvas.h>
#include <BitmapControls/Colors.h>
#include <BitmapControls/Graphic.h>
#include <BitmapControls/Icon.h>
#include <BitmapControls/Picture.h>
#include <BitmapControls/PngImage.h>

namespace bc {}  // namespace bc
