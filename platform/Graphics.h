#pragma once
// Everything of the graphics layer in one include.

#include "Bitmap.h"
#include "Canvas.h"
#include "Colors.h"
#include "Graphic.h"
#include "Icon.h"
#include "Picture.h"
