#include "toolkit/base/alloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

void mem_free(void *p) { std::free(p); }

void *mem_alloc(size_t size) { return std::malloc(size); }

void *mem_alloc_zero(size_t size) { return std::calloc(1, size ? size : 1); }

void *mem_realloc(void *p, size_t size) { return std::realloc(p, size); }

void *mem_alloc_aligned(size_t size, int alignment)
{
    if (alignment < 0)
        return std::malloc(size);
    if (alignment < 9)
        alignment = 8;
    void *p = nullptr;
    if (posix_memalign(&p, static_cast<size_t>(alignment), size ? size : 1) != 0)
        return nullptr;
    return p;
}

char *mem_strdup(const char *text) { return text ? mem_strndup(text, -1) : nullptr; }

char *mem_strndup(const char *text, long n)
{
    if (!text)
        return nullptr;
    size_t len = n < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(n));
    char *p = static_cast<char *>(std::malloc(len + 1));
    if (!p)
        return nullptr;
    std::memcpy(p, text, len);
    p[len] = 0;
    return p;
}

void mem_zero(void *p, size_t n)
{
    if (p && n)
        std::memset(p, 0, n);
}

void *mem_dup(const void *p, size_t n)
{
    if (!p)
        return nullptr;
    void *q = std::malloc(n ? n : 1);
    if (q && n)
        std::memcpy(q, p, n);
    return q;
}

size_t mem_strlen(const char *text) { return text ? std::strlen(text) : 0; }

char *mem_strdup_upper(const char *text)
{
    char *p = mem_strdup(text);
    if (p)
        for (char *c = p; *c; c++)
            if (*c >= 'a' && *c <= 'z')
                *c = static_cast<char>(*c - 'a' + 'A');
    return p;
}

int mem_strlcpy(char *dst, const char *src, int capacity)
{
    if (capacity <= 0 || !dst)
        return 0;
    int n = 0;
    if (src)
        while (n < capacity - 1 && src[n]) {
            dst[n] = src[n];
            n++;
        }
    dst[n] = 0;
    return n;
}

void mem_advise_huge_pages(void *block, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + MEM_HUGE_PAGE - 1) & ~(MEM_HUGE_PAGE - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(MEM_HUGE_PAGE - 1);
    if (block && end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
