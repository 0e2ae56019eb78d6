/*
 * Queues work from any thread for the user-interface thread and holds the process-wide choice of
 * dispatcher. Post appends under the mutex and wakes waiters, RunPosted drains the queue on the
 * calling thread, and the current dispatcher is an atomic pointer that falls back to a static
 * queued one.
 */
#include "platform/ui_dispatcher.h"

#include <atomic>

namespace platform {

void QueuedUiDispatcher::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    posted_.notify_all();
}

std::size_t QueuedUiDispatcher::RunPosted() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                return ran;
            }
            // The lock covers only taking one item, so work posted while this item runs lands in
            // the same queue and runs before this call returns.
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work(); // outside the lock: the work may post more
        ++ran;
    }
}

std::size_t QueuedUiDispatcher::WaitAndRunPosted(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(mutex_);
        // The predicate returns at once when work is already queued and ignores spurious wakeups;
        // the lock is released before RunPosted, which takes the same non-recursive mutex itself.
        posted_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
    }
    return RunPosted();
}

namespace {

QueuedUiDispatcher defaultDispatcher;
std::atomic<UiDispatcher*> currentDispatcher{&defaultDispatcher};

} // namespace

UiDispatcher& CurrentUiDispatcher() {
    return *currentDispatcher.load();
}

void SetUiDispatcher(UiDispatcher* dispatcher) {
    currentDispatcher.store(dispatcher ? dispatcher : &defaultDispatcher);
}

QueuedUiDispatcher& DefaultUiDispatcher() {
    return defaultDispatcher;
}

} // namespace platform
