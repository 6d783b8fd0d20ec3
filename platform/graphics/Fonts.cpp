/*
 * Measures and draws text through one process-wide cache of opened SDL2_ttf fonts. Measure and
 * Draw both ask the cache for a font by family, height and style; the first request starts
 * SDL2_ttf, finds the font file and opens it, and later ones get the stored result, even when that
 * is a failure. Without a font, Measure gives a zero extent and Draw leaves the surface as it was.
 */
#include <BitmapControls/Fonts.h>

#include <SDL_surface.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

#include <BitmapControls/FontFiles.h>
#include <BitmapControls/Surface.h>

namespace bc {

namespace Fonts {
namespace {

class TFontCache {
 public:
  ~TFontCache() {
    // Fonts must be closed before TTF_Quit shuts the library down. Null entries are failed
    // lookups.
    for (auto& [key, font] : FFonts)
      if (font) TTF_CloseFont(font);
    if (FInitialised) TTF_Quit();
  }

  // Null when no font is available; the first failure is reported once.
  TTF_Font* Get(const std::string& family, int height, TFontStyles style) {
    const auto key = std::make_tuple(family, height, style.Bits());
    auto it = FFonts.find(key);
    if (it != FFonts.end()) return it->second;
    TTF_Font* font = Open(family, height, style);
    // A failure is stored as null too, so a missing font is not searched for again at each draw.
    FFonts.emplace(key, font);
    return font;
  }

 private:
  TTF_Font* Open(const std::string& family, int height, TFontStyles style) {
    if (!FInitialised) {
      if (TTF_Init() != 0) return Fail(std::string("text disabled: ") + TTF_GetError());
      // Set only on success: a failed start is tried again for the next new key, and the
      // destructor quits only what was started.
      FInitialised = true;
    }
    const std::string file =
        FontFiles::Find(family, style.Contains(fsBold), style.Contains(fsItalic));
    if (file.empty()) return Fail("text disabled: fontconfig found no font for " + family);
    // Negative heights are character heights; a positive cell height holds some leading too.
    const int pixels = height < 0 ? -height : (height > 0 ? height * 4 / 5 : 11);
    // A height of 20 opens at 16 pixels, -16 at 16 and 0 at 11. A height of 1 gives 0 in integer
    // division and is raised to 1.
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels < 1 ? 1 : pixels);
    if (!font) return Fail("text disabled: cannot open " + file + ": " + TTF_GetError());
    int ttfStyle = TTF_STYLE_NORMAL;
    if (style.Contains(fsBold)) ttfStyle |= TTF_STYLE_BOLD;
    if (style.Contains(fsItalic)) ttfStyle |= TTF_STYLE_ITALIC;
    if (style.Contains(fsUnderline)) ttfStyle |= TTF_STYLE_UNDERLINE;
    if (style.Contains(fsStrikeOut)) ttfStyle |= TTF_STYLE_STRIKETHROUGH;
    TTF_SetFontStyle(font, ttfStyle);
    return font;
  }

  TTF_Font* Fail(const std::string& why) {
    if (!FReported) std::fprintf(stderr, "%s\n", why.c_str());
    FReported = true;
    return nullptr;
  }

  std::map<std::tuple<std::string, int, uint32_t>, TTF_Font*> FFonts;
  bool FInitialised = false;
  bool FReported = false;
};

TFontCache& Cache() {
  static TFontCache cache;
  return cache;
}

}  // namespace

TTextExtent Measure(const std::string& family, int height, TFontStyles style,
                    const std::string& text) {
  TTF_Font* font = Cache().Get(family, height, style);
  if (!font) return {};
  TTextExtent e;
  if (!text.empty()) TTF_SizeUTF8(font, text.c_str(), &e.Width, &e.Height);
  // Replaces the height measured for the text, so that empty text still has a line's height, with
  // width 0.
  e.Height = TTF_FontHeight(font);
  return e;
}

void Draw(TSurface& surface, const TRect& clip, int x, int y, const std::string& family, int height,
          TFontStyles style, TColor color, const std::string& text) {
  SDL_Surface* target = surface.Native<SDL_Surface>();
  if (!target || text.empty()) return;
  TTF_Font* font = Cache().Get(family, height, style);
  if (!font) return;
  const TColor rgb = ColorToRGB(color);
  const SDL_Color fg{GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 255};
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> glyphs(
      TTF_RenderUTF8_Blended(font, text.c_str(), fg), &SDL_FreeSurface);
  if (!glyphs) return;
  SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect sdlClip{clip.Left, clip.Top, clip.Width(), clip.Height()};
  SDL_SetClipRect(target, &sdlClip);
  SDL_Rect dest{x, y, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs.get(), nullptr, target, &dest);
  // Null opens clipping to the whole surface again; a clip rectangle set before the call is not
  // restored.
  SDL_SetClipRect(target, nullptr);
}

}  // namespace Fonts

}  // namespace bc
