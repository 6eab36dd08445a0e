// The queue between two steps of a conversion: order, its bound, the end of a stream, and an
// abort that wakes whoever waits.

#include "engine/BoundedQueue.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using tezo::BoundedQueue;

namespace {

// Whether `done` turns true within the wait budget (a thread that waits forever fails the test
// instead of hanging it).
bool BecomesTrue(const std::atomic<bool>& done)
{
    return fwtest::WaitUntil([&done] { return done.load(); });
}

} // namespace

TEST(BoundedQueue, HandsOnOwnedItemsInOrderAndEndsAfterTheLastOnClose)
{
    BoundedQueue<std::unique_ptr<int>> queue(4);
    std::vector<int> taken;
    std::thread consumer([&] {
        std::unique_ptr<int> item;
        while (queue.Pop(item))
            taken.push_back(*item);
    });
    // More items than fit: the producer waits for the consumer, and the last ones, fewer than
    // would wake a waiting consumer, still arrive through Close.
    for (int value = 0; value < 23; ++value)
        ASSERT_TRUE(queue.Push(std::make_unique<int>(value)));
    queue.Close();
    consumer.join();
    ASSERT_EQ(23u, taken.size());
    for (int value = 0; value < 23; ++value)
        EXPECT_EQ(value, taken[value]);
    std::unique_ptr<int> item;
    EXPECT_FALSE(queue.Pop(item));
}

TEST(BoundedQueue, ProducerWaitsWhileTheQueueIsFull)
{
    BoundedQueue<int> queue(3);
    for (int value = 0; value < 3; ++value)
        ASSERT_TRUE(queue.Push(value));
    std::atomic<bool> pushed { false };
    std::thread producer([&] {
        queue.Push(3);
        pushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));   // not a wait: a while to stay blocked
    EXPECT_FALSE(pushed);
    // Taking items makes room; the waiting producer goes on.
    int item = -1;
    for (int value = 0; value < 3; ++value) {
        ASSERT_TRUE(queue.Pop(item));
        EXPECT_EQ(value, item);
    }
    EXPECT_TRUE(BecomesTrue(pushed));
    producer.join();
    ASSERT_TRUE(queue.Pop(item));
    EXPECT_EQ(3, item);
}

TEST(BoundedQueue, AbortWakesWaitingProducersAndConsumersAndDropsItems)
{
    BoundedQueue<std::shared_ptr<int>> full(2);
    BoundedQueue<std::shared_ptr<int>> empty(2);
    const auto held = std::make_shared<int>(7);
    ASSERT_TRUE(full.Push(held));
    ASSERT_TRUE(full.Push(held));
    std::atomic<bool> producerEnded { false };
    std::atomic<bool> consumerEnded { false };
    std::atomic<bool> pushResult { true };
    std::atomic<bool> popResult { true };
    std::thread producer([&] {
        pushResult = full.Push(held);
        producerEnded = true;
    });
    std::thread consumer([&] {
        std::shared_ptr<int> item;
        popResult = empty.Pop(item);
        consumerEnded = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    full.Abort();
    empty.Abort();
    EXPECT_TRUE(BecomesTrue(producerEnded));
    EXPECT_TRUE(BecomesTrue(consumerEnded));
    producer.join();
    consumer.join();
    EXPECT_FALSE(pushResult);
    EXPECT_FALSE(popResult);
    // The aborted queue let its items go, and takes no more.
    EXPECT_EQ(1, held.use_count());
    EXPECT_FALSE(full.Push(held));
    std::shared_ptr<int> item;
    EXPECT_FALSE(full.Pop(item));
}

TEST(BoundedQueue, SeveralProducersEachGetTheirItemsThrough)
{
    BoundedQueue<int> queue(8);
    constexpr int kProducers = 3;
    constexpr int kEach = 500;
    std::vector<std::thread> producers;
    for (int producer = 0; producer < kProducers; ++producer)
        producers.emplace_back([&queue, producer] {
            for (int value = 0; value < kEach; ++value)
                queue.Push(producer * kEach + value);
        });
    std::vector<int> lastOf(kProducers, -1);
    int count = 0;
    std::thread consumer([&] {
        int item = 0;
        while (queue.Pop(item)) {
            // Each producer's items keep their order.
            EXPECT_GT(item, lastOf[item / kEach]);
            lastOf[item / kEach] = item;
            ++count;
        }
    });
    for (std::thread& producer : producers)
        producer.join();
    queue.Close();
    consumer.join();
    EXPECT_EQ(kProducers * kEach, count);
}
