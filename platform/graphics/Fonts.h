#pragma once
// Text: a family name is resolved by fontconfig to a font file, opened with SDL2_ttf at a pixel
// height; both are asked once per family and style (and size) in a run. When no font can be had
// at all, text is not drawn and one message goes to stderr.

#include <string>

#include <BitmapControls/Colors.h>
#include <BitmapControls/Surface.h>
#include <BitmapControls/Types.h>

namespace bc {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

namespace Fonts {

struct TTextExtent {
  int Width = 0;
  int Height = 0;
};

// Height follows the framework: negative is the character height in pixels, positive the cell
// height (character plus internal leading).
TTextExtent Measure(const std::string& family, int height, TFontStyles style,
                    const std::string& text);
// Draws text with its top-left at (x, y) on target, clipped to clip (surface coordinates); only
// the part that reaches clip's right edge is rendered.
void Draw(TSurface& target, const TRect& clip, int x, int y, const std::string& family, int height,
          TFontStyles style, TColor color, const std::string& text);

}  // namespace Fonts

}  // namespace bc
