// MemBlock: an owned byte block from the toolkit's allocator (mem_alloc and
// friends), released with mem_free.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/base/alloc.h"

struct MemBlockFree {
    void operator()(void *p) const { mem_free(p); }
};

using MemBlock = std::unique_ptr<uint8_t[], MemBlockFree>;
