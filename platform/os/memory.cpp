#include "platform/detail/large_buffer.h"

#include <sys/mman.h>
#include <cstdint>
#include <new>

namespace platform::detail {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* AllocateLarge(std::size_t bytes) {
    const std::size_t size = Rounded(bytes);
    if (size < bytes) throw std::bad_alloc();
    // Mapped a huge page larger, then cut to a huge-page boundary at both ends: only whole aligned
    // huge pages can be given as such.
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (const std::size_t tail = start + size + kHugePage - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* memory = reinterpret_cast<void*>(aligned);
    ::madvise(memory, size, MADV_HUGEPAGE);  // a hint: without huge pages the memory serves as it is
    return memory;
}

void FreeLarge(void* memory, std::size_t bytes) {
    if (memory) ::munmap(memory, Rounded(bytes));
}

}  // namespace platform::detail
