/*
 * Tests ExpiringReplyCache, which keeps server replies under a key made of the question's name and
 * arguments. It serves hits and, on each sweep, drops entries unused for 1000 ms or more by its
 * tick clock. Sweeps come from a janitor thread or are called directly. The fixture drives a
 * ManualTickClock that moves only when told, so expiry is checked tick by tick, including across
 * the wrap of the 32-bit tick. Later tests cover key building, UTF-16 key order, the janitor's
 * lifetime and the shared instances.
 */
#include "foundation/reply_cache.h"
#include "platform/text.h"
#include "tests/support/case_name.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The workspace server as the cache sees it: every question it is asked is counted.
struct CountingServer {
    std::string reply = "Y";
    int calls = 0;

    // Counts every question so a test can tell a cache hit from a trip to the server.
    std::string Ask() {
        ++calls;
        return reply;
    }
};

// A cached question as the main frame asks it: a hit is served, a miss goes to the
// server and is stored.
std::string AskThroughCache(ExpiringReplyCache& cache, const std::string& key,
                            CountingServer& server) {
    // An empty text means a miss, so an empty reply is never served from the cache.
    std::string reply = cache.Lookup(key);
    if (!reply.empty()) {
        return reply;
    }
    reply = server.Ask();
    cache.Insert(key, reply);
    return reply;
}

// A cache on a clock that moves only when told. PassTime plays the janitor too: it
// sweeps at every whole second since the start, as the janitor thread would.
class ReplyCacheTest : public ::testing::Test {
protected:
    // Splits the wait into steps that end on each sweep boundary, so the sweep sees the same tick
    // a janitor running every second would. From the start, PassTime(2500) advances 1000 and
    // sweeps, advances 1000 and sweeps, then advances 500, leaving 500 until the next sweep.
    void PassTime(std::uint32_t milliseconds) {
        while (milliseconds > 0) {
            const std::uint32_t step = std::min(milliseconds, untilSweep_);
            clock_->Advance(step);
            milliseconds -= step;
            untilSweep_ -= step;
            if (untilSweep_ == 0) {
                cache_.Sweep();
                untilSweep_ = 1000;
            }
        }
    }

    std::shared_ptr<ManualTickClock> clock_ = std::make_shared<ManualTickClock>(5000);
    ExpiringReplyCache cache_{clock_};
    CountingServer server_;

private:
    // Kept between calls, so sweep boundaries count from the start of the test and not from each
    // PassTime.
    std::uint32_t untilSweep_ = 1000;
};

struct AskSeries {
    const char* name;
    std::vector<std::uint32_t> waitsBeforeEachAsk; // milliseconds since the previous question
    int expectedServerCalls;
};

class ReplyCacheTimingTest : public ReplyCacheTest,
                             public ::testing::WithParamInterface<AskSeries> {};

TEST_P(ReplyCacheTimingTest, ServerIsAskedOnlyWhenTheEntryHasExpired) {
    const std::string key = MakeReplyCacheKey("CanDeleteFolder", 1234);
    for (std::uint32_t wait : GetParam().waitsBeforeEachAsk) {
        PassTime(wait);
        EXPECT_EQ(AskThroughCache(cache_, key, server_), "Y");
    }
    EXPECT_EQ(server_.calls, GetParam().expectedServerCalls);
}

// With the clock at 5000, {0,1000} inserts at 5000, and the sweep at 6000 finds it idle for 1000
// and removes it, so the server is asked twice. {999,999} inserts at 5999, the sweep at 6000 sees
// 1 ms of idle, and the second ask hits. Every hit marks the entry used, so reads 500 apart never
// let it idle to 1000 at a sweep.
INSTANTIATE_TEST_SUITE_P(
    Series, ReplyCacheTimingTest,
    ::testing::Values(AskSeries{"TwiceAtOnce", {0, 0}, 1},
                      AskSeries{"TwiceWithinASecond", {0, 900}, 1},
                      AskSeries{"AskedJustBeforeASweep", {999, 999}, 1},
                      AskSeries{"AgainAfterTwoAndAHalfSeconds", {0, 2500}, 2},
                      AskSeries{"ThreeTimesFarApart", {0, 2500, 2500}, 3},
                      AskSeries{"ReadEveryHalfSecond",
                                {0,   500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
                                 500, 500, 500, 500, 500, 500, 500, 500, 500, 500},
                                1},
                      AskSeries{"ReadWithinEverySecond", {0, 999, 999, 999, 999, 999, 999}, 1},
                      AskSeries{"ReadExactlyOnASweepASecondLater", {0, 1000}, 2},
                      AskSeries{"ReadAgainAfterAnIdleGap", {0, 500, 500, 2600, 500}, 2}),
    test_support::CaseName());

// The empty reply is stored, but a lookup returning it counts as a miss, so the server is asked
// each time.
TEST_F(ReplyCacheTest, AnEmptyReplyIsAskedForAgain) {
    server_.reply = "";
    AskThroughCache(cache_, "GetFolderInfoForPbs7", server_);
    AskThroughCache(cache_, "GetFolderInfoForPbs7", server_);
    EXPECT_EQ(server_.calls, 2);
}

// The argument is appended to the name, so 12 and 123 give different keys, as does a different
// name.
TEST_F(ReplyCacheTest, DifferentArgumentsAreDifferentQuestions) {
    AskThroughCache(cache_, MakeReplyCacheKey("CanDeleteFolder", 12), server_);
    AskThroughCache(cache_, MakeReplyCacheKey("CanDeleteFolder", 123), server_);
    AskThroughCache(cache_, MakeReplyCacheKey("GetFolderInfoForPbs", 12), server_);
    EXPECT_EQ(server_.calls, 3);
}

struct SweepCase {
    const char* name;
    std::uint32_t usedAt;
    std::uint32_t sweptAt;
    bool kept;
};

class ReplyCacheSweepTest : public ::testing::TestWithParam<SweepCase> {};

// The kept cases agree with the idle time being the sweep tick minus the use tick in unsigned
// 32-bit arithmetic, removed when 1000 or more. Used at 0xFFFFFFFF and swept at 998, the
// difference is 999 and the entry stays; swept at 999 it is 1000 and the entry goes.
TEST_P(ReplyCacheSweepTest, RemovesEntriesIdleForMoreThan999Milliseconds) {
    auto clock = std::make_shared<ManualTickClock>(GetParam().usedAt);
    ExpiringReplyCache cache(clock);
    cache.Insert("Document45", "<Attributes/>");
    clock->Set(GetParam().sweptAt);
    cache.Sweep();
    EXPECT_EQ(cache.Lookup("Document45"), GetParam().kept ? "<Attributes/>" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Ages, ReplyCacheSweepTest,
    ::testing::Values(SweepCase{"JustUsed", 1000, 1000, true},
                      SweepCase{"Idle999", 1000, 1999, true},
                      SweepCase{"Idle1000", 1000, 2000, false},
                      SweepCase{"IdleLong", 1000, 900000, false},
                      SweepCase{"WrappedIdle999", 0xFFFFFF00u, 0xFFFFFF00u + 999u, true},
                      SweepCase{"WrappedIdle1000", 0xFFFFFF00u, 0xFFFFFF00u + 1000u, false},
                      SweepCase{"UsedAtTheLastTick", 0xFFFFFFFFu, 998u, true},
                      SweepCase{"UsedAtTheLastTickIdle1000", 0xFFFFFFFFu, 999u, false}),
    test_support::CaseName());

// The lookup at 800 resets the entry's time, so the first sweep sees 700 of idle and keeps it.
TEST_F(ReplyCacheTest, LookupMarksTheEntryUsed) {
    cache_.Insert("k", "reply");
    clock_->Advance(800);
    EXPECT_EQ(cache_.Lookup("k"), "reply");
    clock_->Advance(700); // 1500 after the insert, 700 after the use
    cache_.Sweep();
    EXPECT_EQ(cache_.Size(), 1u);
    clock_->Advance(400); // 1100 after the use
    cache_.Sweep();
    EXPECT_EQ(cache_.Size(), 0u);
}

// A second Insert of a present key changes neither the reply nor the time of use, so the entry
// still expires 1000 after the first insert.
TEST_F(ReplyCacheTest, InsertOfAPresentKeyLeavesTheEntryAsItWas) {
    cache_.Insert("k", "first");
    clock_->Advance(900);
    cache_.Insert("k", "second");
    clock_->Advance(100); // 1000 after the first insert: the second one set no new time
    cache_.Sweep();
    EXPECT_EQ(cache_.Size(), 0u);

    cache_.Insert("k", "first");
    cache_.Insert("k", "second");
    EXPECT_EQ(cache_.Lookup("k"), "first");
    EXPECT_EQ(cache_.Size(), 1u);
}

TEST_F(ReplyCacheTest, MissIsAnEmptyTextAndClearRemovesEverything) {
    EXPECT_EQ(cache_.Lookup("CanDeleteFolder1"), "");
    cache_.Insert("CanDeleteFolder1", "Y");
    cache_.Insert("CanDeleteFolder2", "N");
    EXPECT_EQ(cache_.Lookup("CanDeleteFolder2"), "N");
    cache_.Clear();
    EXPECT_EQ(cache_.Size(), 0u);
    EXPECT_EQ(cache_.Lookup("CanDeleteFolder1"), "");
}

// Erasing an absent key does nothing. Keys lists what remains.
TEST_F(ReplyCacheTest, EraseDropsOnlyItsEntry) {
    cache_.Insert("Document45", "<Attributes/>");
    cache_.Insert("CanDeleteFolder45", "Y");
    cache_.Erase("Document45");
    cache_.Erase("Document46");
    EXPECT_EQ(cache_.Keys(), std::vector<std::string>{"CanDeleteFolder45"});
    AskThroughCache(cache_, "Document45", server_);
    EXPECT_EQ(server_.calls, 1) << "an erased question goes to the server again";
}

// Each argument's text is appended with no separator, and a negative number keeps its sign.
TEST(ReplyCacheKeyTest, NameThenEachArgumentWithoutSeparator) {
    EXPECT_EQ(MakeReplyCacheKey("CanDeleteFolder", 1234), "CanDeleteFolder1234");
    EXPECT_EQ(MakeReplyCacheKey("GetDocumentFolderContentDeep", std::int32_t{0}),
              "GetDocumentFolderContentDeep0");
    EXPECT_EQ(MakeReplyCacheKey("Document", -2), "Document-2");
    EXPECT_EQ(MakeReplyCacheKey("IsDerived", "Pump", std::string("Equipment")),
              "IsDerivedPumpEquipment");
    EXPECT_EQ(MakeReplyCacheKey("IsDerived", std::string_view("A"), "B"), "IsDerivedAB");
    EXPECT_EQ(MakeReplyCacheKey("GetFolderInfoForPbs"), "GetFolderInfoForPbs");
}

// Texts chosen around the one place where UTF-8 byte order and UTF-16 order disagree.
const std::vector<std::string> kOrderSamples = {
    "",
    "A",
    "Z",
    "a",
    "ab",
    "\x7F",
    "\xC3\xA9",         // U+00E9
    "\xE0\xA4\x85",     // U+0905
    "\xED\x9F\xBF",     // U+D7FF, the last below the surrogates
    "\xEE\x80\x80",     // U+E000
    "\xEF\xBC\xA1",     // U+FF21
    "\xEF\xBF\xBD",     // U+FFFD
    "\xEF\xBF\xBF",     // U+FFFF
    "\xF0\x90\x80\x80", // U+10000
    "\xF0\x9F\x98\x80", // U+1F600
    "\xF4\x8F\xBF\xBF", // U+10FFFF
    "x\xF0\x9F\x98\x80y",
    "x\xEF\xBC\xA1y",
    "x\xF0\x9F\x98\x81",
};

// Every pair of samples must compare as their UTF-16 forms do.
TEST(Utf16OrderTest, AgreesWithComparingTheUtf16Forms) {
    for (const std::string& a : kOrderSamples) {
        for (const std::string& b : kOrderSamples) {
            EXPECT_EQ(Utf16Less(a, b), platform::ToUtf16(a) < platform::ToUtf16(b))
                << "\"" << a << "\" vs \"" << b << "\"";
        }
    }
}

// A character above U+FFFF is a surrogate pair beginning with D83D, below FF21. Its UTF-8 lead
// byte F0 is above EF, so the byte order is reversed; the same holds behind a common key prefix.
TEST(Utf16OrderTest, CharactersAboveFFFFSortBeforeTheHighBmp) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, D83D DE00 in UTF-16
    const std::string fullwidthA = "\xEF\xBC\xA1"; // U+FF21
    EXPECT_LT(fullwidthA, emoji) << "UTF-8 bytes order them the other way";
    EXPECT_TRUE(Utf16Less(emoji, fullwidthA));
    EXPECT_FALSE(Utf16Less(fullwidthA, emoji));
    EXPECT_TRUE(Utf16Less("IsDerived" + emoji, "IsDerived" + fullwidthA));
}

// Even with malformed bytes, no text is less than itself and, of two distinct texts, exactly one
// is less.
TEST(Utf16OrderTest, InvalidUtf8IsStillOrderedStrictly) {
    const std::vector<std::string> texts = {"\xFF", "\xEE", "\xF0", "\x80", "\xF5\x80", "a\xEF"};
    for (const std::string& a : texts) {
        EXPECT_FALSE(Utf16Less(a, a));
        for (const std::string& b : texts) {
            if (a != b) {
                EXPECT_NE(Utf16Less(a, b), Utf16Less(b, a));
            }
        }
    }
}

// Keys come back in UTF-16 order: B (0042), then U+00E9, then the emoji (D83D), then U+E000 and
// U+FF21.
TEST_F(ReplyCacheTest, KeysAreKeptInUtf16Order) {
    const std::vector<std::string> inserted = {"IsDerived\xEF\xBC\xA1", "IsDerivedB",
                                               "IsDerived\xF0\x9F\x98\x80", "IsDerived\xC3\xA9",
                                               "IsDerived\xEE\x80\x80"};
    for (const std::string& key : inserted) {
        cache_.Insert(key, "reply of " + key);
    }
    EXPECT_EQ(cache_.Keys(), (std::vector<std::string>{
                                 "IsDerivedB", "IsDerived\xC3\xA9", "IsDerived\xF0\x9F\x98\x80",
                                 "IsDerived\xEE\x80\x80", "IsDerived\xEF\xBC\xA1"}));
    for (const std::string& key : inserted) {
        EXPECT_EQ(cache_.Lookup(key), "reply of " + key);
    }
}

// The janitor is started at most once and, told to stop, ends at once instead of
// finishing its second of sleep.
TEST(ReplyCacheJanitorTest, StartsOnceAndStopsWithoutWaitingASecond) {
    // A default cache starts with no janitor. A second EnsureJanitor does not start another, and
    // after StopJanitor the janitor can be started again.
    ExpiringReplyCache cache;
    EXPECT_FALSE(cache.JanitorRunning());
    cache.EnsureJanitor();
    cache.EnsureJanitor();
    EXPECT_TRUE(cache.JanitorRunning());

    const auto start = std::chrono::steady_clock::now();
    cache.StopJanitor();
    // Well under the janitor's one-second sleep, so stopping must wake it instead of waiting out
    // the sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(cache.JanitorRunning());

    cache.EnsureJanitor();
    EXPECT_TRUE(cache.JanitorRunning());
}

TEST(ReplyCacheJanitorTest, DestroyingTheCacheEndsTheJanitorAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    {
        ExpiringReplyCache cache;
        cache.EnsureJanitor();
        cache.Insert("k", "v");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
}

TEST(ReplyCacheJanitorTest, TheJanitorRemovesExpiredEntries) {
    auto clock = std::make_shared<ManualTickClock>(100);
    // The second argument sets how often the janitor sweeps. "old" is used at 100 and "new" at
    // 1100, so a sweep sees 1000 of idle for "old" and 0 for "new"; the loop waits up to 5 s for
    // the janitor to remove "old".
    ExpiringReplyCache cache(clock, 2ms);
    cache.Insert("old", "v");
    cache.EnsureJanitor();
    clock->Advance(1000);
    cache.Insert("new", "v");
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (cache.Size() > 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(cache.Keys(), std::vector<std::string>{"new"});
}

// Two user threads and a janitor sweeping every millisecond on a clock that races ahead:
// nothing crashes and a hit is always the reply stored under its own key.
TEST(ReplyCacheJanitorTest, ConcurrentLookupAndInsertWithTheJanitorRunning) {
    // Two threads advance the clock 3 ticks in each of 20000 rounds, 120000 in all, well past the
    // 65536 ticks left before the 32-bit tick wraps.
    auto clock = std::make_shared<ManualTickClock>(0xFFFF0000u); // wraps during the run
    ExpiringReplyCache cache(clock, 1ms);
    cache.EnsureJanitor();
    std::atomic<int> wrongReplies = 0;
    auto work = [&](int thread) {
        for (int round = 0; round < 20000; ++round) {
            // Keys cycle through 50 arguments, so both threads hit, miss and insert the same keys
            // while the janitor removes them.
            const std::string key = MakeReplyCacheKey("CanDeleteFolder", (round * 7 + thread) % 50);
            const std::string reply = cache.Lookup(key);
            if (reply.empty()) {
                cache.Insert(key, "reply " + key);
            } else if (reply != "reply " + key) {
                ++wrongReplies;
            }
            clock->Advance(3);
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();
    cache.StopJanitor();
    EXPECT_EQ(wrongReplies, 0);
}

TEST(ReplyCacheInstanceTest, OneInstanceThatTestsCanReset) {
    ExpiringReplyCache& cache = ExpiringReplyCache::Instance();
    EXPECT_EQ(&cache, &ExpiringReplyCache::Instance());

    auto clock = std::make_shared<ManualTickClock>(10);
    // Reset with a clock stops the janitor, empties the cache and makes it read that clock from
    // then on.
    cache.Reset(clock);
    EXPECT_FALSE(cache.JanitorRunning());
    cache.EnsureJanitor();
    cache.Insert("CanDeleteFolder5", "Y");
    cache.Reset(clock);
    EXPECT_FALSE(cache.JanitorRunning());
    EXPECT_EQ(cache.Size(), 0u);

    cache.Insert("CanDeleteFolder5", "Y");
    clock->Advance(1000);
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 0u) << "the cache reads the clock it was reset with";
    // Reset with no arguments leaves the shared instance reset when the test ends.
    cache.Reset();
}

TEST(ClassDerivationCacheTest, KeepsYesOrNoUntilCleared) {
    ClassDerivationCache& cache = ClassDerivationCache::Instance();
    EXPECT_EQ(&cache, &ClassDerivationCache::Instance());
    // The instance is shared, so it is cleared before the checks. A true answer is stored as "Y",
    // false as "N", and a miss gives empty text.
    cache.Clear();

    EXPECT_EQ(cache.Lookup("IsDerivedPumpEquipment"), "");
    cache.Insert("IsDerivedPumpEquipment", true);
    cache.Insert("IsDerivedEquipmentPump", false);
    EXPECT_EQ(cache.Lookup("IsDerivedPumpEquipment"), "Y");
    EXPECT_EQ(cache.Lookup("IsDerivedEquipmentPump"), "N");

    cache.Insert("IsDerivedPumpEquipment", false);
    EXPECT_EQ(cache.Lookup("IsDerivedPumpEquipment"), "Y") << "a present key keeps its answer";

    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Lookup("IsDerivedPumpEquipment"), "");
}

} // namespace
