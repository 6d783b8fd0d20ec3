// The demonstration's whole visible work written by hand with SDL2, SDL2_ttf and fontconfig, as
// the program the desktop costs of the real one are held against: the same window, the panels'
// pictures and the six buttons at rest, the two labels and the two status lines in the font the
// form names, and the three push buttons' hover animation (frames 4 to 9 every 150 ms). Entering
// a push button shows its hint and "<hint> Button Mouse Enter" in the status lines and plays its
// wave on an audio device opened at the first sound and closed once the sound has played;
// leaving it empties the hint and reports the leave. Only changed rectangles are presented
// through the software window surface, and the program sleeps in SDL_WaitEventTimeout in
// between.
//
// Run from the folder that holds the demonstration's pictures and waves.
// --exit-after-first-frame ends it once the first frame is on screen.

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kLeft = 138, kTop = 133, kWidth = 428, kHeight = 273;
constexpr const char* kCaption = "Test TPanelBmp and Grouping TBtnAni";
constexpr const char* kFamily = "MS Sans Serif";
constexpr int kFontPixels = 11;
constexpr int kFrames = 10, kFirst = 4, kLast = 9, kRest = 3;
constexpr Uint32 kInterval = 150;
constexpr SDL_Color kFace{0xC0, 0xC0, 0xC0, 255}, kShadow{0x80, 0x80, 0x80, 255},
    kHighlight{0xFF, 0xFF, 0xFF, 255}, kBlack{0, 0, 0, 255}, kFuchsia{0xFF, 0, 0xFF, 255},
    kBlue{0, 0, 0xFF, 255};

struct TStrip {
  const char *File, *Hint, *Wave;
  SDL_Rect Place;
  SDL_Surface* Pixels = nullptr;
  int Frame = kRest;
  Uint64 Due = 0;
};

struct TStatus {
  SDL_Rect Place;
  SDL_Color Color;
  std::string Text;
};

SDL_Surface* Load(const char* name, const SDL_PixelFormat* format) {
  SDL_Surface* loaded = SDL_LoadBMP(name);
  if (!loaded) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurface(loaded, format, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

Uint32 Map(const SDL_Surface* s, SDL_Color c) {
  return SDL_MapRGB(s->format, c.r, c.g, c.b);
}

Uint32 BottomLeft(SDL_Surface* s) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1) * s->pitch;
  Uint32 p = 0;
  std::memcpy(&p, row, s->format->BytesPerPixel);
  return p;
}

// The file fontconfig matches to the family, as the desktop would pick it.
std::string FontFile(const char* family) {
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return file;
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

void Text(TTF_Font* font, SDL_Surface* target, int x, int y, const std::string& text,
          SDL_Color color) {
  if (!font || text.empty()) return;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), color);
  if (!glyphs) return;
  SDL_Rect at{x, y, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs, nullptr, target, &at);
  SDL_FreeSurface(glyphs);
}

// A raised one-pixel bevel around the panel's face.
void Bevel(SDL_Surface* target, const SDL_Rect& r) {
  SDL_FillRect(target, &r, Map(target, kShadow));
  SDL_Rect light{r.x, r.y, r.w - 1, r.h - 1};
  SDL_FillRect(target, &light, Map(target, kHighlight));
  SDL_Rect face{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  SDL_FillRect(target, &face, Map(target, kFace));
}

// One sound at a time on one device, opened for the first and closed once a sound has played.
class TSound {
 public:
  void Play(const char* name) {
    if (FFailed) return;
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(name, &spec, &samples, &length)) return;
    if (FDevice &&
        (spec.freq != FSpec.freq || spec.format != FSpec.format || spec.channels != FSpec.channels))
      Close();
    if (!FDevice) Open(spec);
    if (FDevice) {
      SDL_ClearQueuedAudio(FDevice);
      SDL_QueueAudio(FDevice, samples, length);
      SDL_PauseAudioDevice(FDevice, 0);
      const Uint32 frameBytes = SDL_AUDIO_BITSIZE(FSpec.format) / 8 * FSpec.channels;
      FDone = SDL_GetTicks64() + Uint64(length) / frameBytes * 1000 / FSpec.freq;
    }
    SDL_FreeWAV(samples);
  }
  // When the device is next to be looked at, or 0.
  Uint64 Due() const { return FDevice ? FDone : 0; }
  void Tick() {
    if (!FDevice || SDL_GetTicks64() < FDone) return;
    if (SDL_GetQueuedAudioSize(FDevice) == 0)
      Close();
    else
      FDone += 50;
  }
  ~TSound() { Close(); }

 private:
  void Open(const SDL_AudioSpec& spec) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      FFailed = true;
      return;
    }
    FSpec = spec;
    FSpec.callback = nullptr;
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &FSpec, nullptr, 0);
    // No device now means none later.
    if (!FDevice) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      FFailed = true;
    }
  }
  void Close() {
    if (!FDevice) return;
    SDL_CloseAudioDevice(FDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FDevice = 0;
  }

  SDL_AudioDeviceID FDevice = 0;
  SDL_AudioSpec FSpec{};
  Uint64 FDone = 0;
  bool FFailed = false;
};

}  // namespace

int main(int argc, char** argv) {
  const bool exitAfterFirstFrame =
      argc > 1 && std::strcmp(argv[1], "--exit-after-first-frame") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // As the real program: a desktop display or none, never SDL's offscreen stand-in.
  if (!Set("SDL_VIDEODRIVER")) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
      std::fprintf(stderr,
                   "bare_demo: no display available (neither DISPLAY nor WAYLAND_DISPLAY is "
                   "set)\n");
      return 1;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, Set("DISPLAY") ? "x11" : "wayland");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_demo: no display available (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow(kCaption, kLeft, kTop, kWidth, kHeight, 0);
  SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!screen) {
    std::fprintf(stderr, "bare_demo: %s\n", SDL_GetError());
    return 1;
  }
  TTF_Font* font = nullptr;
  const std::string fontFile = FontFile(kFamily);
  if (TTF_Init() == 0 && !fontFile.empty()) font = TTF_OpenFont(fontFile.c_str(), kFontPixels);
  if (!font) std::fprintf(stderr, "bare_demo: no font for %s; no text\n", kFamily);

  TStrip strips[] = {{"BtnAni1.bmp", "Scene", "MscSub00.wav", {30, 30, 40, 35}},
                     {"BtnAni2.bmp", "Light", "MscSub01.wav", {32, 74, 40, 35}},
                     {"BtnAni3.bmp", "Animation", "MscSub02.wav", {32, 112, 40, 40}}};
  TStatus hint{{0, 228, 427, 21}, kFuchsia, "PanelHint"};
  TStatus click{{0, 252, 428, 21}, kBlue, "PanelClick"};

  // What never changes: the form, the panels' pictures, the check boxes at rest, the labels and
  // the status lines' bevels.
  SDL_Surface* background =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, screen->format->format);
  SDL_FillRect(background, nullptr, Map(background, kFace));
  const struct {
    const char* File;
    SDL_Rect Place;
  } fixed[] = {{"PanelBmp1.bmp", {28, 18, 46, 141}},
               {"PnlPrim.bmp", {28, 180, 115, 46}},
               {"BtnAni6.bmp", {44, 191, 25, 25}},
               {"BtnAni4.bmp", {74, 191, 25, 25}},
               {"BtnAni5.bmp", {104, 191, 25, 25}}};
  for (const auto& f : fixed) {
    SDL_Surface* picture = Load(f.File, background->format);
    if (!picture) {
      std::fprintf(stderr,
                   "bare_demo: cannot read %s (%s); run it in the folder of the demonstration's "
                   "pictures\n",
                   f.File, SDL_GetError());
      return 1;
    }
    SDL_Rect from{0, 0, f.Place.w, f.Place.h}, to = f.Place;
    SDL_BlitSurface(picture, &from, background, &to);
    SDL_FreeSurface(picture);
  }
  Text(font, background, 30, 2, "Test Grouping TBtnAni of Type bbBtn", kBlack);
  Text(font, background, 30, 162, "Test Grouping TBtnAni of Type bbChkBox", kBlack);
  Bevel(background, hint.Place);
  Bevel(background, click.Place);
  for (TStrip& s : strips) {
    s.Pixels = Load(s.File, screen->format);
    if (!s.Pixels) {
      std::fprintf(stderr,
                   "bare_demo: cannot read %s (%s); run it in the folder of the demonstration's "
                   "pictures\n",
                   s.File, SDL_GetError());
      return 1;
    }
    SDL_SetColorKey(s.Pixels, SDL_TRUE, BottomLeft(s.Pixels));
    s.Place.w = s.Pixels->w / kFrames;
    s.Place.h = s.Pixels->h;
  }
  const int lineHeight = font ? TTF_FontHeight(font) : 0;

  const auto drawStrip = [&](TStrip& s) {
    SDL_Rect r = s.Place;
    SDL_BlitSurface(background, &r, screen, &r);
    SDL_Rect cell{s.Frame * s.Place.w, 0, s.Place.w, s.Place.h};
    r = s.Place;
    SDL_BlitSurface(s.Pixels, &cell, screen, &r);
  };
  // The text is clipped to the face inside the bevel, left-aligned, centred in height.
  const auto drawStatus = [&](TStatus& s) {
    SDL_Rect r = s.Place;
    SDL_BlitSurface(background, &r, screen, &r);
    const SDL_Rect face{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    SDL_SetClipRect(screen, &face);
    Text(font, screen, face.x, face.y + (face.h - lineHeight) / 2, s.Text, s.Color);
    SDL_SetClipRect(screen, nullptr);
  };
  const auto presentAll = [&] {
    SDL_BlitSurface(background, nullptr, screen, nullptr);
    for (TStrip& s : strips)
      drawStrip(s);
    drawStatus(hint);
    drawStatus(click);
    SDL_UpdateWindowSurface(window);
  };
  presentAll();
  if (exitAfterFirstFrame) {
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
  }

  TSound sound;
  TStrip* hovered = nullptr;
  const auto show = [&](TStrip& s, int frame) {
    if (frame == s.Frame) return;
    s.Frame = frame;
    drawStrip(s);
    SDL_UpdateWindowSurfaceRects(window, &s.Place, 1);
  };
  const auto report = [&](TStatus& s, const std::string& text) {
    if (text == s.Text) return;
    s.Text = text;
    drawStatus(s);
    SDL_UpdateWindowSurfaceRects(window, &s.Place, 1);
  };
  const auto hover = [&](TStrip* under) {
    if (under == hovered) return;
    if (hovered) {
      show(*hovered, kRest);
      report(click, std::string(hovered->Hint) + " Button Mouse Leave");
      report(hint, "");
    }
    hovered = under;
    if (!hovered) return;
    show(*hovered, kFirst);
    hovered->Due = SDL_GetTicks64() + kInterval;
    report(hint, hovered->Hint);
    report(click, std::string(hovered->Hint) + " Button Mouse Enter");
    sound.Play(hovered->Wave);
  };
  for (;;) {
    Uint64 due = hovered ? hovered->Due : 0;
    if (sound.Due() && (!due || sound.Due() < due)) due = sound.Due();
    SDL_Event e;
    bool got;
    if (due) {
      const Uint64 now = SDL_GetTicks64();
      got = SDL_WaitEventTimeout(&e, due > now ? int(due - now) : 0);
    } else {
      got = SDL_WaitEvent(&e);
    }
    if (got) {
      if (e.type == SDL_QUIT) break;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) presentAll();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) hover(nullptr);
      if (e.type == SDL_MOUSEMOTION) {
        const SDL_Point p{e.motion.x, e.motion.y};
        TStrip* under = nullptr;
        for (TStrip& s : strips)
          if (SDL_PointInRect(&p, &s.Place)) under = &s;
        hover(under);
      }
    }
    // Due frames keep to the grid of their start.
    if (hovered && SDL_GetTicks64() >= hovered->Due) {
      show(*hovered,
           hovered->Frame >= kLast || hovered->Frame < kFirst ? kFirst : hovered->Frame + 1);
      hovered->Due += kInterval;
    }
    sound.Tick();
  }
  for (TStrip& s : strips)
    SDL_FreeSurface(s.Pixels);
  SDL_FreeSurface(background);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
