/*
 * Maps paths to routes and keeps the navigation state: one history stack per tab branch, the
 * current tab, and a stack of full-screen pages above them. Each call that changes a stack emits
 * changed.
 */
#include "app/router.h"

#include <QStringList>

namespace tinterra {

namespace {

struct RouteEntry {
    const char* pattern;
    int branch;
    PageTransition transition;
};

// Tab routes carry their branch index, and routes with −1 open above the tabs with their own
// transition. The first pattern that matches wins.
constexpr std::array<RouteEntry, 6> routeTable{{
    {routes::library, 0, PageTransition::none},
    {routes::daily, 1, PageTransition::none},
    {routes::gallery, 2, PageTransition::none},
    {routes::paint, -1, PageTransition::slideUp},
    {routes::complete, -1, PageTransition::fadeScale},
    {routes::create, -1, PageTransition::slideUp},
}};

// Splits both strings on '/' and needs the same number of segments, so a trailing slash gives no
// match. A ':name' segment captures any non-empty segment under name. Example: '/a/:id' against
// '/a/42' gives {id: 42}, and against '/a/' gives nothing.
std::optional<QMap<QString, QString>> matchPattern(const QString& pattern, const QString& path) {
    if (!path.startsWith('/')) return std::nullopt;
    const QStringList wanted = pattern.split('/');
    const QStringList given = path.split('/');
    if (wanted.size() != given.size()) return std::nullopt;
    QMap<QString, QString> parameters;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i].startsWith(':')) {
            if (given[i].isEmpty()) return std::nullopt;
            parameters.insert(wanted[i].mid(1), given[i]);
        } else if (wanted[i] != given[i]) {
            return std::nullopt;
        }
    }
    return parameters;
}

RouteMatch startOf(int branch) {
    return *matchRoute(QString::fromLatin1(routes::tabs.at(branch)));
}

}  // namespace

QString routes::paintPath(const QString& contentId) {
    return QStringLiteral("/paint/") + contentId;
}

QString routes::completePath(const QString& contentId) {
    return QStringLiteral("/complete/") + contentId;
}

std::optional<RouteMatch> matchRoute(const QString& path) {
    for (const RouteEntry& entry : routeTable) {
        const QString pattern = QString::fromLatin1(entry.pattern);
        if (auto parameters = matchPattern(pattern, path)) {
            return RouteMatch{path, pattern, *parameters, entry.branch, entry.transition};
        }
    }
    return std::nullopt;
}

Router::Router(const QString& initialLocation, QObject* parent) : QObject(parent) {
    // Every branch starts as a one-entry stack of its start route. '/' means the library, and a
    // path that matches nothing leaves just these stacks.
    for (int branch = 0; branch < branchCount; ++branch) branches[branch] = {startOf(branch)};
    const QString start =
        initialLocation == QStringLiteral("/") ? QString::fromLatin1(routes::library) : initialLocation;
    if (auto match = matchRoute(start)) {
        if (match->fullScreen()) {
            fullScreen = {*match};
        } else {
            branchIndex = match->branch;
            branches[branchIndex] = {*match};
        }
    }
}

QString Router::location() const {
    if (!fullScreen.empty()) return fullScreen.back().location;
    return branches[branchIndex].back().location;
}

bool Router::go(const QString& path) {
    auto match = matchRoute(path);
    if (!match) return false;
    // A full-screen route starts a new full-screen stack. A tab route closes all full-screen pages
    // and resets its branch to this one entry.
    if (match->fullScreen()) {
        fullScreen = {*match};
    } else {
        fullScreen.clear();
        branchIndex = match->branch;
        branches[branchIndex] = {*match};
    }
    emit changed();
    return true;
}

bool Router::push(const QString& path) {
    auto match = matchRoute(path);
    if (!match) return false;
    // Only full-screen pages stack; a tab path goes to its branch as go does.
    if (!match->fullScreen()) return go(path);
    fullScreen.push_back(*match);
    emit changed();
    return true;
}

bool Router::replace(const QString& path) {
    auto match = matchRoute(path);
    if (!match) return false;
    if (match->fullScreen()) {
        if (fullScreen.empty()) {
            fullScreen.push_back(*match);
        } else {
            fullScreen.back() = *match;
        }
    } else if (fullScreen.empty() && match->branch == branchIndex) {
        branches[branchIndex].back() = *match;
    } else {
        return go(path);
    }
    emit changed();
    return true;
}

bool Router::canPop() const {
    return !fullScreen.empty() || branches[branchIndex].size() > 1;
}

void Router::pop() {
    if (!fullScreen.empty()) {
        fullScreen.pop_back();
    } else if (branches[branchIndex].size() > 1) {
        branches[branchIndex].pop_back();
    } else {
        return;
    }
    emit changed();
}

void Router::goBranch(int branch, bool resetToStart) {
    // An out-of-range branch is ignored with no signal. changed is emitted even when the branch
    // was already current.
    if (branch < 0 || branch >= branchCount) return;
    branchIndex = branch;
    if (resetToStart) branches[branch] = {startOf(branch)};
    emit changed();
}

}  // namespace tinterra
