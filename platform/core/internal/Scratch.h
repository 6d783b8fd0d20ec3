#pragma once
// A vector for the work of one call that hands its capacity on to the next call: painting runs
// at every animation step and must not allocate once it has warmed up. Calls may nest (a paint
// inside a paint); each takes a vector of its own from the pool.

#include <utility>
#include <vector>

namespace bc {

template <class T>
class TScratch {
 public:
  TScratch() {
    auto& pool = Pool();
    if (!pool.empty()) {
      FItems = std::move(pool.back());
      pool.pop_back();
    }
  }
  ~TScratch() {
    FItems.clear();
    try {
      Pool().push_back(std::move(FItems));
    } catch (...) {
      // Only the capacity is lost.
    }
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;

  std::vector<T>& operator*() { return FItems; }
  std::vector<T>* operator->() { return &FItems; }

 private:
  static std::vector<std::vector<T>>& Pool() {
    // Never destroyed: a paint may still run while statics go at exit.
    static auto* pool = new std::vector<std::vector<T>>;
    return *pool;
  }
  std::vector<T> FItems;
};

}  // namespace bc
