// Probing for the conversion list off the main thread: results in the order added, on the main
// thread, none after a cancel, and no wait at the end for work that was called off.
#include "ProbeFixtures.h"
#include "convert/probe/ProbeQueue.h"
#include "support/Waiting.h"
#include "support/WxPump.h"

#include <gtest/gtest.h>
#include <wx/thread.h>

#include <chrono>

using probetest::Fixture;

namespace {

struct Delivered {
    std::vector<fw::ProbeQueue::Result> results;
    int calls = 0;
    bool offMainThread = false;
};

fw::ProbeQueue::Deliver Collect(Delivered& into)
{
    return [&into](std::vector<fw::ProbeQueue::Result>& batch) {
        ++into.calls;
        into.offMainThread = into.offMainThread || !wxThread::IsMain();
        for (auto& result : batch)
            into.results.push_back(std::move(result));
    };
}

TEST(ProbeQueue, ResultsComeBackInTheOrderAddedOnTheMainThread)
{
    Delivered delivered;
    fw::ProbeQueue queue(Collect(delivered), 4);
    wxArrayString paths;
    for (int round = 0; round < 10; ++round) {
        for (const char* name : {"av.mp4", "notes.txt", "audio.mp3", "does-not-exist.mp4"})
            paths.push_back(wxString::FromUTF8(Fixture(name)));
    }
    queue.Add(paths);
    EXPECT_EQ(queue.AddedSinceEmpty(), paths.size());
    ASSERT_TRUE(fwtest::PumpUntil([&] { return queue.Waiting() == 0; }, 20000));
    ASSERT_EQ(delivered.results.size(), paths.size());
    EXPECT_FALSE(delivered.offMainThread);
    for (size_t index = 0; index < paths.size(); ++index) {
        EXPECT_EQ(delivered.results[index].path, paths[index]);
        const bool media = index % 4 == 0 || index % 4 == 2;
        EXPECT_EQ(delivered.results[index].probed, media) << paths[index];
    }
}

TEST(ProbeQueue, NothingComesBackAfterACancel)
{
    Delivered delivered;
    fw::ProbeQueue queue(Collect(delivered), 2);
    wxArrayString paths;
    for (int i = 0; i < 200; ++i)
        paths.push_back(wxString::FromUTF8(Fixture("av.mp4")));
    queue.Add(paths);
    queue.Cancel();
    EXPECT_EQ(queue.Waiting(), 0u);
    const size_t before = delivered.results.size();
    fwtest::PumpPending();
    EXPECT_EQ(delivered.results.size(), before) << "cancelled files never become rows";

    // The queue goes on working after a cancel, and what comes back is the new file alone: results
    // come in the order of their files, so a cancelled one would have come first.
    wxArrayString more;
    more.push_back(wxString::FromUTF8(Fixture("audio.mp3")));
    queue.Add(more);
    ASSERT_TRUE(fwtest::PumpUntil([&] { return queue.Waiting() == 0; }, 10000));
    ASSERT_FALSE(delivered.results.empty());
    EXPECT_EQ(delivered.results.back().path, more[0]);
    EXPECT_EQ(delivered.results.size(), before + 1) << "cancelled files never become rows";
}

TEST(ProbeQueue, GoingAwayWithWorkQueuedDoesNotWaitForIt)
{
    Delivered delivered;
    const auto start = std::chrono::steady_clock::now();
    {
        fw::ProbeQueue queue(Collect(delivered), 2);
        wxArrayString paths;
        for (int i = 0; i < 2000; ++i)
            paths.push_back(wxString::FromUTF8(Fixture("av.mp4")));
        queue.Add(paths);
    }
    // Far less than the probes would take: they are called off, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, fwtest::Budget(std::chrono::seconds(5)));
    fwtest::PumpPending();
    EXPECT_TRUE(delivered.results.empty()) << "nothing reaches a queue that is gone";
}

} // namespace
