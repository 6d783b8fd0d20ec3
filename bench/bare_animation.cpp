// The demonstration's hover animation done with SDL2 alone, as the least a program can do: three
// colour-keyed 40 x 35 film strips on a background; while the pointer is over one, its frames
// 4 to 9 loop every 150 ms; only the changed rectangle is presented through the software window
// surface, and the program sleeps in SDL_WaitEventTimeout in between.
//
// Run from the folder that holds the demonstration's pictures. --exit-after-first-frame ends it
// once the first frame is on screen.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 428, kHeight = 273;
constexpr int kFrames = 10, kFirst = 4, kLast = 9, kRest = 3;
constexpr Uint32 kInterval = 150;

struct TStrip {
  SDL_Surface* Pixels = nullptr;
  SDL_Rect Place{};
  int Frame = kRest;
  Uint64 Due = 0;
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

Uint32 BottomLeft(SDL_Surface* s) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1) * s->pitch;
  Uint32 p = 0;
  std::memcpy(&p, row, s->format->BytesPerPixel);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  const bool exitAfterFirstFrame =
      argc > 1 && std::strcmp(argv[1], "--exit-after-first-frame") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // As the real program: a desktop display or none, never SDL's offscreen stand-in.
  if (!Set("SDL_VIDEODRIVER")) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
      std::fprintf(stderr,
                   "bare_animation: no display available (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set)\n");
      return 1;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, Set("DISPLAY") ? "x11" : "wayland");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_animation: no display available (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare animation", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!screen) {
    std::fprintf(stderr, "bare_animation: %s\n", SDL_GetError());
    return 1;
  }
  // The background: the form's colour and the first panel's picture.
  SDL_Surface* background =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, screen->format->format);
  SDL_FillRect(background, nullptr, SDL_MapRGB(background->format, 0xF0, 0xF0, 0xF0));
  if (SDL_Surface* panel = Load("PanelBmp1.bmp", background->format)) {
    SDL_Rect at{28, 18, 46, 141};
    SDL_BlitScaled(panel, nullptr, background, &at);
    SDL_FreeSurface(panel);
  }
  TStrip strips[3];
  const char* names[3] = {"BtnAni1.bmp", "BtnAni2.bmp", "BtnAni3.bmp"};
  const SDL_Point places[3] = {{30, 30}, {32, 74}, {32, 112}};
  for (int i = 0; i < 3; ++i) {
    strips[i].Pixels = Load(names[i], screen->format);
    if (!strips[i].Pixels) {
      std::fprintf(stderr,
                   "bare_animation: cannot read %s (%s); run it in the folder of the "
                   "demonstration's pictures\n",
                   names[i], SDL_GetError());
      return 1;
    }
    SDL_SetColorKey(strips[i].Pixels, SDL_TRUE, BottomLeft(strips[i].Pixels));
    strips[i].Place = {places[i].x, places[i].y, strips[i].Pixels->w / kFrames,
                       strips[i].Pixels->h};
  }

  const auto draw = [&](TStrip& s) {
    SDL_Rect r = s.Place;
    SDL_BlitSurface(background, &r, screen, &r);
    SDL_Rect cell{s.Frame * s.Place.w, 0, s.Place.w, s.Place.h};
    r = s.Place;
    SDL_BlitSurface(s.Pixels, &cell, screen, &r);
  };
  const auto presentAll = [&] {
    SDL_BlitSurface(background, nullptr, screen, nullptr);
    for (TStrip& s : strips)
      draw(s);
    SDL_UpdateWindowSurface(window);
  };
  presentAll();
  if (exitAfterFirstFrame) {
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
  }

  TStrip* hovered = nullptr;
  const auto show = [&](TStrip& s, int frame) {
    if (frame == s.Frame) return;
    s.Frame = frame;
    draw(s);
    SDL_UpdateWindowSurfaceRects(window, &s.Place, 1);
  };
  for (;;) {
    SDL_Event e;
    bool got;
    if (hovered) {
      const Uint64 now = SDL_GetTicks64();
      got = SDL_WaitEventTimeout(&e, hovered->Due > now ? int(hovered->Due - now) : 0);
    } else {
      got = SDL_WaitEvent(&e);
    }
    if (got) {
      if (e.type == SDL_QUIT) break;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) presentAll();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE && hovered) {
        show(*hovered, kRest);
        hovered = nullptr;
      }
      if (e.type == SDL_MOUSEMOTION) {
        const SDL_Point p{e.motion.x, e.motion.y};
        TStrip* under = nullptr;
        for (TStrip& s : strips)
          if (SDL_PointInRect(&p, &s.Place)) under = &s;
        if (under != hovered) {
          if (hovered) show(*hovered, kRest);
          hovered = under;
          if (hovered) {
            show(*hovered, kFirst);
            hovered->Due = SDL_GetTicks64() + kInterval;
          }
        }
      }
    }
    // Due frames keep to the grid of their start.
    if (hovered && SDL_GetTicks64() >= hovered->Due) {
      show(*hovered,
           hovered->Frame >= kLast || hovered->Frame < kFirst ? kFirst : hovered->Frame + 1);
      hovered->Due += kInterval;
    }
  }
  for (TStrip& s : strips)
    SDL_FreeSurface(s.Pixels);
  SDL_FreeSurface(background);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
