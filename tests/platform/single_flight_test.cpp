#include "platform/single_flight.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace tinterra {
namespace {

using testing::observe;
using testing::waitUntil;

QCoro::Task<int> answerAfter(Completion<int> gate) {
    co_return co_await gate;
}

TEST(SingleFlight, JoiningCallersShareOneRun) {
    SingleFlight<int> flight;
    Completion<int> gate;
    int runs = 0;
    auto operation = [&] {
        ++runs;
        return answerAfter(gate);
    };
    auto first = observe(flight.run(operation));
    auto second = observe(flight.run(operation));
    EXPECT_TRUE(flight.running());
    gate.complete(42);
    ASSERT_TRUE(waitUntil([&] { return first->finished && second->finished; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(first->value, 42);
    EXPECT_EQ(second->value, 42);
    EXPECT_FALSE(flight.running());
}

}  // namespace
}  // namespace tinterra
