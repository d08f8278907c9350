/*
 * Runs a list of jobs on worker threads sharing one State: a worker claims the next index under
 * Lock, runs the job unlocked, then marks it done and wakes waiters. Wait blocks for its job, or
 * runs it on the calling thread when no worker will take it. Stopping ends each worker at its next
 * claim, and Stop also joins them. A process-wide list lets a clean-up run at End stop every live
 * State.
 */
#include "platform/work_ahead.h"

#include "platform/system.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

struct WorkAhead::State {
    std::vector<std::function<void()>> Jobs;
    std::vector<char> Done;
    std::size_t Next = 0;     // the next job a worker takes
    std::size_t Running = 0;  // jobs under way on workers
    bool Stopping = false;
    std::mutex Lock;
    std::condition_variable Finished;
    std::vector<std::thread> Workers;

    void Work() {
        for (;;) {
            std::size_t job;
            {
                std::lock_guard<std::mutex> hold(Lock);
                // Stopping skips the jobs not yet claimed, so the worker returns and Stop's join
                // can finish.
                if (Stopping || Next >= Jobs.size()) return;
                job = Next++;
                ++Running;
            }
            Jobs[job]();
            {
                std::lock_guard<std::mutex> hold(Lock);
                Done[job] = 1;
                --Running;
            }
            Finished.notify_all();
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> hold(Lock);
            Stopping = true;
        }
        Finished.notify_all();
        for (std::thread& worker : Workers)
            if (worker.joinable()) worker.join();
        Workers.clear();
    }
};

namespace {
// The objects alive now, so that End can stop their workers before the program's statics go.
std::mutex liveLock;
// Made on first use and never deleted, so it can still be read at program end.
std::vector<std::shared_ptr<WorkAhead::State>>* live = nullptr;

void StopAllAtEnd();

void Track(const std::shared_ptr<WorkAhead::State>& state, bool add) {
    std::lock_guard<std::mutex> hold(liveLock);
    if (!live) {
        live = new std::vector<std::shared_ptr<WorkAhead::State>>();
        AtProgramEnd(StopAllAtEnd);
    }
    if (add)
        live->push_back(state);
    else
        std::erase(*live, state);
}

void StopAllAtEnd() {
    // Copied under liveLock and stopped outside it: Stop joins threads, and holding the lock
    // meanwhile would block any destructor untracking its own state.
    std::vector<std::shared_ptr<WorkAhead::State>> states;
    {
        std::lock_guard<std::mutex> hold(liveLock);
        if (live) states = *live;
    }
    for (const auto& state : states) state->Stop();
}
}  // namespace

WorkAhead::WorkAhead(std::vector<std::function<void()>> jobs, int threads) : state_(std::make_shared<State>()) {
    state_->Jobs = std::move(jobs);
    state_->Done.assign(state_->Jobs.size(), 0);
    // Never more workers than jobs: threads 4 with 2 jobs starts 2, threads 0 starts 1, and an
    // empty list starts none.
    const int count = int(std::min<std::size_t>(std::size_t(std::max(threads, 1)), state_->Jobs.size()));
    Track(state_, true);
    for (int i = 0; i < count; ++i) state_->Workers.emplace_back([state = state_.get()] { state->Work(); });
}

WorkAhead::~WorkAhead() {
    state_->Stop();
    Track(state_, false);
}

void WorkAhead::Wait(std::size_t job) {
    State& s = *state_;
    std::unique_lock<std::mutex> hold(s.Lock);
    if (job >= s.Jobs.size()) return;
    // A job no worker will take any more (stopped, or no workers at all) runs here.
    if (job >= s.Next && (s.Stopping || s.Workers.empty())) {
        hold.unlock();
        s.Jobs[job]();
        hold.lock();
        s.Done[job] = 1;
        return;
    }
    // Woken when this job is marked, or when stopping leaves it unclaimed, in which case it runs
    // here.
    s.Finished.wait(hold, [&] { return s.Done[job] != 0 || (s.Stopping && job >= s.Next); });
    if (!s.Done[job]) {
        hold.unlock();
        s.Jobs[job]();
        hold.lock();
        s.Done[job] = 1;
    }
}

bool WorkAhead::Done(std::size_t job) {
    std::lock_guard<std::mutex> hold(state_->Lock);
    return job >= state_->Jobs.size() || state_->Done[job] != 0;
}

void WorkAhead::Cancel() {
    {
        std::lock_guard<std::mutex> hold(state_->Lock);
        state_->Stopping = true;
    }
    state_->Finished.notify_all();
}

bool WorkAhead::Idle() {
    std::lock_guard<std::mutex> hold(state_->Lock);
    return state_->Running == 0 && (state_->Stopping || state_->Next >= state_->Jobs.size());
}

// hardware_concurrency may report 0: a count of 0 or 2 gives 1, and 16 gives 8.
int WorkAhead::UsefulThreads() {
    const int hardware = int(std::thread::hardware_concurrency());
    return std::clamp(hardware - 1, 1, 8);
}

}  // namespace platform
