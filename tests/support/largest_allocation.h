// The largest single allocation a thread makes through operator new while it is measured: memory a
// reader reserves for a size its input claims shows here whether or not it is ever filled.
// This header replaces operator new and delete (every non-aligned form, so each allocation is
// paired with its own release): include it in one source file of a test program, never in a
// library.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>

namespace testsupport {

namespace allocations {
inline std::atomic<bool> measuring{false};
inline std::atomic<std::thread::id> thread;
inline std::atomic<std::size_t> largest{0};

inline void* Allocate(std::size_t size) {
    if (measuring && size > largest && std::this_thread::get_id() == thread.load()) largest = size;
    return std::malloc(size ? size : 1);
}
}  // namespace allocations

// Measures the calling thread's allocations from now on.
inline void StartMeasuringAllocations() {
    allocations::largest = 0;
    allocations::thread = std::this_thread::get_id();
    allocations::measuring = true;
}

// Stops measuring; the largest single allocation since the start.
inline std::size_t StopMeasuringAllocations() {
    allocations::measuring = false;
    return allocations::largest;
}

}  // namespace testsupport

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = testsupport::allocations::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return testsupport::allocations::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return testsupport::allocations::Allocate(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
