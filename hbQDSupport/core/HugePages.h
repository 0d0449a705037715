#pragma once

#include <cstddef>

// Memory for large blocks of plain data. Each fresh page of process memory
// costs a page fault when first touched, and on a virtual machine that fault
// is dear; a huge page costs one fault for 2 MiB instead of 512, and one
// address translation where 512 would miss.
namespace HugePages {

inline constexpr size_t PageBytes = 2 * 1024 * 1024;

// A block of at least `size` bytes, freed with std::free. From one huge
// page up, `size` is rounded up to whole huge pages (and set to that), the
// block is aligned to them and the system is asked to back it with them;
// where it will not, the block is ordinary pages. Smaller blocks are
// ordinary memory. Null when memory is short.
char *allocate(size_t &size);

} // namespace HugePages
