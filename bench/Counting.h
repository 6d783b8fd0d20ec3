#pragma once
// Every allocation of the benchmark program is counted: C++ new (the operators are replaced
// here) and SDL's own (its memory functions are set before SDL allocates anything).

#include <cstdint>

namespace Counting {

// Installs the SDL hooks; first thing in main.
void Install();
// Allocations so far, C++ and SDL together.
uint64_t Allocations();

}  // namespace Counting
