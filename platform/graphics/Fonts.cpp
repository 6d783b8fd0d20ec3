#include <BitmapControls/Fonts.h>

#include <SDL_error.h>
#include <SDL_surface.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

namespace bc {

namespace Fonts {
namespace {

// The scalable font file fontconfig picks for a family and style; empty when it has none.
std::string FindFontFile(const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  if (italic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

// The fonts opened so far, kept for the run: fontconfig reads its whole configuration before
// it answers, and a text is measured at every layout.
class TFonts {
 public:
  ~TFonts() {
    for (const auto& [key, font] : FFonts)
      if (font) TTF_CloseFont(font);
    if (FStarted) TTF_Quit();
    // Its configuration goes too, so that a leak checker sees all of it released.
    if (!FFiles.empty()) FcFini();
  }

  // Null when no font can be had; the first failure is reported once.
  TTF_Font* Font(const std::string& family, int height, TFontStyles style) {
    const auto key = std::make_tuple(family, height, style.Bits());
    auto it = FFonts.find(key);
    if (it == FFonts.end()) it = FFonts.emplace(key, Open(family, height, style)).first;
    return it->second;
  }

 private:
  TTF_Font* Open(const std::string& family, int height, TFontStyles style) {
    if (!Start()) return nullptr;
    const std::string& file = File(family, style.Contains(fsBold), style.Contains(fsItalic));
    if (file.empty()) {
      Fail("text disabled: fontconfig found no font for " + family);
      return nullptr;
    }
    // Negative heights are character heights; a positive cell height holds some leading too.
    const int pixels = height < 0 ? -height : (height > 0 ? height * 4 / 5 : 11);
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels < 1 ? 1 : pixels);
    if (!font) {
      Fail("text disabled: cannot open " + file + ": " + SDL_GetError());
      return nullptr;
    }
    int ttfStyle = TTF_STYLE_NORMAL;
    if (style.Contains(fsBold)) ttfStyle |= TTF_STYLE_BOLD;
    if (style.Contains(fsItalic)) ttfStyle |= TTF_STYLE_ITALIC;
    if (style.Contains(fsUnderline)) ttfStyle |= TTF_STYLE_UNDERLINE;
    if (style.Contains(fsStrikeOut)) ttfStyle |= TTF_STYLE_STRIKETHROUGH;
    TTF_SetFontStyle(font, ttfStyle);
    return font;
  }

  // fontconfig's answer, asked once per family and style.
  const std::string& File(const std::string& family, bool bold, bool italic) {
    const auto key = std::make_tuple(family, bold, italic);
    auto it = FFiles.find(key);
    if (it == FFiles.end()) it = FFiles.emplace(key, FindFontFile(family, bold, italic)).first;
    return it->second;
  }

  bool Start() {
    if (!FStartTried) {
      FStartTried = true;
      FStarted = TTF_Init() == 0;
      if (!FStarted) Fail(std::string("text disabled: ") + SDL_GetError());
    }
    return FStarted;
  }

  void Fail(const std::string& why) {
    if (!FReported) std::fprintf(stderr, "%s\n", why.c_str());
    FReported = true;
  }

  std::map<std::tuple<std::string, int, uint32_t>, TTF_Font*> FFonts;
  std::map<std::tuple<std::string, bool, bool>, std::string> FFiles;
  bool FStartTried = false, FStarted = false, FReported = false;
};

TTF_Font* FontFor(const std::string& family, int height, TFontStyles style) {
  static TFonts fonts;
  return fonts.Font(family, height, style);
}

}  // namespace

TTextExtent Measure(const std::string& family, int height, TFontStyles style,
                    const std::string& text) {
  TTF_Font* font = FontFor(family, height, style);
  if (!font) return {};
  TTextExtent e;
  e.Height = TTF_FontHeight(font);
  if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &e.Width, nullptr);
  return e;
}

void Draw(TSurface& surface, const TRect& clip, int x, int y, const std::string& family, int height,
          TFontStyles style, TColor color, const std::string& text) {
  SDL_Surface* target = surface.Native<SDL_Surface>();
  if (!target || text.empty() || x >= clip.Right) return;
  TTF_Font* font = FontFor(family, height, style);
  if (!font) return;
  const TColor rgb = ColorToRGB(color);
  const SDL_Color fg{GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 255};
  // Of a long text only the characters up to the clip's right edge are rendered, so that it costs
  // no more pixels than what shows; measuring a short one would cost more than it saves.
  constexpr size_t kLongText = 1024;
  std::string shown;
  int extent = 0, fits = 0;
  if (text.size() > kLongText &&
      TTF_MeasureUTF8(font, text.c_str(), clip.Right - x, &extent, &fits) == 0) {
    // The characters that fit whole, and the one the edge cuts; a character starts at any byte
    // but a continuation byte.
    size_t end = 0;
    for (int n = 0; end < text.size(); ++end)
      if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && n++ > fits) break;
    shown = text.substr(0, end);
  }
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> glyphs(
      TTF_RenderUTF8_Blended(font, (shown.empty() ? text : shown).c_str(), fg), &SDL_FreeSurface);
  if (!glyphs) return;
  SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect sdlClip{clip.Left, clip.Top, clip.Width(), clip.Height()};
  SDL_SetClipRect(target, &sdlClip);
  SDL_Rect dest{x, y, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs.get(), nullptr, target, &dest);
  SDL_SetClipRect(target, nullptr);
}

}  // namespace Fonts

}  // namespace bc
