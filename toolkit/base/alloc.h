// Allocation wrappers over the C allocator that accept null where the C
// functions would not. Every block they return is released with mem_free.
#pragma once

#include <cstddef>

// Releases a block; does nothing for null.
void mem_free(void *p);
// An uninitialised block of size bytes, or null.
void *mem_alloc(size_t size);
// A zero-filled block of size bytes, or null.
void *mem_alloc_zero(size_t size);
// As realloc.
void *mem_realloc(void *p, size_t size);
// A block aligned to alignment bytes; a negative alignment means a plain
// allocation, an alignment below 9 is raised to 8. Null when the alignment is
// not a power of two or the allocation fails.
void *mem_alloc_aligned(size_t size, int alignment);
// The size of a transparent huge page.
constexpr size_t MEM_HUGE_PAGE = size_t(2) << 20;
// Asks for transparent huge pages over the whole huge pages that the bytes
// from block cover, best before they are first touched: a first touch of
// each 4 KiB page costs a fault. Where the system has none it changes
// nothing.
void mem_advise_huge_pages(void *block, size_t bytes);
// A copy of text; null for null.
char *mem_strdup(const char *text);
// A copy of at most n bytes of text, terminated; a negative n copies the whole
// text; null for null.
char *mem_strndup(const char *text, long n);
// Fills n bytes with zeros; does nothing for null.
void mem_zero(void *p, size_t n);
// A new block holding a copy of n bytes; null for null or on failure.
void *mem_dup(const void *p, size_t n);
// Length of text; 0 for null.
size_t mem_strlen(const char *text);
// A copy of text with ASCII a-z turned into A-Z; null for null.
char *mem_strdup_upper(const char *text);
// Copies at most capacity - 1 bytes of src and always terminates dst.
// Returns the number of bytes copied; 0 (and dst untouched) when capacity <= 0.
int mem_strlcpy(char *dst, const char *src, int capacity);
