/*
 * Keeps one Node per entry handle, creating and computing it on first use and recomputing it
 * lazily after it is marked dirty. Each computation gets a fresh Ref; watching through that Ref
 * records edges in both the dependent's dependencies and the dependency's dependents maps.
 * Invalidation, change notices and async settlement raise versions or mark dependents dirty, then
 * schedule a queued flush. The flush recomputes listened-to dirty entries, hands each listener the
 * latest value once, and then disposes unused WhenUnused entries. Subscriptions remove their
 * listener when destroyed; destroying the container closes every listener before disposing every
 * computation.
 */
#include "platform/state_container.h"

#include <QMetaObject>
#include <algorithm>

namespace tinterra {

// The container's per-entry record. The dependencies and dependents maps mirror each other,
// holding the same kind on both sides of each edge; endComputation removes this entry's edges
// again.
struct StateContainer::Node {
    // seenVersion starts at the node's version when the listener is added, so the flush calls it
    // only for later versions.
    struct Listener {
        quint64 id;
        quint64 seenVersion;
        std::function<void(const std::any&)> onChange;
        std::function<void()> onClosed;
    };

    explicit Node(const detail::EntryBase* handle) : entry(handle) {}

    const detail::EntryBase* entry;
    std::any value;            // T, or AsyncValue<T> for async entries; empty before the first compute
    std::exception_ptr error;  // a synchronous computation threw
    std::shared_ptr<Ref> ref;  // the current computation
    bool dirty = true;         // must be computed before its value is used
    bool computing = false;    // inside its synchronous computation (cycle check)
    quint64 version = 0;       // raised on every change listeners should hear of
    std::map<const detail::EntryBase*, detail::DependencyKind> dependencies;
    std::map<const detail::EntryBase*, detail::DependencyKind> dependents;
    std::vector<Listener> listeners;
};

namespace {

// Keeps a subscription for the lifetime of its parent object.
class SubscriptionKeeper : public QObject {
public:
    // Parented to `owner`, the keeper is deleted with it, and deleting the Subscription it holds
    // removes the listener.
    SubscriptionKeeper(Subscription kept, QObject* owner) : QObject(owner), subscription(std::move(kept)) {}

private:
    Subscription subscription;
};

// Swallows every exception from the callback.
void runDropping(const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        // A callback's failure must not stop the others or leave the container.
    }
}

}  // namespace

// ---- Subscription ----

Subscription::Subscription(StateContainer* container, const detail::EntryBase* entry, quint64 id)
    : target(container), watched(entry), listenerId(id) {}

// The source is left with no target and id 0, so its destructor and cancel() remove nothing.
Subscription::Subscription(Subscription&& other) noexcept
    : target(std::move(other.target)), watched(other.watched), listenerId(other.listenerId) {
    other.target = nullptr;
    other.listenerId = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The listener held before the move is removed first; otherwise it would stay registered
        // with nothing left to cancel it.
        cancel();
        target = std::move(other.target);
        watched = other.watched;
        listenerId = other.listenerId;
        other.target = nullptr;
        other.listenerId = 0;
    }
    return *this;
}

Subscription::~Subscription() {
    cancel();
}

void Subscription::cancel() {
    // target is a QPointer, so a container that is already gone is not called.
    if (target && listenerId != 0) target->removeListener(watched, listenerId);
    target = nullptr;
    listenerId = 0;
}

bool Subscription::active() const {
    return target && listenerId != 0;
}

void Subscription::tieTo(QObject* owner) && {
    // A null owner would never delete a keeper, so the listener is removed at once instead.
    if (!owner) {
        cancel();
        return;
    }
    new SubscriptionKeeper(std::move(*this), owner);
}

// ---- Ref ----

Ref::Ref(StateContainer* container, const detail::EntryBase* entry) : owner(container), ownEntry(entry) {}

Ref::~Ref() = default;

void Ref::requireMounted() const {
    if (!isMounted) {
        throw StateError("Entry " + ownEntry->name().toStdString() + " was disposed or recomputed");
    }
}

StateContainer& Ref::container() const {
    requireMounted();
    return *owner;
}

// Callbacks run only once, in dispose(); one registered after that runs immediately.
void Ref::onDispose(std::function<void()> callback) {
    if (!isMounted) {
        // Too late to wait: the computation has already ended.
        runDropping(callback);
        return;
    }
    disposers.push_back(std::move(callback));
}

void Ref::keepAlive() {
    keptAlive = true;
}

void Ref::invalidateSelf() {
    if (isMounted) owner->invalidate(*ownEntry);
}

void Ref::notifyChanged() {
    if (isMounted) owner->notifyChanged(*ownEntry);
}

void Ref::invalidate(const detail::EntryBase& other) {
    requireMounted();
    owner->invalidate(other);
}

// Unmounting first makes onDispose calls from within the callbacks run at once and makes settle
// drop late results. Clearing subscriptions removes the listeners this computation registered.
// Callbacks are moved out before they run, so ones added meanwhile cannot change the vector being
// walked.
void Ref::dispose() {
    if (!isMounted) return;
    isMounted = false;
    subscriptions.clear();
    auto callbacks = std::move(disposers);
    disposers.clear();
    for (const auto& callback : callbacks) runDropping(callback);
}

void detail::settleComputation(Ref& ref, std::any outcome) {
    if (!ref.isMounted) return;  // superseded or disposed: the result is dropped
    ref.owner->settle(ref, std::move(outcome));
}

// ---- StateContainer ----

StateContainer::StateContainer(std::vector<Override> overrideList, QObject* parent) : QObject(parent) {
    // When two overrides name the same entry, the later one wins.
    for (auto& item : overrideList) overrides[item.entry] = std::move(item.recipe);
}

StateContainer::~StateContainer() {
    // Set first so invalidate, notifyChanged, settle and scheduleFlush become no-ops and nodeFor
    // throws while entries are torn down.
    destroying = true;
    for (auto& [entry, node] : nodes) {
        auto listeners = std::move(node->listeners);
        node->listeners.clear();
        // onClosed runs for every listener before any computation is disposed; future() uses it to
        // fail its pending waiters.
        for (const auto& listener : listeners) {
            if (listener.onClosed) runDropping(listener.onClosed);
        }
    }
    for (auto& [entry, node] : nodes) {
        if (node->ref) {
            auto ref = std::move(node->ref);
            ref->dispose();
        }
    }
    nodes.clear();
}

StateContainer::Node* StateContainer::find(const detail::EntryBase* entry) const {
    auto found = nodes.find(entry);
    return found == nodes.end() ? nullptr : found->second.get();
}

// Throws StateError while the container is being destroyed.
StateContainer::Node& StateContainer::nodeFor(const detail::EntryBase& entry) {
    if (destroying) throw StateError("State container was disposed");
    auto& slot = nodes[&entry];
    if (!slot) slot = std::make_unique<Node>(&entry);
    return *slot;
}

const detail::Recipe& StateContainer::recipeFor(const detail::EntryBase& entry) const {
    auto found = overrides.find(&entry);
    return found == overrides.end() ? entry.defaultRecipe() : found->second;
}

bool StateContainer::contains(const detail::EntryBase& entry) const {
    return find(&entry) != nullptr;
}

// A stored error is rethrown on every read until the entry is marked dirty and recomputed.
const std::any& StateContainer::valueOf(const detail::EntryBase& entry) {
    Node& node = nodeFor(entry);
    if (node.computing) {
        throw StateError("Circular dependency on " + entry.name().toStdString());
    }
    if (node.dirty) compute(node);
    if (node.error) std::rethrow_exception(node.error);
    return node.value;
}

// node.ref is set before the recipe starts, because settle accepts only the Ref that is the node's
// current one. An async recipe may settle synchronously, as overrideWithValue's does.
// runningComputations makes a flush that runs meanwhile reschedule itself instead of reading
// half-built state.
void StateContainer::compute(Node& node) {
    auto ref = std::shared_ptr<Ref>(new Ref(this, node.entry));
    node.ref = ref;
    node.dirty = false;
    node.error = nullptr;
    node.computing = true;
    // Raising the version here lets listeners hear of the start of a recompute, which for an async
    // entry is its loading value.
    ++node.version;
    ++runningComputations;
    const detail::Recipe& recipe = recipeFor(*node.entry);
    if (node.entry->isAsync()) {
        node.value = node.entry->reloadingFrom(node.value);
        // May settle before returning when the computation never waits.
        recipe.startComputation(ref);
    } else {
        try {
            node.value = recipe.computeValue(*ref);
        } catch (...) {
            node.value.reset();
            node.error = std::current_exception();
        }
    }
    --runningComputations;
    node.computing = false;
    scheduleFlush();
}

// Edges are removed from both sides; the next compute records them again through watch calls.
void StateContainer::endComputation(Node& node) {
    if (node.ref) {
        auto ref = std::move(node.ref);
        node.ref.reset();
        ref->dispose();
    }
    for (const auto& [dependency, kind] : node.dependencies) {
        if (Node* other = find(dependency)) other->dependents.erase(node.entry);
    }
    node.dependencies.clear();
}

void StateContainer::markDirty(Node& node) {
    // The dirty flag also ends the recursion when dependents form a cycle.
    if (node.dirty) return;  // its dependents were marked when it was
    node.dirty = true;
    const detail::EntryBase* entry = node.entry;
    endComputation(node);
    // Disposal callbacks may have changed the container; look the node up again.
    Node* current = find(entry);
    if (!current) return;
    if (!entry->isAsync()) current->value.reset();  // async entries keep it as previous data
    auto dependents = current->dependents;
    for (const auto& [dependent, kind] : dependents) {
        if (Node* other = find(dependent)) markDirty(*other);
    }
    scheduleFlush();
}

void StateContainer::invalidate(const detail::EntryBase& entry) {
    if (destroying) return;
    if (Node* node = find(&entry)) markDirty(*node);
}

// A dirty node is skipped because its next compute raises the version anyway. Every dependent is
// marked dirty, whether its edge is Value or Restart.
void StateContainer::notifyChanged(const detail::EntryBase& entry) {
    if (destroying) return;
    Node* node = find(&entry);
    if (!node || node->dirty) return;
    ++node->version;
    auto dependents = node->dependents;
    for (const auto& [dependent, kind] : dependents) {
        if (Node* other = find(dependent)) markDirty(*other);
    }
    scheduleFlush();
}

// Results from superseded or disposed computations are dropped by the ref check.
void StateContainer::settle(Ref& ref, std::any outcome) {
    if (destroying) return;
    Node* node = find(ref.ownEntry);
    if (!node || node->ref.get() != &ref) return;
    node->value = std::move(outcome);
    ++node->version;
    auto dependents = node->dependents;
    for (const auto& [dependent, kind] : dependents) {
        // Restart dependents come from watchFuture, which gets the settled data through its own
        // future() subscription, so settling does not restart them.
        if (kind != detail::DependencyKind::Value) continue;
        if (Node* other = find(dependent)) markDirty(*other);
    }
    scheduleFlush();
}

void StateContainer::addDependency(const detail::EntryBase& dependent, const detail::EntryBase& dependency,
                                   detail::DependencyKind kind) {
    // Self-edges and edges to entries without a node are ignored.
    if (&dependent == &dependency) return;
    Node* from = find(&dependent);
    Node* to = find(&dependency);
    if (!from || !to) return;
    auto& recorded = from->dependencies.try_emplace(&dependency, kind).first->second;
    // Value wins over Restart in both orders: watchFuture after watch stays Value, and watch after
    // watchFuture upgrades the edge to Value.
    if (kind == detail::DependencyKind::Value) recorded = kind;  // Value includes Restart
    to->dependents[&dependent] = recorded;
}

quint64 StateContainer::addListener(const detail::EntryBase& entry,
                                    std::function<void(const std::any&)> onChange,
                                    std::function<void()> onClosed) {
    // Computation errors are swallowed here, including a circular-dependency StateError, unless
    // the container is being destroyed.
    try {
        valueOf(entry);  // listening starts the computation
    } catch (const StateError&) {
        if (destroying) throw;
    } catch (...) {
        // A failed synchronous computation: read() reports it.
    }
    Node& node = nodeFor(entry);
    quint64 id = nextListenerId++;
    node.listeners.push_back({id, node.version, std::move(onChange), std::move(onClosed)});
    return id;
}

void StateContainer::removeListener(const detail::EntryBase* entry, quint64 id) {
    Node* node = find(entry);
    if (!node) return;
    std::erase_if(node->listeners, [id](const Node::Listener& listener) { return listener.id == id; });
    // Once the last listener is gone, a flush is scheduled so disposeUnused can drop a WhenUnused
    // entry.
    if (!destroying && node->listeners.empty()) scheduleFlush();
}

void StateContainer::scheduleFlush() {
    // At most one queued flush is pending; later calls in the same turn share it.
    if (flushScheduled || destroying) return;
    flushScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
}

void StateContainer::flush() {
    if (destroying) return;
    // A flush requested during a flush or a computation is deferred to a later event-loop turn.
    if (flushing || runningComputations > 0) {
        scheduleFlush();
        return;
    }
    flushing = true;
    flushScheduled = false;
    QPointer<StateContainer> self(this);

    // Entries and listener ids are copied before any work, because callbacks may add, remove or
    // erase them.
    std::vector<const detail::EntryBase*> listened;
    for (const auto& [entry, node] : nodes) {
        if (!node->listeners.empty()) listened.push_back(entry);
    }
    for (const detail::EntryBase* entry : listened) {
        Node* node = find(entry);
        if (!node || node->listeners.empty()) continue;
        if (node->dirty) {
            try {
                valueOf(*entry);
            } catch (...) {
                // Recorded in the node; listeners of a failed synchronous entry are not called.
            }
            node = find(entry);
            if (!node) continue;
        }
        std::vector<quint64> ids;
        for (const auto& listener : node->listeners) ids.push_back(listener.id);
        for (quint64 id : ids) {
            node = find(entry);
            if (!node || node->dirty) break;  // a callback invalidated it: the next flush goes on
            auto listener = std::find_if(node->listeners.begin(), node->listeners.end(),
                                         [id](const Node::Listener& item) { return item.id == id; });
            if (listener == node->listeners.end() || listener->seenVersion == node->version) {
                continue;
            }
            listener->seenVersion = node->version;
            // seenVersion is still raised, so a failed entry does not retry this listener until
            // its version changes again.
            if (node->error) continue;
            auto onChange = listener->onChange;
            std::any value = node->value;  // the callback may change the entry
            runDropping([&] { onChange(value); });
            // A callback may have deleted the container; the QPointer turns null, and nothing else
            // is touched.
            if (!self) return;
        }
    }
    disposeUnused();
    flushing = false;
}

// Repeats until a full pass disposes nothing. Each disposal restarts the scan, because erasing
// invalidates the iterator and ending a computation can leave its dependencies without dependents.
void StateContainer::disposeUnused() {
    bool disposedOne = true;
    while (disposedOne) {
        disposedOne = false;
        for (auto it = nodes.begin(); it != nodes.end(); ++it) {
            Node& node = *it->second;
            if (node.entry->disposal() != Disposal::WhenUnused) continue;
            if (node.computing || !node.listeners.empty() || !node.dependents.empty()) continue;
            if (node.ref && node.ref->keptAlive) continue;
            const detail::EntryBase* entry = node.entry;
            endComputation(node);
            nodes.erase(entry);
            disposedOne = true;
            break;  // the disposal may have freed others; start over
        }
    }
}

// Only direct children are searched at each level, nearest ancestor first, the object itself
// included.
StateContainer* StateContainer::of(const QObject* object) {
    for (const QObject* current = object; current; current = current->parent()) {
        auto* found = current->findChild<StateContainer*>(QString(), Qt::FindDirectChildrenOnly);
        if (found) return found;
    }
    return nullptr;
}

}  // namespace tinterra
