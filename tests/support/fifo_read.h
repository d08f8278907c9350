// For readers that must never wait on a FIFO: runs the read on a thread of its own and gives its
// result, or nullopt when it still waits after a few seconds; the read is then let go by opening the
// FIFO for writing, so a failing test ends instead of hanging.
#pragma once
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace testsupport {

template <class T>
std::optional<T> ReadWithoutAWriter(const std::string& fifo, std::function<T()> read) {
    std::packaged_task<T()> task(std::move(read));
    std::future<T> result = task.get_future();
    std::thread reader(std::move(task));
    const bool answered = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    reader.join();
    if (!answered) return std::nullopt;
    return result.get();
}

}  // namespace testsupport
