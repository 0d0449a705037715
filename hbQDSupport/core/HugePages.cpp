#include "hbQDSupport/core/HugePages.h"

#include <cstdlib>
#include <sys/mman.h>

namespace HugePages {

char *allocate(size_t &size)
{
    if (size < PageBytes)
        return static_cast<char *>(std::malloc(size));
    size = (size + PageBytes - 1) / PageBytes * PageBytes;
    char *block = static_cast<char *>(std::aligned_alloc(PageBytes, size));
#ifdef MADV_HUGEPAGE
    if (block)
        madvise(block, size, MADV_HUGEPAGE); // only advice: without it the block is ordinary pages
#endif
    return block;
}

} // namespace HugePages
