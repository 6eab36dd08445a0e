#include "app/MainThreadCaller.h"
#include "app/MainThreadLatest.h"
#include "support/WxPump.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Runs `work` on a thread of its own and waits for it.
template <typename Work>
void OnWorker(Work work)
{
    std::thread worker(work);
    worker.join();
}

} // namespace

TEST(MainThreadCaller, RunsAWorkersCallOnTheMainThread)
{
    fw::MainThreadCaller caller;
    std::atomic<int> runs{0};
    std::atomic<bool> onMain{false};
    OnWorker([&] {
        caller.Post([&] {
            onMain = wxThread::IsMain();
            ++runs;
        });
    });
    EXPECT_EQ(runs, 0) << "a call never runs on the posting thread";
    ASSERT_TRUE(fwtest::PumpUntil([&] { return runs == 1; }, 2000));
    EXPECT_TRUE(onMain);
    fwtest::PumpPending();
    EXPECT_EQ(runs, 1);
}

TEST(MainThreadCaller, DropsCallsOnceTheOwnerIsGone)
{
    std::atomic<int> runs{0};
    fw::MainThreadCaller::Handle kept;
    {
        fw::MainThreadCaller caller;
        kept = caller.GetHandle();
        OnWorker([&] {
            for (int i = 0; i < 10; ++i)
                caller.Post([&] { ++runs; });
        });
        // The owner goes while its calls are still queued.
    }
    OnWorker([&] { kept.Post([&] { ++runs; }); });   // a worker that outlived the owner
    fwtest::PumpPending();
    EXPECT_EQ(runs, 0);
}

TEST(MainThreadLatest, MergesABurstIntoTheNewestValue)
{
    std::vector<int> delivered;
    fw::MainThreadLatest<int> latest([&](int value) { delivered.push_back(value); });
    OnWorker([&] {
        for (int i = 1; i <= 1000; ++i)
            latest.Set(i);
    });
    ASSERT_TRUE(fwtest::PumpUntil([&] { return !delivered.empty(); }, 2000));
    fwtest::PumpPending();
    EXPECT_EQ(delivered, std::vector<int>{1000});

    // The next value after a delivery is delivered again.
    OnWorker([&] { latest.GetHandle().Set(7); });
    ASSERT_TRUE(fwtest::PumpUntil([&] { return delivered.size() == 2; }, 2000));
    EXPECT_EQ(delivered.back(), 7);
}

TEST(MainThreadLatest, DiscardedValuesAndValuesAfterTheOwnerAreNotDelivered)
{
    std::vector<int> delivered;
    fw::MainThreadLatest<int>::Handle kept;
    {
        fw::MainThreadLatest<int> latest([&](int value) { delivered.push_back(value); });
        kept = latest.GetHandle();
        OnWorker([&] { latest.Set(1); });
        latest.Discard();   // the main thread's own newer value wins
        fwtest::PumpPending();
        EXPECT_TRUE(delivered.empty());

        OnWorker([&] { latest.Set(2); });
        // The owner goes with the value still queued.
    }
    OnWorker([&] { kept.Set(3); });
    fwtest::PumpPending();
    EXPECT_TRUE(delivered.empty());
}

// Workers keep posting while owners come and go on the main thread: nothing runs for an owner
// that is gone (the ThreadSanitizer build runs this too).
TEST(MainThreadLatest, OwnersComingAndGoingWhileWorkersPost)
{
    std::atomic<bool> stop{false};
    std::atomic<int> deliveredToGoneOwner{0};
    for (int round = 0; round < 20; ++round) {
        auto alive = std::make_shared<std::atomic<bool>>(true);
        auto latest = std::make_unique<fw::MainThreadLatest<int>>([alive, &deliveredToGoneOwner](int) {
            if (!*alive)
                ++deliveredToGoneOwner;
        });
        const fw::MainThreadLatest<int>::Handle handle = latest->GetHandle();
        std::vector<std::thread> workers;
        stop = false;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&stop, handle] {
                for (int i = 0; !stop; ++i)
                    handle.Set(i);
            });
        fwtest::PumpEvents(5);   // not a wait: the owner lives a moment while the workers post
        *alive = false;
        latest.reset();
        fwtest::PumpEvents(5);   // and the workers go on posting a moment after it went
        stop = true;
        for (std::thread& worker : workers)
            worker.join();
    }
    fwtest::PumpPending();
    EXPECT_EQ(deliveredToGoneOwner, 0);
}
