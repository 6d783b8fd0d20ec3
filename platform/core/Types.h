/*
 * Value types for integer geometry and sets of enumerators; every operation works on plain numbers
 * and allocates nothing. Rectangles are half-open and may be inverted, and the set is a single
 * 32-bit word whose operators are bit operations.
 */
#pragma once
// Geometry and small value types shared by the whole framework.

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace bc {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  // Compares edges only, so an empty r also has to lie within them.
  bool Contains(const TRect& r) const {
    return r.Left >= Left && r.Top >= Top && r.Right <= Right && r.Bottom <= Bottom;
  }
  bool Intersects(const TRect& r) const { return !Intersection(r).IsEmpty(); }
  // Rectangles that do not meet give an inverted result, which IsEmpty recognises: columns 0 to 10
  // and 20 to 30 give Left 20, Right 10.
  TRect Intersection(const TRect& r) const {
    return {std::max(Left, r.Left), std::max(Top, r.Top), std::min(Right, r.Right),
            std::min(Bottom, r.Bottom)};
  }
  TRect Union(const TRect& r) const {
    // An empty side is left out, or a default rectangle would stretch the result to the origin.
    if (IsEmpty()) return r;
    if (r.IsEmpty()) return *this;
    return {std::min(Left, r.Left), std::min(Top, r.Top), std::max(Right, r.Right),
            std::max(Bottom, r.Bottom)};
  }
  TRect Offset(int32_t dx, int32_t dy) const {
    return {Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  // Compares coordinates, so two empty rectangles at different places are unequal.
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return {l, t, r, b};
}
// Takes a size where Rect takes edges: Bounds(10, 20, 30, 40) has Right 40 and Bottom 60.
inline TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) {
  return {l, t, l + w, t + h};
}

// A set of up to 32 values of an enumeration, like the framework's Pascal-style sets.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items)
      FBits |= Bit(e);
  }
  static constexpr TSet FromBits(uint32_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr void Include(E e) { FBits |= Bit(e); }
  constexpr void Exclude(E e) { FBits &= ~Bit(e); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint32_t Bits() const { return FBits; }
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  // The enumerator's value is the bit's position, so 3 gives 8; it must lie in 0 to 31, as a wider
  // shift is undefined.
  static constexpr uint32_t Bit(E e) { return 1u << static_cast<unsigned>(e); }
  uint32_t FBits = 0;
};

}  // namespace bc
