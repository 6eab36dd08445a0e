// The test helpers' pumping of queued events: a condition is asked once per round and its last
// answer is what the helper returns. PumpPending's own condition pumps, so asking it once more
// after it said yes could turn the answer into a no (the event it handled queued another).
#include "support/WxPump.h"

#include <gtest/gtest.h>

using namespace fwtest;

namespace {

TEST(Pump, UntilReturnsTheAnswerThatEndedTheWait)
{
    // The call that answers yes; every other call answers no.
    for (int yesOnCall : {1, 4}) {
        SCOPED_TRACE(yesOnCall);
        int calls = 0;
        EXPECT_TRUE(PumpUntil([&] { return ++calls == yesOnCall; }, 2000));
        EXPECT_EQ(calls, yesOnCall) << "asked again after it said yes";
    }
}

TEST(Pump, UntilSaysNoWhenTheBudgetIsSpent)
{
    int calls = 0;
    EXPECT_FALSE(PumpUntil([&] { return ++calls < 0; }, 50));
    EXPECT_GT(calls, 1) << "the condition is asked again after each round";
}

} // namespace
