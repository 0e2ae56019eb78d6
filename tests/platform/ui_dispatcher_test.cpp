/*
 * Tests a dispatcher that queues posted work and runs it only on the thread that pumps it. Also
 * tests the process-wide dispatcher setting, which falls back to a default.
 */
#include "platform/ui_dispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(QueuedUiDispatcher, RunsPostedWorkOnlyWhenPumpedInPostingOrder) {
    platform::QueuedUiDispatcher dispatcher;
    std::vector<int> ran;
    dispatcher.Post([&] { ran.push_back(1); });
    dispatcher.Post([&] {
        ran.push_back(2);
        dispatcher.Post([&] { ran.push_back(3); }); // work may post more
    });
    EXPECT_TRUE(ran.empty());
    // The count is three, not two, because work posted while pumping runs in the same call, after
    // what was queued before.
    EXPECT_EQ(dispatcher.RunPosted(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(dispatcher.RunPosted(), 0u);
}

TEST(QueuedUiDispatcher, WorkPostedFromAWorkerRunsOnThePumpingThread) {
    platform::QueuedUiDispatcher dispatcher;
    std::thread::id ranOn;
    std::thread worker([&] { dispatcher.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Blocks until the worker's post arrives or five seconds pass. The join must come before the
    // std::thread object is destroyed.
    EXPECT_EQ(dispatcher.WaitAndRunPosted(5s), 1u);
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(QueuedUiDispatcher, WaitingWithNothingPostedReturnsAfterTheTimeout) {
    platform::QueuedUiDispatcher dispatcher;
    EXPECT_EQ(dispatcher.WaitAndRunPosted(10ms), 0u);
}

TEST(UiDispatcher, TheDefaultIsRestoredWhenNoneIsGiven) {
    platform::QueuedUiDispatcher own;
    platform::SetUiDispatcher(&own);
    EXPECT_EQ(&platform::CurrentUiDispatcher(), &own);
    // nullptr clears the setting. Without this reset, later code would reach `own`, which dies at
    // the end of this test.
    platform::SetUiDispatcher(nullptr);
    EXPECT_EQ(&platform::CurrentUiDispatcher(), &platform::DefaultUiDispatcher());
}

} // namespace
