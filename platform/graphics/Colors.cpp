/*
 * Resolves system colours to fixed RGB values through a lookup table, and pairs colour names with
 * their constants. The names map to unresolved values, so a system colour obtained by name stays
 * negative until ColorToRGB turns it into RGB.
 */
#include <BitmapControls/Colors.h>

#include <iterator>

namespace bc {

TColor ColorToRGB(TColor c) {
  if (c < 0) {
    // The classic 3-D look's fixed values.
    static constexpr TColor table[] = {
        0xC8C8C8, 0x000000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
        0x000000, 0xC0C0C0, 0xFFFFFF, 0x404040, 0xDFDFDF, 0x000000, 0xE1FFFF};
    // The low byte is the table position: clBtnFace is 0x8000000F, so index 15 gives 0xC0C0C0. The
    // table's order must therefore follow the SystemColor numbers.
    const unsigned index = static_cast<unsigned>(c) & 0xFF;
    // Negative values past the 25 entries turn black; CLR_INVALID (-1) gives index 255 and so does
    // too.
    return index < std::size(table) ? table[index] : clBlack;
  }
  // clNone, clDefault and palette-relative colours are positive and keep their high bits here.
  return c;
}

const TIdentMap& ColorIdents() {
  // Built on the first call and shared by later ones, so the returned reference stays valid until
  // static destruction at exit.
  static const TIdentMap map{{
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", clOlive},
      {"clNavy", clNavy},
      {"clPurple", clPurple},
      {"clTeal", clTeal},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", clFuchsia},
      {"clAqua", clAqua},
      {"clWhite", clWhite},
      {"clNone", clNone},
      {"clDefault", clDefault},
      {"clScrollBar", clScrollBar},
      {"clBackground", clBackground},
      {"clActiveCaption", clActiveCaption},
      {"clWindow", clWindow},
      {"clWindowFrame", clWindowFrame},
      {"clWindowText", clWindowText},
      {"clCaptionText", clCaptionText},
      {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText},
      {"clBtnFace", clBtnFace},
      {"clBtnShadow", clBtnShadow},
      {"clGrayText", clGrayText},
      {"clBtnText", clBtnText},
      {"clBtnHighlight", clBtnHighlight},
      {"cl3DDkShadow", cl3DDkShadow},
      {"cl3DLight", cl3DLight},
      {"clInfoText", clInfoText},
      {"clInfoBk", clInfoBk},
  }};
  return map;
}

}  // namespace bc
