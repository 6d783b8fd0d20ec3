#include <BitmapControls/Fonts.h>

#include <SDL_error.h>
#include <SDL_surface.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <BitmapControls/CacheFiles.h>
#include <BitmapControls/FontFiles.h>
#include <BitmapControls/LoadedLibrary.h>
#include <BitmapControls/Surface.h>
#include <BitmapControls/TextCache.h>

namespace bc {

namespace Fonts {
namespace {

// SDL2_ttf, and with it FreeType, HarfBuzz and what they link, is loaded at the first question
// the kept answers do not hold: a start that shows only texts an earlier run rendered maps none
// of it.
struct TTtf {
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_Quit) Quit = nullptr;
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_SetFontStyle) SetFontStyle = nullptr;
  decltype(&TTF_FontHeight) FontHeight = nullptr;
  decltype(&TTF_SizeUTF8) SizeUTF8 = nullptr;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
};

// The libraries whose files stand for how texts are measured, shaped and rendered.
constexpr const char* kRenderingLibraries[] = {"libSDL2_ttf", "libfreetype", "libharfbuzz",
                                               "libgraphite2"};

std::vector<std::string> RenderingLibraryFiles() {
  std::vector<std::string> files;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const char* path = info->dlpi_name;
        if (!path || !*path) return 0;
        const char* slash = std::strrchr(path, '/');
        const char* name = slash ? slash + 1 : path;
        for (const char* library : kRenderingLibraries)
          if (std::strncmp(name, library, std::strlen(library)) == 0)
            static_cast<std::vector<std::string>*>(data)->emplace_back(path);
        return 0;
      },
      &files);
  return files;
}

// What the libraries' answers depend on besides their files: the name the library is loaded
// by and FreeType's settings. Where the loader looks is left out: tools that run a program
// (valgrind, debuggers) change it without changing the libraries it finds.
std::string Environment() {
  const char* properties = std::getenv("FREETYPE_PROPERTIES");
  return std::string(BC_SDL2_TTF_LIBRARY) + '\n' + "FREETYPE_PROPERTIES" +
         (properties ? std::string("=") + properties : "") + '\n';
}

// A key's fields, each with its length, so that no two keys read alike.
void AddField(std::string& key, const std::string& field) {
  key += std::to_string(field.size()) + ':' + field;
}

class TFonts {
 public:
  // A font as asked for: the file and size SDL2_ttf would open, and the key of its answers.
  struct TFace {
    std::string File, Key;
    int Pixels = 0, Style = TTF_STYLE_NORMAL;
    TTF_Font* Font = nullptr;
    bool Opened = false;
  };

  TFonts() : FTexts(TTextCache::CachePath(), Environment()) {}
  ~TFonts() {
    FTexts.Save();
    for (auto& [key, face] : FFaces)
      if (face.Font) FTtf.CloseFont(face.Font);
    if (FTtf.Quit) FTtf.Quit();
  }

  void Save() { FTexts.Save(); }
  TTextCache& Texts() { return FTexts; }

  // Null when no font file is found; the first failure is reported once.
  TFace* Face(const std::string& family, int height, TFontStyles style) {
    const auto key = std::make_tuple(family, height, style.Bits());
    auto it = FFaces.find(key);
    if (it == FFaces.end()) it = FFaces.emplace(key, Resolve(family, height, style)).first;
    return it->second.File.empty() ? nullptr : &it->second;
  }

  // Null when SDL2_ttf or the font cannot be had.
  TTF_Font* Font(TFace& face) {
    if (face.Opened) return face.Font;
    face.Opened = true;
    if (!Load()) return nullptr;
    face.Font = FTtf.OpenFont(face.File.c_str(), face.Pixels);
    if (!face.Font) {
      Fail("text disabled: cannot open " + face.File + ": " + SDL_GetError());
      return nullptr;
    }
    FTtf.SetFontStyle(face.Font, face.Style);
    return face.Font;
  }

  const TTtf& Ttf() const { return FTtf; }

 private:
  TFace Resolve(const std::string& family, int height, TFontStyles style) {
    TFace face;
    face.File = FontFiles::Find(family, style.Contains(fsBold), style.Contains(fsItalic));
    if (face.File.empty()) {
      Fail("text disabled: fontconfig found no font for " + family);
      return face;
    }
    // Negative heights are character heights; a positive cell height holds some leading too.
    const int pixels = height < 0 ? -height : (height > 0 ? height * 4 / 5 : 11);
    face.Pixels = pixels < 1 ? 1 : pixels;
    if (style.Contains(fsBold)) face.Style |= TTF_STYLE_BOLD;
    if (style.Contains(fsItalic)) face.Style |= TTF_STYLE_ITALIC;
    if (style.Contains(fsUnderline)) face.Style |= TTF_STYLE_UNDERLINE;
    if (style.Contains(fsStrikeOut)) face.Style |= TTF_STYLE_STRIKETHROUGH;
    AddField(face.Key, face.File);
    AddField(face.Key, CacheFiles::Stamp(face.File));
    AddField(face.Key, std::to_string(face.Pixels) + ' ' + std::to_string(face.Style));
    return face;
  }

  bool Load() {
    if (FLoadTried) return FTtf.Init != nullptr;
    FLoadTried = true;
    const TLoadedLibrary object(BC_SDL2_TTF_LIBRARY);
    const auto find = [&](auto& function, const char* name) { return object.Find(function, name); };
    if (!(find(FTtf.Init, "TTF_Init") && find(FTtf.Quit, "TTF_Quit") &&
          find(FTtf.OpenFont, "TTF_OpenFont") && find(FTtf.CloseFont, "TTF_CloseFont") &&
          find(FTtf.SetFontStyle, "TTF_SetFontStyle") && find(FTtf.FontHeight, "TTF_FontHeight") &&
          find(FTtf.SizeUTF8, "TTF_SizeUTF8") &&
          find(FTtf.RenderUTF8_Blended, "TTF_RenderUTF8_Blended"))) {
      FTtf = {};
      Fail(std::string("text disabled: ") + BC_SDL2_TTF_LIBRARY + ": " + SDL_GetError());
      return false;
    }
    if (FTtf.Init() != 0) {
      FTtf = {};
      Fail(std::string("text disabled: ") + SDL_GetError());
      return false;
    }
    FTexts.SetLibraries(RenderingLibraryFiles());
    return true;
  }

  void Fail(const std::string& why) {
    if (!FReported) std::fprintf(stderr, "%s\n", why.c_str());
    FReported = true;
  }

  TTextCache FTexts;
  TTtf FTtf;
  std::map<std::tuple<std::string, int, uint32_t>, TFace> FFaces;
  bool FLoadTried = false;
  bool FReported = false;
};

TFonts& Cache() {
  static TFonts fonts;
  return fonts;
}

// The coverage of what SDL2_ttf rendered, when the colour and the coverage are all of it: then
// the same pixels can be made again from them.
std::optional<TTextCache::TCoverage> CoverageOf(SDL_Surface& glyphs, uint32_t rgb) {
  if (glyphs.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&glyphs)) return {};
  TTextCache::TCoverage coverage;
  coverage.Width = glyphs.w;
  coverage.Height = glyphs.h;
  coverage.Alpha.reserve(static_cast<size_t>(glyphs.w) * static_cast<size_t>(glyphs.h));
  for (int y = 0; y < glyphs.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs.pixels) +
                                                        static_cast<size_t>(y) * glyphs.pitch);
    for (int x = 0; x < glyphs.w; ++x) {
      if ((row[x] & 0xFFFFFF) != rgb) return {};
      coverage.Alpha.push_back(static_cast<uint8_t>(row[x] >> 24));
    }
  }
  return coverage;
}

using TSurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

TSurfacePtr SurfaceOf(const TTextCache::TCoverage& coverage, uint32_t rgb) {
  TSurfacePtr glyphs(SDL_CreateRGBSurfaceWithFormat(0, coverage.Width, coverage.Height, 32,
                                                    SDL_PIXELFORMAT_ARGB8888),
                     &SDL_FreeSurface);
  if (!glyphs) return glyphs;
  const uint8_t* alpha = coverage.Alpha.data();
  for (int y = 0; y < coverage.Height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(glyphs->pixels) +
                                            static_cast<size_t>(y) * glyphs->pitch);
    for (int x = 0; x < coverage.Width; ++x)
      row[x] = static_cast<uint32_t>(*alpha++) << 24 | rgb;
  }
  return glyphs;
}

}  // namespace

TTextExtent Measure(const std::string& family, int height, TFontStyles style,
                    const std::string& text) {
  TFonts& fonts = Cache();
  TFonts::TFace* face = fonts.Face(family, height, style);
  if (!face) return {};
  // The kept answer, else SDL2_ttf's, kept; none when SDL2_ttf or the font cannot be had.
  const auto number = [&](const std::string& key, const auto& ask) -> std::optional<int> {
    if (const std::optional<int> kept = fonts.Texts().Number(key)) return kept;
    TTF_Font* font = fonts.Font(*face);
    if (!font) return std::nullopt;
    const int value = ask(font);
    fonts.Texts().PutNumber(key, value);
    return value;
  };
  const std::optional<int> fontHeight =
      number("height " + face->Key, [&](TTF_Font* font) { return fonts.Ttf().FontHeight(font); });
  if (!fontHeight) return {};
  TTextExtent e;
  e.Height = *fontHeight;
  if (text.empty()) return e;
  std::string widthKey = "width " + face->Key;
  AddField(widthKey, text);
  const std::optional<int> width = number(widthKey, [&](TTF_Font* font) {
    int w = 0, ignored = 0;
    fonts.Ttf().SizeUTF8(font, text.c_str(), &w, &ignored);
    return w;
  });
  if (!width) return {};
  e.Width = *width;
  return e;
}

void Draw(TSurface& surface, const TRect& clip, int x, int y, const std::string& family, int height,
          TFontStyles style, TColor color, const std::string& text) {
  SDL_Surface* target = surface.Native<SDL_Surface>();
  if (!target || text.empty()) return;
  TFonts& fonts = Cache();
  TFonts::TFace* face = fonts.Face(family, height, style);
  if (!face) return;
  const TColor rgb = ColorToRGB(color);
  const SDL_Color fg{GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 255};
  const uint32_t fgPixel = static_cast<uint32_t>(fg.r) << 16 | fg.g << 8 | fg.b;
  std::string key = face->Key;
  AddField(key, std::to_string(fgPixel));
  AddField(key, text);
  TSurfacePtr glyphs(nullptr, &SDL_FreeSurface);
  if (const TTextCache::TCoverage* kept = fonts.Texts().Coverage(key)) {
    glyphs = SurfaceOf(*kept, fgPixel);
  } else if (TTF_Font* font = fonts.Font(*face)) {
    glyphs.reset(fonts.Ttf().RenderUTF8_Blended(font, text.c_str(), fg));
    if (glyphs)
      if (std::optional<TTextCache::TCoverage> coverage = CoverageOf(*glyphs, fgPixel))
        fonts.Texts().PutCoverage(key, std::move(*coverage));
  }
  if (!glyphs) return;
  SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect sdlClip{clip.Left, clip.Top, clip.Width(), clip.Height()};
  SDL_SetClipRect(target, &sdlClip);
  SDL_Rect dest{x, y, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs.get(), nullptr, target, &dest);
  SDL_SetClipRect(target, nullptr);
}

void KeepTexts() {
  Cache().Save();
}

}  // namespace Fonts

}  // namespace bc
