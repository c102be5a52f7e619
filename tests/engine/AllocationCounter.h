#pragma once

// Counts heap allocations made by the current thread while a ScopedAllocationCount
// lives. Release builds count operator new; sanitizer builds count every malloc
// through the sanitizer's hooks.
namespace tarnix::test
{
int allocationsOnThisThread() noexcept;

struct ScopedAllocationCount
{
    ScopedAllocationCount();
    ~ScopedAllocationCount();
    int count() const noexcept;

private:
    int start;
};
} // namespace tarnix::test
