/*
 * Counts heap allocations by replacing the global new operators and handing SDL counting memory
 * functions, all of which add to gCount. A request is counted before it is served, so a failed one
 * counts too, while frees leave the total alone. The cost of a piece of code is therefore the
 * difference of two readings. The memory comes from the C heap throughout, which is why the delete
 * operators and SdlFree can simply call std::free.
 */
#include "Counting.h"

#include <SDL_stdinc.h>

#include <cstdlib>
#include <new>

namespace {

// One GUI thread; SDL may allocate from a thread of its own (audio is never opened here).
uint64_t gCount = 0;

// malloc(0) may return null, which a throwing new must not do, so an empty request takes one byte.
void* Allocate(std::size_t size) {
  ++gCount;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++gCount;
  const auto a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc requires: 20 bytes at
  // 16 become 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

void* SdlMalloc(size_t size) {
  ++gCount;
  return std::malloc(size);
}
void* SdlCalloc(size_t n, size_t size) {
  ++gCount;
  return std::calloc(n, size);
}
// Counts one per call, even when the block grows in place.
void* SdlRealloc(void* p, size_t size) {
  ++gCount;
  return std::realloc(p, size);
}
void SdlFree(void* p) {
  std::free(p);
}

}  // namespace

namespace Counting {

void Install() {
  SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);
}

uint64_t Allocations() {
  return gCount;
}

}  // namespace Counting

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gCount;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++gCount;
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
