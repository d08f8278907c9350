// Internal to platform/: buffers of texels that may be big, kept for long or reused (the software
// renderer's kept frames and its read-back buffer). Big ones take their memory in huge pages
// (AllocateLarge): filling a fresh buffer of megabytes then costs a few faults, not thousands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::detail {

// Memory straight from the system, in whole aligned huge pages (2 MiB) that it is asked to back
// with huge pages (os/memory.cpp): a fresh small page costs a fault at its first touch, which on
// some machines costs more than filling it, and a huge page takes one fault for 512 of them.
// Throws std::bad_alloc when refused; FreeLarge takes the size that was asked for.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* memory, std::size_t bytes);

template <class T>
struct LargeBufferAllocator {
    using value_type = T;
    static constexpr std::size_t kLargeBytes = std::size_t(2) << 20;  // from one huge page up

    LargeBufferAllocator() = default;
    template <class U>
    LargeBufferAllocator(const LargeBufferAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n * sizeof(T) >= kLargeBytes) return static_cast<T*>(AllocateLarge(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) >= kLargeBytes)
            FreeLarge(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const LargeBufferAllocator<U>&) const {
        return true;
    }
};

using TexelBuffer = std::vector<std::uint32_t, LargeBufferAllocator<std::uint32_t>>;

}  // namespace platform::detail
