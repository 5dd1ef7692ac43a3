#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace tinterra {

// How a page enters and leaves.
enum class PageTransition {
    none,       // tab pages: shown at once
    slideUp,    // full-screen dialog: slides up from the bottom edge, down when popped
    fadeScale,  // fades in while growing from 0.96 to 1.0
};

// A path matched against the route table.
struct RouteMatch {
    QString location;  // the path as asked for, e.g. "/paint/heart"
    QString pattern;   // the route's path, e.g. "/paint/:id"
    QMap<QString, QString> parameters;
    int branch = -1;  // the tab branch of a tab route; -1 for a full-screen route
    PageTransition transition = PageTransition::none;

    bool fullScreen() const { return branch < 0; }
    QString parameter(const QString& name) const { return parameters.value(name); }
    bool operator==(const RouteMatch&) const = default;
};

// The routes of the game. Paths match exactly; ":name" matches one non-empty segment.
namespace routes {
inline constexpr const char* library = "/library";
inline constexpr const char* daily = "/daily";
inline constexpr const char* gallery = "/gallery";
inline constexpr const char* paint = "/paint/:id";
inline constexpr const char* complete = "/complete/:id";
inline constexpr const char* create = "/create";
inline constexpr std::array<const char*, 3> tabs{library, daily, gallery};

QString paintPath(const QString& contentId);
QString completePath(const QString& contentId);
}  // namespace routes

// The route for `path`, or none when no route matches it.
std::optional<RouteMatch> matchRoute(const QString& path);

// The app's navigation state: the tab shell with one page stack per tab branch, and the stack of
// full-screen pages that lie above the shell and cover its tab bar. Views follow `changed`.
class Router : public QObject {
    Q_OBJECT

public:
    static constexpr int branchCount = 3;

    // "/" (what a platform asks for by default) starts at the Library; any other path is used
    // as it is, and an unknown one also falls back to the Library.
    explicit Router(const QString& initialLocation = QStringLiteral("/"), QObject* parent = nullptr);

    // The path shown: the top full-screen page, else the top page of the current branch.
    QString location() const;
    int currentBranch() const { return branchIndex; }
    const std::vector<RouteMatch>& branchStack(int branch) const { return branches.at(branch); }
    const std::vector<RouteMatch>& fullScreenStack() const { return fullScreen; }

    // Goes to a path: a tab path becomes its branch's only page and selects that branch, closing
    // full-screen pages; a full-screen path becomes the only page above the shell. Returns
    // false (and changes nothing) for a path no route matches.
    bool go(const QString& path);
    // Puts a page on top: full-screen paths above the shell, tab paths as go().
    bool push(const QString& path);
    // Replaces the top page with `path` (the top full-screen page, else the current branch's top).
    bool replace(const QString& path);
    bool canPop() const;
    void pop();
    // Selects a branch; with `resetToStart` its stack goes back to the branch's start page.
    void goBranch(int branch, bool resetToStart = false);

signals:
    void changed();

private:
    std::array<std::vector<RouteMatch>, branchCount> branches;
    std::vector<RouteMatch> fullScreen;
    int branchIndex = 0;
};

}  // namespace tinterra
