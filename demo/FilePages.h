#pragma once
// Read-only data of the program's own file, such as a description compiled in, that has been read
// and will not be needed soon: its pages leave the process's resident memory, and come back from
// the file should they be touched again.

#include <cstddef>

// Does nothing unless every whole page of [data, data + size) lies in a read-only mapping of a
// file; the pages at either end that hold other data too stay.
void ReleaseFilePages(const void* data, size_t size);
