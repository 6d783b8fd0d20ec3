#pragma once
// A list of objects in the order they joined it, from which any member can leave in O(log n):
// each member keeps its slot in a field of its own, a member that leaves from the middle leaves
// a hole, and the holes are squeezed out once they outnumber the members. From the first hole
// on a Fenwick tree counts the members before each slot, so the i-th member is found in
// O(log n); until then the list is a plain vector.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace bc {

template <class T>
class TOrderedList {
 public:
  // slot: the field of each member that holds its place in this list.
  explicit TOrderedList(size_t T::*slot) : FSlot(slot) {}
  TOrderedList(const TOrderedList&) = delete;
  TOrderedList& operator=(const TOrderedList&) = delete;

  size_t size() const { return FItems.size() - FHoles; }
  bool empty() const { return size() == 0; }
  T* operator[](size_t index) const { return FItems[FHoles ? Select(index) : index]; }
  T* at(size_t index) const {
    if (index >= size()) throw std::out_of_range("list index out of bounds");
    return (*this)[index];
  }
  // The last member: there is never a hole at the end.
  T* back() const { return FItems.back(); }
  bool Contains(const T* p) const {
    const size_t s = p->*FSlot;
    return s < FItems.size() && FItems[s] == p;
  }
  // The place of a member among the members; size() for what is not one.
  size_t IndexOf(const T* p) const {
    if (!Contains(p)) return size();
    return FHoles ? Before(p->*FSlot) : p->*FSlot;
  }

  // Slots, holes (null) included, for data kept beside the list slot by slot. Slots are
  // renumbered only when an erase says so.
  size_t Slots() const { return FItems.size(); }
  T* AtSlot(size_t slot) const { return FItems[slot]; }

  void push_back(T* p) {
    p->*FSlot = FItems.size();
    FItems.push_back(p);
    if (FCounted) AppendNode();
  }
  // Puts p before the member now at index (at the end for size()).
  void insert(size_t index, T* p) {
    if (index >= size()) return push_back(p);
    Compact();
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index), p);
    for (size_t s = index; s < FItems.size(); ++s)
      FItems[s]->*FSlot = s;
  }
  // Takes out p, a member. True when the slots of the others were renumbered.
  bool erase(T* p) {
    const size_t s = p->*FSlot;
    if (s + 1 == FItems.size()) {
      // The last one: no hole, and any holes before it go too.
      do {
        if (!FItems.back()) --FHoles;
        FItems.pop_back();
        if (FCounted) FTree.pop_back();
      } while (!FItems.empty() && !FItems.back());
      return false;
    }
    if (!FCounted) BuildTree();
    FItems[s] = nullptr;
    ++FHoles;
    for (size_t k = s + 1; k <= FTree.size(); k += Low(k))
      --FTree[k - 1];
    if (FHoles <= size()) return false;
    Compact();
    return true;
  }

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T* const&;
    iterator(const std::vector<T*>& items, size_t at) : FItems(&items), FAt(at) { Skip(); }
    T* operator*() const { return (*FItems)[FAt]; }
    iterator& operator++() {
      ++FAt;
      Skip();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.FAt == b.FAt; }

   private:
    void Skip() {
      while (FAt < FItems->size() && !(*FItems)[FAt])
        ++FAt;
    }
    const std::vector<T*>* FItems;
    size_t FAt;
  };
  iterator begin() const { return iterator(FItems, 0); }
  iterator end() const { return iterator(FItems, FItems.size()); }

 private:
  static size_t Low(size_t k) { return k & (~k + 1); }
  // Node k (1-based) of the tree counts the members in slots k - Low(k) to k - 1.
  void AppendNode() {
    const size_t k = FItems.size();
    int32_t count = 1;
    for (size_t j = k - 1; j > k - Low(k); j -= Low(j))
      count += FTree[j - 1];
    FTree.push_back(count);
  }
  void BuildTree() {
    FTree.assign(FItems.size(), 0);
    for (size_t k = 1; k <= FTree.size(); ++k) {
      FTree[k - 1] += FItems[k - 1] ? 1 : 0;
      if (const size_t up = k + Low(k); up <= FTree.size()) FTree[up - 1] += FTree[k - 1];
    }
    FCounted = true;
  }
  // The members in the slots before slot.
  size_t Before(size_t slot) const {
    size_t count = 0;
    for (size_t k = slot; k > 0; k -= Low(k))
      count += static_cast<size_t>(FTree[k - 1]);
    return count;
  }
  // The slot of the member at index.
  size_t Select(size_t index) const {
    size_t pos = 0, rest = index + 1;
    for (size_t step = std::bit_floor(FTree.size()); step; step >>= 1)
      if (pos + step <= FTree.size() && static_cast<size_t>(FTree[pos + step - 1]) < rest) {
        pos += step;
        rest -= static_cast<size_t>(FTree[pos - 1]);
      }
    return pos;
  }
  // Squeezes the holes out and drops the tree.
  void Compact() {
    if (FHoles) {
      size_t out = 0;
      for (T* p : FItems)
        if (p) {
          p->*FSlot = out;
          FItems[out++] = p;
        }
      FItems.resize(out);
      FHoles = 0;
    }
    FTree.clear();
    FCounted = false;
  }

  size_t T::*FSlot;
  std::vector<T*> FItems;
  // Kept from the first hole on until the holes are squeezed out.
  std::vector<int32_t> FTree;
  bool FCounted = false;
  size_t FHoles = 0;
};

}  // namespace bc
