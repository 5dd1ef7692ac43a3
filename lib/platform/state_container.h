#pragma once

// The app's shared state: named entries whose values are computed on first use, remember the
// entries they watched, and are recomputed when one of those changes or when invalidated.
//
// Declaring entries (globals, usually beside the type they hold):
//
//   const Provider<QString> greetingProvider("greetingProvider", [](Ref& ref) {
//       return ref.watch(nameProvider) + "!";
//   });
//   const AsyncProvider<Catalogue> catalogueProvider("catalogueProvider",
//       [](Ref& ref) -> QCoro::Task<Catalogue> {
//           auto source = ref.watch(catalogueSourceProvider);
//           ref.invalidateOn(source.get(), &CatalogueSource::changed);
//           co_return co_await source->loadCatalogue();
//       });
//   const AsyncProviderFamily<PixPicture, QString> pictureProvider("pictureProvider",
//       [](Ref& ref, const QString& id) -> QCoro::Task<PixPicture> { ... });
//   // use: pictureProvider(id) is the entry of one id
//
// Using them (everything on the UI thread):
//
//   StateContainer container({appStorageProvider.overrideWithValue(storage)}, mainWindow);
//   container.read(greetingProvider);                       // value now, no subscription
//   container.listen(catalogueProvider, this, [this](const AsyncValue<Catalogue>& c) {...});
//   Catalogue c = co_await container.future(catalogueProvider);   // data or its error
//   container.invalidate(pictureProvider(id));              // compute again
//   StateContainer::of(widget)                              // the container above a widget
//
// A screen listens for as long as it exists and reads when it builds:
//
//   container.listen(progressProvider, this, [this](const auto&) { update(); });
//   void paintEvent(QPaintEvent*) override { auto store = container.read(progressProvider); ... }
//
// An entry holding a store (a QObject that emits when its state changes) passes the change on:
//
//   const Provider<std::shared_ptr<ProgressStore>> progressProvider("progressProvider",
//       [](Ref& ref) {
//           auto store = std::make_shared<ProgressStore>(ref.watch(appStorageProvider));
//           ref.notifyOn(store.get(), &ProgressStore::changed);
//           return store;
//       });
//
// Rules:
// - An entry is created on its first read, watch or listen and computed at once (an async
//   entry starts its computation and is loading until it settles).
// - Inside a computation, `ref.watch(e)` records a dependency: when `e` changes, this entry is
//   marked for recomputation. `ref.watchFuture(e)` awaits an async entry's data and depends on
//   its restarts only (not on it settling). `ref.read(e)` records nothing.
// - Invalidating an entry (directly, through a watched entry, or `ref.invalidateSelf()`) ends
//   its current computation: its `onDispose` callbacks run, its Ref stops working, and a result
//   that computation delivers later is dropped, so only the newest computation's result is kept.
//   The value is recomputed on the next read, or in the next flush if someone listens to it.
//   An async entry that recomputes is loading and keeps its previous data.
// - `notifyChanged(e)` (or `ref.notifyChanged()` / `ref.notifyOn(obj, signal)`) tells listeners
//   and watching entries that the object an entry holds has changed, without recomputing it.
// - Listeners are called from the container's flush, which runs from the event loop after any
//   change (or when flush() is called), never inside read/invalidate. Changes in one turn are
//   coalesced: a listener sees the latest value once. A synchronous entry whose computation
//   threw has no value to hand over: its listeners are not called and read() rethrows.
// - Lifetime: entries live until the container is destroyed (Disposal::KeepAlive, the default).
//   An entry declared Disposal::WhenUnused is disposed in the flush once it has no listeners and
//   no watching entries, unless its current computation called `ref.keepAlive()`.
// - Overrides given to the constructor replace an entry's computation in this container.
// - Destroying the container disposes every entry; pending future() calls fail with StateError.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/completion.h"
#include "platform/errors.h"

namespace tinterra {

class Ref;
class StateContainer;
template <typename T>
class AsyncProvider;

// The value of an async entry: loading, data or error. While an entry reloads, its value is
// loading and still carries the previous data.
template <typename T>
class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue(); }

    static AsyncValue data(T value) {
        AsyncValue result;
        result.isLoadingNow = false;
        result.current.emplace(std::move(value));
        return result;
    }

    static AsyncValue error(std::exception_ptr failure) {
        AsyncValue result;
        result.isLoadingNow = false;
        result.failure = std::move(failure);
        return result;
    }

    // Loading again, keeping the data of `previous` if it had any.
    static AsyncValue reloading(const AsyncValue& previous) {
        AsyncValue result;
        result.current = previous.current;
        return result;
    }

    bool isLoading() const { return isLoadingNow; }
    bool hasValue() const { return current.has_value(); }
    bool hasError() const { return failure != nullptr; }

    // The data (the previous data while reloading). Rethrows the error; a StateError while
    // loading without data.
    const T& value() const {
        if (failure) std::rethrow_exception(failure);
        if (!current) throw StateError("Value is still loading");
        return *current;
    }

    const T* valueOrNull() const { return current ? &*current : nullptr; }
    std::exception_ptr error() const { return failure; }

private:
    AsyncValue() = default;

    bool isLoadingNow = true;
    std::optional<T> current;
    std::exception_ptr failure;
};

enum class Disposal { KeepAlive, WhenUnused };

namespace detail {

enum class DependencyKind { Value, Restart };

// How an entry gets its value; an override replaces it.
struct Recipe {
    std::function<std::any(Ref&)> computeValue;                  // synchronous entries
    std::function<void(std::shared_ptr<Ref>)> startComputation;  // asynchronous entries
};

// The untyped part of every entry handle. Handles are compared by address: one handle is one
// entry in every container.
class EntryBase {
public:
    EntryBase(QString name, Disposal disposal, Recipe recipe,
              std::any (*reloading)(const std::any&) = nullptr)
        : entryName(std::move(name)),
          disposalRule(disposal),
          baseRecipe(std::move(recipe)),
          reloadingFn(reloading) {}
    EntryBase(const EntryBase&) = delete;
    EntryBase& operator=(const EntryBase&) = delete;
    virtual ~EntryBase() = default;

    const QString& name() const { return entryName; }
    Disposal disposal() const { return disposalRule; }
    bool isAsync() const { return static_cast<bool>(baseRecipe.startComputation); }
    const Recipe& defaultRecipe() const { return baseRecipe; }
    // The loading value that replaces `previous` when an async entry starts computing.
    std::any reloadingFrom(const std::any& previous) const { return reloadingFn(previous); }

private:
    QString entryName;
    Disposal disposalRule;
    Recipe baseRecipe;
    std::any (*reloadingFn)(const std::any&);
};

void settleComputation(Ref& ref, std::any outcome);

template <typename T>
QCoro::Task<void> runComputation(std::function<QCoro::Task<T>(Ref&)> compute, std::shared_ptr<Ref> ref) {
    std::any outcome;
    try {
        outcome = AsyncValue<T>::data(co_await compute(*ref));
    } catch (...) {
        outcome = AsyncValue<T>::error(std::current_exception());
    }
    settleComputation(*ref, std::move(outcome));
}

template <typename Arg>
QString describeArgument(const Arg& arg) {
    if constexpr (std::is_convertible_v<Arg, QString>) {
        return QString(arg);
    } else if constexpr (std::is_arithmetic_v<Arg>) {
        return QString::number(arg);
    } else {
        return QStringLiteral("...");
    }
}

}  // namespace detail

// Replaces one entry's computation in a container; made by an entry's overrideWith... calls.
struct Override {
    const detail::EntryBase* entry;
    detail::Recipe recipe;
};

// A synchronous entry holding a T (copyable; shared objects are held by shared_ptr).
template <typename T>
class Provider : public detail::EntryBase {
public:
    using Value = T;
    using Compute = std::function<T(Ref&)>;

    Provider(QString name, Compute compute, Disposal disposal = Disposal::KeepAlive)
        : EntryBase(std::move(name), disposal, recipeOf(std::move(compute))) {}

    Override overrideWithValue(T value) const {
        return {this, recipeOf([value](Ref&) { return value; })};
    }
    Override overrideWith(Compute compute) const { return {this, recipeOf(std::move(compute))}; }

private:
    static detail::Recipe recipeOf(Compute compute) {
        detail::Recipe recipe;
        recipe.computeValue = [compute = std::move(compute)](Ref& ref) { return std::any(compute(ref)); };
        return recipe;
    }
};

// An asynchronous entry: its value is an AsyncValue<T>. The computation may co_await; the Ref
// it receives stays valid until the computation ends.
template <typename T>
class AsyncProvider : public detail::EntryBase {
public:
    using Value = AsyncValue<T>;
    using Compute = std::function<QCoro::Task<T>(Ref&)>;

    AsyncProvider(QString name, Compute compute, Disposal disposal = Disposal::KeepAlive)
        : EntryBase(std::move(name), disposal, recipeOf(std::move(compute)), &reloading) {}

    // The entry has this data at once.
    Override overrideWithValue(T value) const {
        detail::Recipe recipe;
        recipe.startComputation = [value](std::shared_ptr<Ref> ref) {
            detail::settleComputation(*ref, AsyncValue<T>::data(value));
        };
        return {this, std::move(recipe)};
    }
    Override overrideWith(Compute compute) const { return {this, recipeOf(std::move(compute))}; }

private:
    static std::any reloading(const std::any& previous) {
        if (!previous.has_value()) return AsyncValue<T>::loading();
        return AsyncValue<T>::reloading(std::any_cast<const AsyncValue<T>&>(previous));
    }

    static detail::Recipe recipeOf(Compute compute) {
        detail::Recipe recipe;
        recipe.startComputation = [compute = std::move(compute)](std::shared_ptr<Ref> ref) {
            detail::runComputation<T>(compute, std::move(ref));
        };
        return recipe;
    }
};

// Entries keyed by an argument: `family(arg)` is the entry of that argument, the same handle
// for equal arguments (Arg needs operator<). The computation gets the argument by reference;
// it stays valid for the whole computation.
template <typename T, typename Arg>
class ProviderFamily {
public:
    using Compute = std::function<T(Ref&, const Arg&)>;

    ProviderFamily(QString name, Compute compute, Disposal disposal = Disposal::KeepAlive)
        : familyName(std::move(name)), computeFn(std::move(compute)), disposalRule(disposal) {}

    const Provider<T>& operator()(const Arg& arg) const {
        auto found = members.find(arg);
        if (found != members.end()) return *found->second;
        auto slot = members.emplace(arg, nullptr).first;
        const Arg& stored = slot->first;  // map keys keep their address
        slot->second = std::make_unique<Provider<T>>(
            familyName + '(' + detail::describeArgument(stored) + ')',
            [compute = computeFn, &stored](Ref& ref) { return compute(ref, stored); }, disposalRule);
        return *slot->second;
    }

private:
    QString familyName;
    Compute computeFn;
    Disposal disposalRule;
    mutable std::map<Arg, std::unique_ptr<Provider<T>>> members;
};

template <typename T, typename Arg>
class AsyncProviderFamily {
public:
    using Compute = std::function<QCoro::Task<T>(Ref&, const Arg&)>;

    AsyncProviderFamily(QString name, Compute compute, Disposal disposal = Disposal::KeepAlive)
        : familyName(std::move(name)), computeFn(std::move(compute)), disposalRule(disposal) {}

    const AsyncProvider<T>& operator()(const Arg& arg) const {
        auto found = members.find(arg);
        if (found != members.end()) return *found->second;
        auto slot = members.emplace(arg, nullptr).first;
        const Arg& stored = slot->first;
        slot->second = std::make_unique<AsyncProvider<T>>(
            familyName + '(' + detail::describeArgument(stored) + ')',
            [compute = computeFn, &stored](Ref& ref) { return compute(ref, stored); }, disposalRule);
        return *slot->second;
    }

private:
    QString familyName;
    Compute computeFn;
    Disposal disposalRule;
    mutable std::map<Arg, std::unique_ptr<AsyncProvider<T>>> members;
};

// A listener registration; it unsubscribes when destroyed or cancelled.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    void cancel();
    bool active() const;
    // Keeps the subscription until `owner` is destroyed (then it unsubscribes).
    void tieTo(QObject* owner) &&;

private:
    friend class StateContainer;
    Subscription(StateContainer* container, const detail::EntryBase* entry, quint64 id);

    QPointer<StateContainer> target;
    const detail::EntryBase* watched = nullptr;
    quint64 listenerId = 0;
};

// What a computation uses to reach the container. One Ref per computation: once the entry is
// recomputed or disposed, the Ref is unmounted and watch/read/listen on it throw StateError.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref();

    template <typename E>
    typename E::Value watch(const E& entry);
    template <typename T>
    QCoro::Task<T> watchFuture(const AsyncProvider<T>& entry);
    template <typename E>
    typename E::Value read(const E& entry);
    template <typename T>
    QCoro::Task<T> readFuture(const AsyncProvider<T>& entry);
    // Calls `callback` on every later change of `entry` until this computation ends.
    template <typename E>
    void listen(const E& entry, std::function<void(const typename E::Value&)> callback);

    // Runs when this computation ends: recompute, invalidation, disposal, container destroyed.
    // Called on a computation that has already ended, it runs at once.
    void onDispose(std::function<void()> callback);
    // Keeps a Disposal::WhenUnused entry while this computation is current.
    void keepAlive();
    void invalidateSelf();
    // The object this entry holds has changed: tell listeners and watching entries.
    void notifyChanged();
    // notifyChanged() / invalidateSelf() whenever `sender` emits `signal`, until this
    // computation ends.
    template <typename Sender, typename Signal>
    void notifyOn(const Sender* sender, Signal signal);
    template <typename Sender, typename Signal>
    void invalidateOn(const Sender* sender, Signal signal);
    void invalidate(const detail::EntryBase& entry);

    bool mounted() const { return isMounted; }
    StateContainer& container() const;

private:
    friend class StateContainer;
    friend void detail::settleComputation(Ref& ref, std::any outcome);
    Ref(StateContainer* container, const detail::EntryBase* entry);

    void requireMounted() const;
    void dispose();

    StateContainer* owner;
    const detail::EntryBase* ownEntry;
    bool isMounted = true;
    bool keptAlive = false;
    std::vector<std::function<void()>> disposers;
    std::vector<Subscription> subscriptions;
};

class StateContainer : public QObject {
    Q_OBJECT

public:
    explicit StateContainer(std::vector<Override> overrides = {}, QObject* parent = nullptr);
    ~StateContainer() override;

    template <typename E>
    typename E::Value read(const E& entry);
    // The data of an async entry once it is not loading; its error is rethrown.
    template <typename T>
    QCoro::Task<T> future(const AsyncProvider<T>& entry);
    // Calls `callback` with the new value after every later change of `entry`.
    template <typename E>
    [[nodiscard]] Subscription listen(const E& entry, std::function<void(const typename E::Value&)> callback);
    // The same, for as long as `owner` (usually a widget) exists.
    template <typename E>
    void listen(const E& entry, QObject* owner, std::function<void(const typename E::Value&)> callback);

    void invalidate(const detail::EntryBase& entry);
    void notifyChanged(const detail::EntryBase& entry);
    // Whether the entry currently exists in this container (created and not disposed).
    bool contains(const detail::EntryBase& entry) const;
    // Recomputes what listeners wait for, calls them, disposes unused entries. The event loop
    // runs this after changes; tests may call it directly.
    void flush();

    // The container that is a direct child of `object` or of its nearest ancestor having one.
    static StateContainer* of(const QObject* object);

private:
    friend class Ref;
    friend class Subscription;
    friend void detail::settleComputation(Ref& ref, std::any outcome);
    struct Node;

    Node& nodeFor(const detail::EntryBase& entry);
    Node* find(const detail::EntryBase* entry) const;
    const detail::Recipe& recipeFor(const detail::EntryBase& entry) const;
    const std::any& valueOf(const detail::EntryBase& entry);
    void compute(Node& node);
    void markDirty(Node& node);
    void endComputation(Node& node);
    void addDependency(const detail::EntryBase& dependent, const detail::EntryBase& dependency,
                       detail::DependencyKind kind);
    quint64 addListener(const detail::EntryBase& entry, std::function<void(const std::any&)> onChange,
                        std::function<void()> onClosed);
    void removeListener(const detail::EntryBase* entry, quint64 id);
    void settle(Ref& ref, std::any outcome);
    void disposeUnused();
    void scheduleFlush();

    template <typename E>
    Subscription subscribe(const E& entry, std::function<void(const typename E::Value&)> callback,
                           std::function<void()> onClosed);

    std::map<const detail::EntryBase*, detail::Recipe> overrides;
    std::unordered_map<const detail::EntryBase*, std::unique_ptr<Node>> nodes;
    quint64 nextListenerId = 1;
    int runningComputations = 0;
    bool flushScheduled = false;
    bool flushing = false;
    bool destroying = false;
};

// ---- template definitions ----

namespace detail {

// `subscription` keeps the entry listened to (and alive) until its data arrives.
template <typename T>
QCoro::Task<T> awaitSettled(AsyncValue<T> now, [[maybe_unused]] Subscription subscription,
                            Completion<T> done) {
    if (!now.isLoading()) co_return now.value();
    co_return co_await done;
}

}  // namespace detail

template <typename E>
Subscription StateContainer::subscribe(const E& entry, std::function<void(const typename E::Value&)> callback,
                                       std::function<void()> onClosed) {
    quint64 id = addListener(
        entry,
        [callback = std::move(callback)](const std::any& value) {
            callback(std::any_cast<const typename E::Value&>(value));
        },
        std::move(onClosed));
    return Subscription(this, &entry, id);
}

template <typename E>
typename E::Value StateContainer::read(const E& entry) {
    return std::any_cast<const typename E::Value&>(valueOf(entry));
}

template <typename T>
QCoro::Task<T> StateContainer::future(const AsyncProvider<T>& entry) {
    Completion<T> done;
    Subscription subscription = subscribe(
        entry,
        [done](const AsyncValue<T>& value) mutable {
            if (value.isLoading()) return;
            if (value.hasError()) {
                done.fail(value.error());
            } else {
                done.complete(value.value());
            }
        },
        [done]() mutable { done.fail(std::make_exception_ptr(StateError("State container was disposed"))); });
    return detail::awaitSettled<T>(read(entry), std::move(subscription), done);
}

template <typename E>
Subscription StateContainer::listen(const E& entry, std::function<void(const typename E::Value&)> callback) {
    return subscribe(entry, std::move(callback), {});
}

template <typename E>
void StateContainer::listen(const E& entry, QObject* owner,
                            std::function<void(const typename E::Value&)> callback) {
    subscribe(entry, std::move(callback), {}).tieTo(owner);
}

template <typename E>
typename E::Value Ref::watch(const E& entry) {
    requireMounted();
    const std::any* value = nullptr;
    try {
        value = &owner->valueOf(entry);
    } catch (...) {
        if (isMounted) owner->addDependency(*ownEntry, entry, detail::DependencyKind::Value);
        throw;
    }
    // After reading, so that the entry settling during the read does not invalidate this one.
    typename E::Value result = std::any_cast<const typename E::Value&>(*value);
    if (isMounted) owner->addDependency(*ownEntry, entry, detail::DependencyKind::Value);
    return result;
}

template <typename T>
QCoro::Task<T> Ref::watchFuture(const AsyncProvider<T>& entry) {
    requireMounted();
    auto task = owner->future(entry);
    if (isMounted) owner->addDependency(*ownEntry, entry, detail::DependencyKind::Restart);
    return task;
}

template <typename E>
typename E::Value Ref::read(const E& entry) {
    requireMounted();
    return owner->read(entry);
}

template <typename T>
QCoro::Task<T> Ref::readFuture(const AsyncProvider<T>& entry) {
    requireMounted();
    return owner->future(entry);
}

template <typename E>
void Ref::listen(const E& entry, std::function<void(const typename E::Value&)> callback) {
    requireMounted();
    subscriptions.push_back(owner->listen(entry, std::move(callback)));
}

template <typename Sender, typename Signal>
void Ref::notifyOn(const Sender* sender, Signal signal) {
    requireMounted();
    auto connection = QObject::connect(sender, signal, owner, [this] { notifyChanged(); });
    onDispose([connection] { QObject::disconnect(connection); });
}

template <typename Sender, typename Signal>
void Ref::invalidateOn(const Sender* sender, Signal signal) {
    requireMounted();
    auto connection = QObject::connect(sender, signal, owner, [this] { invalidateSelf(); });
    onDispose([connection] { QObject::disconnect(connection); });
}

}  // namespace tinterra
