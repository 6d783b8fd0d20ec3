#pragma once
// The largest block SDL is asked for while a watch lives, seen through SDL's memory functions,
// which pass every request on to the ones that were installed before.

#include <SDL_stdinc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

class TSdlAllocationWatch {
 public:
  TSdlAllocationWatch() {
    SDL_GetMemoryFunctions(&FMalloc, &FCalloc, &FRealloc, &FFree);
    FLargest = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, FFree);
  }
  ~TSdlAllocationWatch() { SDL_SetMemoryFunctions(FMalloc, FCalloc, FRealloc, FFree); }
  TSdlAllocationWatch(const TSdlAllocationWatch&) = delete;
  TSdlAllocationWatch& operator=(const TSdlAllocationWatch&) = delete;
  size_t Largest() const { return FLargest; }

 private:
  static void Note(size_t n) { FLargest = std::max(FLargest, n); }
  static void* Malloc(size_t n) {
    Note(n);
    return FMalloc(n);
  }
  static void* Calloc(size_t count, size_t size) {
    Note(size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size);
    return FCalloc(count, size);
  }
  static void* Realloc(void* p, size_t n) {
    Note(n);
    return FRealloc(p, n);
  }
  static inline SDL_malloc_func FMalloc = nullptr;
  static inline SDL_calloc_func FCalloc = nullptr;
  static inline SDL_realloc_func FRealloc = nullptr;
  static inline SDL_free_func FFree = nullptr;
  static inline size_t FLargest = 0;
};
