/*
 * Counts allocations per thread. A thread_local flag turns counting on only while a
 * ScopedAllocationCount lives, and each allocation seen while it is on raises that thread's
 * thread_local total, so other threads are never counted.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;

inline void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>

// The sanitizer runtime's hook installer (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*, std::size_t),
                                                           void (*onFree) (const volatile void*));

namespace
{
void onMalloc (const volatile void*, size_t) { noteAllocation(); }
void onFree (const volatile void*) {}

struct InstallHooks
{
    InstallHooks() { __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree); }
} installHooks;
} // namespace
#else
void* operator new (std::size_t size)
{
    noteAllocation();
    // A zero-size request asks malloc for 1 byte, so a null that malloc(0) may return is not
    // mistaken for failure; a real null becomes bad_alloc.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// The array forms forward to the scalar ones, so each allocation is counted once.
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& t) noexcept { return operator new (size, t); }
// Memory from these operator new comes from malloc, so every delete form frees it with free.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
#endif

namespace tarnix::test
{
int allocationsOnThisThread() noexcept { return allocations; }

ScopedAllocationCount::ScopedAllocationCount() : start (allocations) { counting = true; }
ScopedAllocationCount::~ScopedAllocationCount() { counting = false; }
// The result is the difference from the snapshot taken at construction, so it is 0 when nothing
// was allocated in the meantime.
int ScopedAllocationCount::count() const noexcept { return allocations - start; }
} // namespace tarnix::test
