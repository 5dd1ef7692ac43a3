/*
 * Tests of SingleFlight, which lets a caller of run() join an operation already in flight instead
 * of starting another, with every joined caller getting the same result or the same exception_ptr.
 * SingleFlightMap does the same per key. Once a run finishes, the next call starts a new one. A
 * run still completes its callers after its SingleFlight is destroyed.
 */
#include "platform/single_flight.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "platform/errors.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::messageOf;
using testing::observe;
using testing::settleEvents;
using testing::waitUntil;

// An operation whose runs finish when the test says so; counts how often it started.
template <typename T>
struct GatedOperation {
    // One gate per started run, in start order; completing or failing gates[i] finishes run i,
    // because the stored copy and the awaited gate share one state.
    std::vector<Completion<T>> gates;

    std::function<QCoro::Task<T>()> operation() {
        // Captures this, so the GatedOperation must outlive every run it starts.
        return [this] { return start(); };
    }
    QCoro::Task<T> start() {
        Completion<T> gate;
        gates.push_back(gate);
        co_return co_await gate;
    }
};

TEST(SingleFlight, JoiningCallersShareOneResult) {
    SingleFlight<int> flight;
    GatedOperation<int> op;
    auto first = observe(flight.run(op.operation()));
    auto second = observe(flight.run(op.operation()));
    EXPECT_TRUE(flight.running());
    // Only one gate exists, so the operation was started once for both callers.
    EXPECT_EQ(op.gates.size(), 1u) << "the second caller joins the running operation";

    op.gates[0].complete(42);
    ASSERT_TRUE(waitUntil([&] { return first->finished && second->finished; }));
    EXPECT_EQ(first->value, 42);
    EXPECT_EQ(second->value, 42);
    EXPECT_FALSE(flight.running());
}

TEST(SingleFlight, JoiningCallersShareOneFailure) {
    SingleFlight<int> flight;
    GatedOperation<int> op;
    auto first = observe(flight.run(op.operation()));
    auto second = observe(flight.run(op.operation()));
    // One exception_ptr; both callers must see this very pointer.
    auto failure = std::make_exception_ptr(TimeoutError("Request timed out"));
    op.gates[0].fail(failure);
    ASSERT_TRUE(waitUntil([&] { return first->finished && second->finished; }));
    EXPECT_EQ(first->error, failure) << "the same failure, not a copy";
    EXPECT_EQ(second->error, failure);
    EXPECT_EQ(op.gates.size(), 1u);
}

TEST(SingleFlight, ANewCallAfterTheRunFinishedStartsANewRun) {
    SingleFlight<QString> flight;
    GatedOperation<QString> op;
    auto first = observe(flight.run(op.operation()));
    op.gates[0].fail(std::make_exception_ptr(HttpError(503)));
    ASSERT_TRUE(waitUntil([&] { return first->finished; }));

    auto second = observe(flight.run(op.operation()));
    ASSERT_EQ(op.gates.size(), 2u);
    op.gates[1].complete("fresh");
    ASSERT_TRUE(waitUntil([&] { return second->finished; }));
    EXPECT_EQ(messageOf(first->error), "Content returned 503");
    EXPECT_EQ(second->value, "fresh");
}

TEST(SingleFlight, AnOperationThatNeverWaitsStillCompletesEveryCaller) {
    SingleFlight<int> flight;
    int runs = 0;
    auto immediate = [&]() -> QCoro::Task<int> { co_return ++runs; };
    auto first = observe(flight.run(immediate));
    // immediate finishes inside run(), so nothing is in flight afterwards and the second call
    // starts its own run, giving 2.
    EXPECT_FALSE(flight.running());
    auto second = observe(flight.run(immediate));
    ASSERT_TRUE(waitUntil([&] { return first->finished && second->finished; }));
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(second->value, 2);
}

TEST(SingleFlight, VoidOperationsShareCompletion) {
    SingleFlight<void> flight;
    GatedOperation<void> op;
    bool firstDone = false;
    bool secondDone = false;
    // done refers to the test's locals, which live until the wait below ends.
    auto wait = [](QCoro::Task<void> task, bool& done) -> QCoro::Task<void> {
        co_await task;
        done = true;
    };
    wait(flight.run(op.operation()), firstDone);
    wait(flight.run(op.operation()), secondDone);
    op.gates[0].complete();
    ASSERT_TRUE(waitUntil([&] { return firstDone && secondDone; }));
    EXPECT_EQ(op.gates.size(), 1u);
}

TEST(SingleFlight, OutlivedByItsRun) {
    GatedOperation<int> op;
    std::shared_ptr<testing::Outcome<int>> outcome;
    {
        SingleFlight<int> flight;
        // The SingleFlight is destroyed at the end of this block while its run still waits on
        // gates[0].
        outcome = observe(flight.run(op.operation()));
    }
    op.gates[0].complete(7);
    ASSERT_TRUE(waitUntil([&] { return outcome->finished; }));
    EXPECT_EQ(outcome->value, 7);
}

TEST(SingleFlightMap, JoinsPerKey) {
    SingleFlightMap<QString, QString> downloads;
    GatedOperation<QString> a;
    GatedOperation<QString> b;
    // Keys are joined separately: the two a.pix calls share one run, while b.pix gets its own.
    auto a1 = observe(downloads.run("a.pix", a.operation()));
    auto a2 = observe(downloads.run("a.pix", a.operation()));
    auto b1 = observe(downloads.run("b.pix", b.operation()));
    EXPECT_EQ(a.gates.size(), 1u);
    EXPECT_EQ(b.gates.size(), 1u);
    EXPECT_TRUE(downloads.running("a.pix"));

    // b fails first; its failure must not reach a's callers.
    b.gates[0].fail(std::make_exception_ptr(HttpError(404)));
    a.gates[0].complete("A");
    ASSERT_TRUE(waitUntil([&] { return a1->finished && a2->finished && b1->finished; }));
    EXPECT_EQ(a1->value, "A");
    EXPECT_EQ(a2->value, "A");
    EXPECT_EQ(messageOf(b1->error), "Content returned 404");
    EXPECT_FALSE(downloads.running("a.pix"));

    // The finished key has left the map, so this call starts a second run of a.
    auto again = observe(downloads.run("a.pix", a.operation()));
    EXPECT_EQ(a.gates.size(), 2u) << "a finished key runs again";
    a.gates[1].complete("A2");
    ASSERT_TRUE(waitUntil([&] { return again->finished; }));
    EXPECT_EQ(again->value, "A2");
    // Runs queued events before the test's objects are destroyed.
    settleEvents();
}

}  // namespace
}  // namespace tinterra
