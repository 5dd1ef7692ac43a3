/*
 * Tests of StateContainer, which keeps one value per provider and records what each computation
 * watched through its Ref. On invalidation it disposes that entry and its watchers, so the next
 * read recomputes them. Listeners hear of changes on a later event loop turn, once per turn with
 * the latest value. Async providers give an AsyncValue that is loading, data or error, and
 * future() gives their settled result, keeping only the newest computation's. Overrides replace
 * providers per container, and families give one provider per argument.
 */
#include "platform/state_container.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::messageOf;
using testing::observe;
using testing::settleEvents;
using testing::waitUntil;

// Entries of the tests. Roots are overridden per test so that each test owns its state.
const Provider<int> numberProvider("numberProvider", [](Ref&) { return 1; });
// Watches numberProvider, so invalidating that entry recomputes this one: with number 5 it yields
// 10.
const Provider<int> doubledProvider("doubledProvider",
                                    [](Ref& ref) { return 2 * ref.watch(numberProvider); });
// Watched by nothing, used to show that invalidating an unrelated entry changes nothing.
const Provider<int> otherProvider("otherProvider", [](Ref&) { return 7; });
const AsyncProvider<QString> textProvider("textProvider",
                                          [](Ref&) -> QCoro::Task<QString> { co_return "text"; });
// watchFuture waits for textProvider's settled value and, as the tests show, restarts this
// computation when textProvider is recomputed but not when it merely settles.
const AsyncProvider<QString> shoutProvider("shoutProvider", [](Ref& ref) -> QCoro::Task<QString> {
    QString text = co_await ref.watchFuture(textProvider);
    co_return text.toUpper();
});
// Disposed in a flush once nothing listens to or watches it, unlike entries without this disposal
// setting.
const Provider<int> unusedNumberProvider(
    "unusedNumberProvider", [](Ref&) { return 3; }, Disposal::WhenUnused);
// Watches itself, which reading must report as a circular dependency instead of recursing.
const Provider<int> selfWatchingProvider("selfWatchingProvider",
                                         [](Ref& ref) { return ref.watch(selfWatchingProvider) + 1; });

// Async computations that finish when the test says so, one gate per computation.
class Gates {
public:
    // Each call adds a gate at the next index, so open(0) finishes the first computation and
    // open(1) the second.
    QCoro::Task<QString> next() {
        Completion<QString> gate;
        pending.push_back(gate);
        co_return co_await gate;
    }
    // at() throws if no computation with that index has started yet.
    void open(std::size_t index, const QString& value) { pending.at(index).complete(value); }
    void fail(std::size_t index, const std::string& message) {
        pending.at(index).fail(std::make_exception_ptr(StateError(message)));
    }
    // How many computations have started, used to wait for a recomputation to begin.
    std::size_t started() const { return pending.size(); }

private:
    std::vector<Completion<QString>> pending;
};

// A store an entry holds and that tells of its own changes.
class Counter : public QObject {
    Q_OBJECT

public:
    int count = 0;
    // Emits changed so an entry holding this counter can tell the container.
    void increment() {
        ++count;
        emit changed();
    }

signals:
    void changed();
};

// notifyOn reports the entry as changed whenever the counter emits, without recomputing it, so the
// same counter is kept.
const Provider<std::shared_ptr<Counter>> counterProvider("counterProvider", [](Ref& ref) {
    auto counter = std::make_shared<Counter>();
    ref.notifyOn(counter.get(), &Counter::changed);
    return counter;
});
// Reads count through the counter, so it is recomputed when counterProvider notifies.
const Provider<int> counterCountProvider("counterCountProvider",
                                         [](Ref& ref) { return ref.watch(counterProvider)->count; });

TEST(StateContainer, RecomputesAfterAWatchedEntryChanges) {
    int number = 1;
    int doubledRuns = 0;
    // Overrides capture the test's locals, so each test sees and counts its own computations.
    StateContainer container({numberProvider.overrideWith([&](Ref&) { return number; }),
                              doubledProvider.overrideWith([&](Ref& ref) {
                                  ++doubledRuns;
                                  return 2 * ref.watch(numberProvider);
                              })});
    EXPECT_EQ(container.read(doubledProvider), 2);
    EXPECT_EQ(container.read(doubledProvider), 2);
    EXPECT_EQ(doubledRuns, 1) << "a value is kept until something it watched changes";

    // Changing number alone does nothing until numberProvider is invalidated.
    number = 5;
    container.invalidate(otherProvider);  // not created, not watched: no effect
    EXPECT_EQ(container.read(doubledProvider), 2);
    // Invalidating numberProvider also disposes doubledProvider, which watched it, so the next
    // read gives 2 * 5 = 10.
    container.invalidate(numberProvider);
    EXPECT_EQ(container.read(doubledProvider), 10);
    EXPECT_EQ(doubledRuns, 2);
}

TEST(StateContainer, ReadRecordsNoDependency) {
    int number = 1;
    StateContainer container(
        {numberProvider.overrideWith([&](Ref&) { return number; }),
         doubledProvider.overrideWith([](Ref& ref) { return 2 * ref.read(numberProvider); })});
    EXPECT_EQ(container.read(doubledProvider), 2);
    number = 4;
    container.invalidate(numberProvider);
    EXPECT_EQ(container.read(numberProvider), 4);
    EXPECT_EQ(container.read(doubledProvider), 2);
}

TEST(StateContainer, ListenersHearOfChangesFromTheEventLoop) {
    int number = 1;
    StateContainer container({numberProvider.overrideWith([&](Ref&) { return number; })});
    std::vector<int> heard;
    Subscription subscription =
        container.listen(doubledProvider, [&](const int& value) { heard.push_back(value); });
    settleEvents();
    EXPECT_TRUE(heard.empty()) << "listening alone is not a change";

    number = 2;
    // The recomputed 2 * 2 = 4 is delivered on a later turn.
    container.invalidate(numberProvider);
    EXPECT_TRUE(heard.empty()) << "never called inside invalidate";
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<int>{4});

    // Two invalidations in one turn: the listener hears only the latest, 2 * 4 = 8, and never 6.
    number = 3;
    container.invalidate(numberProvider);
    number = 4;
    container.invalidate(numberProvider);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    settleEvents();
    EXPECT_EQ(heard, (std::vector<int>{4, 8})) << "changes in one turn arrive once, the latest";

    // After cancel, no later change reaches the listener.
    subscription.cancel();
    EXPECT_FALSE(subscription.active());
    number = 9;
    container.invalidate(numberProvider);
    settleEvents();
    EXPECT_EQ(heard.size(), 2u);
}

TEST(StateContainer, DestroyedSubscriptionUnsubscribes) {
    int number = 1;
    StateContainer container({numberProvider.overrideWith([&](Ref&) { return number; })});
    int calls = 0;
    {
        Subscription subscription = container.listen(numberProvider, [&](const int&) { ++calls; });
        // Moving hands the subscription over; destroying the moved-to one at the block's end
        // unsubscribes.
        Subscription moved = std::move(subscription);
        EXPECT_FALSE(subscription.active());
        EXPECT_TRUE(moved.active());
    }
    number = 2;
    container.invalidate(numberProvider);
    settleEvents();
    EXPECT_EQ(calls, 0);
}

TEST(StateContainer, SubscriptionTiedToAnOwnerEndsWithIt) {
    int number = 1;
    StateContainer container({numberProvider.overrideWith([&](Ref&) { return number; })});
    auto owner = std::make_unique<QObject>();
    std::vector<int> heard;
    // The subscription is not kept; it ends when owner is destroyed.
    container.listen(numberProvider, owner.get(), [&](const int& value) { heard.push_back(value); });

    number = 2;
    container.invalidate(numberProvider);
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 1; }));

    owner.reset();
    number = 3;
    container.invalidate(numberProvider);
    settleEvents();
    EXPECT_EQ(heard, std::vector<int>{2});
}

TEST(StateContainer, AsyncEntryGoesFromLoadingToData) {
    Gates gates;
    StateContainer container(
        {textProvider.overrideWith([&](Ref&) -> QCoro::Task<QString> { return gates.next(); })});
    std::vector<AsyncValue<QString>> heard;
    Subscription subscription =
        container.listen(textProvider, [&](const AsyncValue<QString>& value) { heard.push_back(value); });

    // The first read starts the computation, which waits on gate 0, so the value is loading with
    // no data and value() throws.
    AsyncValue<QString> first = container.read(textProvider);
    EXPECT_TRUE(first.isLoading());
    EXPECT_FALSE(first.hasValue());
    EXPECT_THROW(first.value(), StateError);

    // future() resolves once the computation settles.
    auto awaited = observe(container.future(textProvider));
    gates.open(0, "ready");
    ASSERT_TRUE(waitUntil([&] { return awaited->finished && !heard.empty(); }));
    EXPECT_EQ(awaited->value, "ready");
    EXPECT_FALSE(heard.back().isLoading());
    EXPECT_EQ(heard.back().value(), "ready");
}

TEST(StateContainer, AsyncErrorReachesReadersAndFutures) {
    Gates gates;
    StateContainer container(
        {textProvider.overrideWith([&](Ref&) -> QCoro::Task<QString> { return gates.next(); })});
    auto awaited = observe(container.future(textProvider));
    gates.fail(0, "Content returned 500");
    ASSERT_TRUE(waitUntil([&] { return awaited->finished; }));
    EXPECT_EQ(messageOf(awaited->error), "Content returned 500");

    // After the failure, a read gives an error value that is no longer loading.
    AsyncValue<QString> value = container.read(textProvider);
    EXPECT_TRUE(value.hasError());
    EXPECT_FALSE(value.isLoading());
    EXPECT_THROW(value.value(), StateError);

    // A future asked for after the failure gets the same error at once.
    auto late = observe(container.future(textProvider));
    ASSERT_TRUE(waitUntil([&] { return late->finished; }));
    EXPECT_EQ(messageOf(late->error), "Content returned 500");
}

TEST(StateContainer, ReloadingKeepsThePreviousData) {
    Gates gates;
    StateContainer container(
        {textProvider.overrideWith([&](Ref&) -> QCoro::Task<QString> { return gates.next(); })});
    container.read(textProvider);
    gates.open(0, "first");
    ASSERT_TRUE(waitUntil([&] { return container.read(textProvider).hasValue(); }));

    // Invalidating starts a second computation; while it loads, a read still carries the previous
    // data.
    container.invalidate(textProvider);
    AsyncValue<QString> reloading = container.read(textProvider);
    EXPECT_TRUE(reloading.isLoading());
    ASSERT_TRUE(reloading.hasValue());
    EXPECT_EQ(reloading.value(), "first");

    gates.open(1, "second");
    ASSERT_TRUE(waitUntil([&] { return !container.read(textProvider).isLoading(); }));
    EXPECT_EQ(container.read(textProvider).value(), "second");
}

// Two computations overlap because the entry was invalidated while the first was loading; only
// the newest one's result may become the value, whichever finishes first.
struct OverlapCase {
    const char* name;
    // True when the newer computation, on gate 1, is opened before the stale one on gate 0.
    bool newestFinishesFirst;
};

void PrintTo(const OverlapCase& overlap, std::ostream* out) {
    *out << overlap.name;
}

class AsyncInvalidationWhileLoading : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(AsyncInvalidationWhileLoading, KeepsOnlyTheNewestResult) {
    Gates gates;
    StateContainer container(
        {textProvider.overrideWith([&](Ref&) -> QCoro::Task<QString> { return gates.next(); })});
    std::vector<QString> heardData;
    Subscription subscription = container.listen(textProvider, [&](const AsyncValue<QString>& value) {
        if (!value.isLoading() && value.hasValue()) heardData.push_back(value.value());
    });
    // Asked for before the invalidation, this future must still resolve with the newest result
    // rather than the one it started with.
    auto earlyFuture = observe(container.future(textProvider));

    // The first computation still waits on gate 0; invalidating starts a second on gate 1.
    container.invalidate(textProvider);
    ASSERT_TRUE(waitUntil([&] { return gates.started() == 2; }));

    if (GetParam().newestFinishesFirst) {
        gates.open(1, "newest");
        ASSERT_TRUE(waitUntil([&] { return !heardData.empty(); }));
        // A stale result arriving after the newest one is dropped.
        gates.open(0, "stale");
    } else {
        gates.open(0, "stale");
        // After the stale result arrives, the entry is still loading, since only gate 1's result
        // may end the load.
        settleEvents();
        EXPECT_TRUE(container.read(textProvider).isLoading());
        gates.open(1, "newest");
    }
    ASSERT_TRUE(waitUntil([&] { return earlyFuture->finished; }));
    settleEvents();
    EXPECT_EQ(earlyFuture->value, "newest");
    EXPECT_EQ(container.read(textProvider).value(), "newest");
    // Listeners heard only the newest data, never the stale value.
    EXPECT_EQ(heardData, std::vector<QString>{"newest"});
}

std::string overlapCaseName(const ::testing::TestParamInfo<OverlapCase>& caseInfo) {
    return caseInfo.param.name;
}

// StaleFinishesLast opens the newest first; StaleFinishesFirst does the reverse.
INSTANTIATE_TEST_SUITE_P(Orders, AsyncInvalidationWhileLoading,
                         ::testing::Values(OverlapCase{"StaleFinishesLast", true},
                                           OverlapCase{"StaleFinishesFirst", false}),
                         overlapCaseName);

TEST(StateContainer, WatchFutureFollowsRestartsButNotSettling) {
    Gates gates;
    int shoutRuns = 0;
    StateContainer container(
        {textProvider.overrideWith([&](Ref&) -> QCoro::Task<QString> { return gates.next(); }),
         shoutProvider.overrideWith([&](Ref& ref) -> QCoro::Task<QString> {
             ++shoutRuns;
             QString text = co_await ref.watchFuture(textProvider);
             co_return text.toUpper();
         })});
    // The listener keeps shoutProvider in use and starts its computation.
    Subscription subscription = container.listen(shoutProvider, [](const auto&) {});
    gates.open(0, "hello");
    ASSERT_TRUE(waitUntil([&] { return container.read(shoutProvider).hasValue(); }));
    // Settling lets any stray restart show before runs is counted.
    settleEvents();
    EXPECT_EQ(container.read(shoutProvider).value(), "HELLO");
    EXPECT_EQ(shoutRuns, 1) << "the dependency settling is not a restart";

    // Invalidating textProvider restarts shoutProvider, which then waits on the second text
    // computation.
    container.invalidate(textProvider);
    ASSERT_TRUE(waitUntil([&] { return gates.started() == 2; }));
    gates.open(1, "again");
    ASSERT_TRUE(waitUntil([&] {
        auto value = container.read(shoutProvider);
        return !value.isLoading() && value.value() == "AGAIN";
    }));
    EXPECT_EQ(shoutRuns, 2);
}

TEST(StateContainer, WatchingAnAsyncValueRecomputesWhenItSettles) {
    Gates gates;
    int runs = 0;
    // watch on an async entry makes the AsyncValue a dependency, so this runs once while loading
    // and again with the data, giving runs 2.
    const Provider<QString> statusProvider("statusProvider", [&](Ref& ref) {
        ++runs;
        auto text = ref.watch(textProvider);
        return text.isLoading() ? QString("loading") : text.value();
    });
    StateContainer container(
        {textProvider.overrideWith([&](Ref&) -> QCoro::Task<QString> { return gates.next(); })});
    std::vector<QString> heard;
    Subscription subscription =
        container.listen(statusProvider, [&](const QString& value) { heard.push_back(value); });
    EXPECT_EQ(container.read(statusProvider), "loading");
    gates.open(0, "done");
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    // The listener hears only the change from loading to done.
    EXPECT_EQ(heard, std::vector<QString>{"done"});
    EXPECT_EQ(runs, 2);
}

TEST(StateContainer, FamilyHasOneEntryPerArgument) {
    std::vector<QString> computed;
    const ProviderFamily<QString, QString> labelProvider("labelProvider", [&](Ref&, const QString& id) {
        computed.push_back(id);
        return "label " + id;
    });
    StateContainer container;

    // Calling the family with equal arguments returns the same provider object, named by the
    // family and its argument.
    EXPECT_EQ(&labelProvider("a"), &labelProvider(QString("a")));
    EXPECT_NE(&labelProvider("a"), &labelProvider("b"));
    EXPECT_EQ(labelProvider("a").name(), "labelProvider(a)");

    EXPECT_EQ(container.read(labelProvider("a")), "label a");
    EXPECT_EQ(container.read(labelProvider("b")), "label b");
    EXPECT_EQ(container.read(labelProvider("a")), "label a");
    // a and b are each computed once; the third read of a comes from the kept value.
    EXPECT_EQ(computed, (std::vector<QString>{"a", "b"}));

    // Only a's entry is dropped, so b stays kept and a is recomputed.
    container.invalidate(labelProvider("a"));
    EXPECT_EQ(container.read(labelProvider("b")), "label b");
    EXPECT_EQ(container.read(labelProvider("a")), "label a");
    EXPECT_EQ(computed, (std::vector<QString>{"a", "b", "a"}));
}

TEST(StateContainer, AsyncFamilyKeepsItsArgumentForTheWholeComputation) {
    Gates gates;
    const AsyncProviderFamily<QString, QString> pictureProvider(
        "pictureProvider", [&](Ref&, const QString& id) -> QCoro::Task<QString> {
            QString loaded = co_await gates.next();
            co_return id + ":" + loaded;
        });
    StateContainer container;
    // Both computations start at once, so gate 0 belongs to one and gate 1 to two.
    auto one = observe(container.future(pictureProvider(QString("one"))));
    auto two = observe(container.future(pictureProvider(QString("two"))));
    // Opening in reverse order shows each computation keeps its own id across the wait.
    gates.open(1, "B");
    gates.open(0, "A");
    ASSERT_TRUE(waitUntil([&] { return one->finished && two->finished; }));
    EXPECT_EQ(one->value, "one:A");
    EXPECT_EQ(two->value, "two:B");
}

TEST(StateContainer, DisposalCallbacksRunWhenAComputationEnds) {
    QStringList log;
    int number = 1;
    int generation = 0;
    auto container = std::make_unique<StateContainer>(
        std::vector<Override>{numberProvider.overrideWith([&](Ref&) { return number; }),
                              doubledProvider.overrideWith([&](Ref& ref) {
                                  int run = ++generation;
                                  log << QString("compute %1").arg(run);
                                  // Each computation registers its own disposal callback, tagged
                                  // with its generation.
                                  ref.onDispose([&log, run] { log << QString("dispose %1").arg(run); });
                                  return 2 * ref.watch(numberProvider);
                              })});

    container->read(doubledProvider);
    EXPECT_EQ(log, QStringList{"compute 1"});

    container->invalidate(doubledProvider);  // invalidated directly
    EXPECT_EQ(log, (QStringList{"compute 1", "dispose 1"}));
    container->read(doubledProvider);

    number = 2;
    container->invalidate(numberProvider);  // through what it watched
    container->read(doubledProvider);
    // Invalidating numberProvider disposed computation 2, which watched it, before the read made
    // computation 3.
    EXPECT_EQ(log, (QStringList{"compute 1", "dispose 1", "compute 2", "dispose 2", "compute 3"}));

    container.reset();  // the container goes
    EXPECT_EQ(log.last(), "dispose 3");
}

TEST(StateContainer, ARefStopsWorkingWhenItsComputationEnds) {
    Gates gates;
    std::vector<std::string> lateErrors;
    StateContainer container({textProvider.overrideWith([&](Ref& ref) -> QCoro::Task<QString> {
        QString text = co_await gates.next();
        try {
            // By now the second read replaced this computation, so its Ref refuses with a
            // StateError naming the entry.
            ref.watch(numberProvider);
        } catch (const StateError& error) {
            lateErrors.push_back(error.what());
            // Rethrown so the stale computation fails; its failure must not replace the fresh
            // value.
            throw;
        }
        co_return text;
    })});
    container.read(textProvider);
    container.invalidate(textProvider);
    // After the invalidation, this read starts the second computation, on gate 1.
    container.read(textProvider);
    gates.open(0, "stale");
    gates.open(1, "fresh");
    ASSERT_TRUE(waitUntil([&] { return !container.read(textProvider).isLoading(); }));
    settleEvents();
    EXPECT_EQ(lateErrors, std::vector<std::string>{"Entry textProvider was disposed or recomputed"});
    EXPECT_EQ(container.read(textProvider).value(), "fresh");
}

TEST(StateContainer, OverridesReplaceEntriesForTheirContainerOnly) {
    StateContainer plain;
    // overrideWithValue gives fixed values; doubledProvider computes 2 * 21 = 42 from the
    // override.
    StateContainer overridden(
        {numberProvider.overrideWithValue(21), textProvider.overrideWithValue("given")});
    EXPECT_EQ(plain.read(doubledProvider), 2);
    EXPECT_EQ(overridden.read(doubledProvider), 42) << "dependents see the override";

    AsyncValue<QString> text = overridden.read(textProvider);
    EXPECT_FALSE(text.isLoading()) << "an async value override is data at once";
    EXPECT_EQ(text.value(), "given");

    overridden.invalidate(numberProvider);
    EXPECT_EQ(overridden.read(numberProvider), 21) << "a value override survives invalidation";
}

TEST(StateContainer, DefaultComputationsRun) {
    StateContainer container;
    // With no overrides, shoutProvider awaits the default textProvider and uppercases text into
    // TEXT.
    auto shout = observe(container.future(shoutProvider));
    ASSERT_TRUE(waitUntil([&] { return shout->finished; }));
    EXPECT_EQ(shout->value, "TEXT");
    // A fresh counter starts at 0.
    EXPECT_EQ(container.read(counterCountProvider), 0);
}

TEST(StateContainer, EntriesNotUsedAnyMoreAreDisposedUnlessKeptAlive) {
    int disposals = 0;
    const Provider<int> keptProvider("keptProvider", [&](Ref& ref) {
        ref.onDispose([&] { ++disposals; });
        return 1;
    });
    const Provider<int> droppedProvider(
        "droppedProvider",
        [&](Ref& ref) {
            ref.onDispose([&] { ++disposals; });
            return 2;
        },
        Disposal::WhenUnused);
    StateContainer container;

    // Both entries stay in use while their subscriptions last.
    Subscription kept = container.listen(keptProvider, [](const int&) {});
    Subscription dropped = container.listen(droppedProvider, [](const int&) {});
    settleEvents();
    EXPECT_TRUE(container.contains(droppedProvider)) << "in use while listened to";

    kept.cancel();
    dropped.cancel();
    EXPECT_TRUE(container.contains(droppedProvider)) << "disposed in the flush, not at once";
    settleEvents();
    EXPECT_TRUE(container.contains(keptProvider));
    EXPECT_FALSE(container.contains(droppedProvider));
    // Only droppedProvider was disposed; keptProvider stays under its default disposal.
    EXPECT_EQ(disposals, 1);

    // Read without listening: computed, then disposed by the next flush.
    EXPECT_EQ(container.read(droppedProvider), 2);
    settleEvents();
    EXPECT_FALSE(container.contains(droppedProvider));
    EXPECT_EQ(disposals, 2);
}

TEST(StateContainer, AWatchedEntryStaysWhileItsWatcherWatchesIt) {
    bool watch = true;
    const Provider<int> watcherProvider(
        "watcherProvider", [&](Ref& ref) { return watch ? ref.watch(unusedNumberProvider) : 0; });
    StateContainer container;
    EXPECT_EQ(container.read(watcherProvider), 3);
    settleEvents();
    // Though WhenUnused, the entry is kept because watcherProvider watches it.
    EXPECT_TRUE(container.contains(unusedNumberProvider));

    watch = false;
    // The new computation no longer watches it, so the next flush disposes it.
    container.invalidate(watcherProvider);
    EXPECT_EQ(container.read(watcherProvider), 0);
    settleEvents();
    EXPECT_FALSE(container.contains(unusedNumberProvider));
}

TEST(StateContainer, RefKeepAliveKeepsAnUnusedEntryUntilItIsRecomputed) {
    bool keep = true;
    const Provider<int> cachedProvider(
        "cachedProvider",
        [&](Ref& ref) {
            // keepAlive holds a WhenUnused entry for this computation only; a recomputation
            // without it lets the flush dispose the entry.
            if (keep) ref.keepAlive();
            return 5;
        },
        Disposal::WhenUnused);
    StateContainer container;
    container.read(cachedProvider);
    settleEvents();
    EXPECT_TRUE(container.contains(cachedProvider));

    keep = false;
    container.invalidate(cachedProvider);
    container.read(cachedProvider);
    settleEvents();
    EXPECT_FALSE(container.contains(cachedProvider));
}

TEST(StateContainer, AStoreThatNotifiesReachesListenersAndWatchersWithoutBeingRebuilt) {
    StateContainer container;
    auto counter = container.read(counterProvider);
    std::vector<int> heardCounts;
    Subscription subscription =
        container.listen(counterCountProvider, [&](const int& value) { heardCounts.push_back(value); });
    int counterNotices = 0;
    Subscription counterSubscription =
        container.listen(counterProvider, [&](const auto&) { ++counterNotices; });

    // The counter notifies: counterCountProvider is recomputed to 1 and counterProvider's listener
    // hears of it, while the counter itself is kept.
    counter->increment();
    ASSERT_TRUE(waitUntil([&] { return !heardCounts.empty() && counterNotices == 1; }));
    EXPECT_EQ(heardCounts, std::vector<int>{1});
    EXPECT_EQ(container.read(counterProvider), counter) << "the store itself is kept";

    container.invalidate(counterProvider);  // a new store; the old one no longer reports
    auto replacement = container.read(counterProvider);
    EXPECT_NE(replacement, counter);
    settleEvents();
    int noticesBefore = counterNotices;
    // The old counter's signal no longer reaches the container.
    counter->increment();
    settleEvents();
    EXPECT_EQ(counterNotices, noticesBefore);
}

TEST(StateContainer, InvalidateOnRecomputesWhenTheSenderSignals) {
    auto counter = std::make_shared<Counter>();
    int runs = 0;
    const Provider<int> snapshotProvider("snapshotProvider", [&](Ref& ref) {
        ++runs;
        // invalidateOn recomputes the entry on each signal, unlike notifyOn, and each computation
        // registers again; runs counts the first computation plus one per increment.
        ref.invalidateOn(counter.get(), &Counter::changed);
        return counter->count;
    });
    StateContainer container;
    std::vector<int> heard;
    Subscription subscription =
        container.listen(snapshotProvider, [&](const int& value) { heard.push_back(value); });
    counter->increment();
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(runs, 2);
    counter->increment();
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(runs, 3);
}

TEST(StateContainer, RefListenEndsWithTheComputation) {
    int number = 1;
    std::vector<int> heard;
    const Provider<int> echoProvider("echoProvider", [&](Ref& ref) {
        // ref.listen is tied to this computation and ends when the entry is invalidated.
        ref.listen(numberProvider, [&](const int& value) { heard.push_back(value); });
        return 0;
    });
    StateContainer container({numberProvider.overrideWith([&](Ref&) { return number; })});
    container.read(echoProvider);
    number = 2;
    container.invalidate(numberProvider);
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));

    container.invalidate(echoProvider);  // its listener goes with its computation
    number = 3;
    container.invalidate(numberProvider);
    settleEvents();
    EXPECT_EQ(heard, std::vector<int>{2});
}

TEST(StateContainer, ACircularDependencyIsAnError) {
    StateContainer container;
    try {
        container.read(selfWatchingProvider);
        FAIL() << "expected a StateError";
    } catch (const StateError& error) {
        // The message names the entry whose computation watched itself.
        EXPECT_STREQ(error.what(), "Circular dependency on selfWatchingProvider");
    }
}

TEST(StateContainer, AFailingSynchronousEntryRethrowsAndRecovers) {
    bool fail = true;
    const Provider<int> fragileProvider("fragileProvider", [&](Ref&) -> int {
        if (fail) throw FormatError("Unsupported saved data");
        return 8;
    });
    StateContainer container;
    int calls = 0;
    Subscription subscription = container.listen(fragileProvider, [&](const int&) { ++calls; });
    // The failure reaches the reader, and the listener is not called.
    EXPECT_THROW(container.read(fragileProvider), FormatError);
    // Recomputing while it still fails again delivers nothing to the listener.
    container.invalidate(fragileProvider);
    settleEvents();
    EXPECT_EQ(calls, 0);

    fail = false;
    container.invalidate(fragileProvider);
    // Once it computes 8, the listener hears of it as a change.
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    EXPECT_EQ(container.read(fragileProvider), 8);
}

TEST(StateContainer, DestroyingTheContainerFailsPendingFutures) {
    Gates gates;
    auto container = std::make_unique<StateContainer>(std::vector<Override>{
        textProvider.overrideWith([&](Ref&) -> QCoro::Task<QString> { return gates.next(); })});
    auto awaited = observe(container->future(textProvider));
    // Destroying the container fails the pending future instead of leaving it waiting.
    container.reset();
    ASSERT_TRUE(waitUntil([&] { return awaited->finished; }));
    EXPECT_EQ(messageOf(awaited->error), "State container was disposed");
    gates.open(0, "too late");  // the computation ends without a container to report to
    settleEvents();
}

TEST(StateContainer, IsFoundFromAnyObjectBelowItsParent) {
    QObject root;
    QObject middle(&root);
    QObject leaf(&middle);
    // of() finds a StateContainer that is a child of the object or of one of its ancestors; none
    // exists yet.
    EXPECT_EQ(StateContainer::of(&leaf), nullptr);
    // Created as a child of root, which deletes it with itself.
    auto* container = new StateContainer({}, &root);
    EXPECT_EQ(StateContainer::of(&leaf), container);
    EXPECT_EQ(StateContainer::of(&root), container);
}

}  // namespace
}  // namespace tinterra

#include "state_container_test.moc"
