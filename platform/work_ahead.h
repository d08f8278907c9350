// Work ahead: runs a list of jobs on a few worker threads, started in list order, while the caller
// goes on with other work; the caller then waits for each job when it needs its result (not at
// all when it has finished already). The loader uses it to decode pictures and audio ahead while
// it takes the earlier ones in its own order.
//
// Jobs must only touch data of their own or data nobody changes while they run: no render state,
// no images or textures, no mixer. A job's exception is the job's business (catch it inside).
// Destroying the object, or ending the program through End, skips the jobs not yet started and
// waits for the ones under way, so no worker outlives it.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class WorkAhead {
public:
    // threads below 1 count as 1.
    WorkAhead(std::vector<std::function<void()>> jobs, int threads);
    ~WorkAhead();
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    // Returns once the job has run (at once for an index beyond the list).
    void Wait(std::size_t job);
    // Whether the job has run, without waiting.
    bool Done(std::size_t job);
    // No job is started any more; those under way go on. Returns at once (unlike destroying the
    // object, which waits for them). A job waited for afterwards runs on the waiting thread.
    void Cancel();
    // No job is under way (and none will start): destroying the object will not wait.
    bool Idle();

    // Worker threads worth starting on this machine: one less than its hardware threads, 1 to 8.
    static int UsefulThreads();

    struct State;  // shared with the workers (defined in the source)

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
