#pragma once
// The largest block SDL is asked for while a watch lives, seen through SDL's memory functions,
// which pass every request on to the ones that were installed before, or refuse it while told
// to, as when memory is short.

#include <SDL_error.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

class TSdlAllocationWatch {
 public:
  TSdlAllocationWatch() {
    SDL_GetMemoryFunctions(&FMalloc, &FCalloc, &FRealloc, &FFree);
    FLargest = 0;
    FRefusing = false;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, FFree);
  }
  ~TSdlAllocationWatch() { SDL_SetMemoryFunctions(FMalloc, FCalloc, FRealloc, FFree); }
  TSdlAllocationWatch(const TSdlAllocationWatch&) = delete;
  TSdlAllocationWatch& operator=(const TSdlAllocationWatch&) = delete;
  size_t Largest() const { return FLargest; }
  void SetRefusing(bool refusing) {
    // SDL tells of a refusal in this thread's error buffer, which must be there beforehand: made
    // on a refused request, it would fail and tell of that, without end.
    SDL_ClearError();
    FRefusing = refusing;
  }

 private:
  static void Note(size_t n) { FLargest = std::max(FLargest, n); }
  static void* Malloc(size_t n) {
    Note(n);
    return FRefusing ? nullptr : FMalloc(n);
  }
  static void* Calloc(size_t count, size_t size) {
    Note(size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size);
    return FRefusing ? nullptr : FCalloc(count, size);
  }
  static void* Realloc(void* p, size_t n) {
    Note(n);
    return FRefusing ? nullptr : FRealloc(p, n);
  }
  static inline SDL_malloc_func FMalloc = nullptr;
  static inline SDL_calloc_func FCalloc = nullptr;
  static inline SDL_realloc_func FRealloc = nullptr;
  static inline SDL_free_func FFree = nullptr;
  static inline size_t FLargest = 0;
  static inline bool FRefusing = false;
};
