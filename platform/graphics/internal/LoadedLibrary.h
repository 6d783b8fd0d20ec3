#pragma once
// A library loaded at run time by the name it is installed under, and its functions found by
// name: for dependencies a program needs only from some first use on, so that a start that does
// not use them maps none of them.

namespace bc {

class TLoadedLibrary {
 public:
  // A library that cannot be loaded finds no function; SDL's error says why.
  explicit TLoadedLibrary(const char* name);

  // Sets function to the one named; false, and function null, when it or the library is missing.
  template <class TFunction>
  bool Find(TFunction*& function, const char* name) const {
    function = reinterpret_cast<TFunction*>(Address(name));
    return function != nullptr;
  }

 private:
  void* Address(const char* name) const;
  // Never unloaded: what was found through it may be called until the program ends.
  void* FObject;
};

}  // namespace bc
