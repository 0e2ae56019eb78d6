#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

// The one way work finished on a worker thread reaches the user-interface thread: it is
// posted here and runs later on that thread, so no event sink ever runs on a worker.
class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;
    // Safe from any thread; the work runs on the user-interface thread, in posting order.
    virtual void Post(std::function<void()> work) = 0;
};

// Keeps posted work until the user-interface thread runs it explicitly: the dispatcher
// of programs without an event loop, and of tests, which pump it where they expect work.
class QueuedUiDispatcher : public UiDispatcher {
public:
    void Post(std::function<void()> work) override;
    // Runs the work posted so far (and what that work posts); returns how much ran.
    std::size_t RunPosted();
    // Waits until some work is posted or the timeout passes, then runs what is there.
    std::size_t WaitAndRunPosted(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

// The dispatcher in use; until the application installs its own, the default queued one.
UiDispatcher& CurrentUiDispatcher();
void SetUiDispatcher(UiDispatcher* dispatcher); // null restores the default
QueuedUiDispatcher& DefaultUiDispatcher();

} // namespace platform
