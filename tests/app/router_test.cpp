/*
 * Tests matchRoute and Router together. matchRoute turns a path into an optional RouteMatch
 * carrying the pattern, tab branch, page transition and an "id" parameter. Router keeps one stack
 * per tab branch and a full-screen stack above them. The tests check the location, current branch
 * and stack sizes that push, replace, go, pop and goBranch leave behind. They also check that
 * paths which don't match change nothing and emit no changed signal.
 */
#include "app/router.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace tinterra {
namespace {

// One row of the route table: the path given to matchRoute and what the match must hold. A null
// pattern means the path must not match, and then the remaining fields go unread.
struct MatchCase {
    const char* path;
    const char* pattern;  // nullptr: no route
    // Tab routes in the table carry 0 to 2; full-screen routes carry -1.
    int branch;
    const char* id;
    PageTransition transition;
};

class MatchRouteTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchRouteTest, MatchesExactPathsAndTakesTheIdSegment) {
    const MatchCase& c = GetParam();
    const auto match = matchRoute(QString::fromUtf8(c.path));
    // Rows that must not match return before any expectation reads through the empty optional.
    if (!c.pattern) {
        EXPECT_FALSE(match.has_value()) << c.path;
        return;
    }
    // ASSERT rather than EXPECT, so a missing match ends the case before match-> is dereferenced.
    ASSERT_TRUE(match.has_value()) << c.path;
    EXPECT_EQ(match->pattern, QString::fromLatin1(c.pattern));
    EXPECT_EQ(match->location, QString::fromUtf8(c.path));
    EXPECT_EQ(match->branch, c.branch);
    EXPECT_EQ(match->transition, c.transition);
    // Tab rows expect "" here, so a route without an id segment must give an empty parameter.
    EXPECT_EQ(match->parameter("id"), QString::fromUtf8(c.id));
}

// The rows cover the three tab paths in branch order and the two full-screen patterns with their
// transitions. They also cover near misses: trailing slash, missing or extra segment, no leading
// slash, the root and an unknown name. "cat_2-b" shows the id segment taking letters, digits,
// underscores and hyphens.
INSTANTIATE_TEST_SUITE_P(Routes, MatchRouteTest,
                         ::testing::Values(MatchCase{"/library", "/library", 0, "", PageTransition::none},
                                           MatchCase{"/daily", "/daily", 1, "", PageTransition::none},
                                           MatchCase{"/gallery", "/gallery", 2, "", PageTransition::none},
                                           MatchCase{"/paint/heart", "/paint/:id", -1, "heart",
                                                     PageTransition::slideUp},
                                           MatchCase{"/complete/cat_2-b", "/complete/:id", -1, "cat_2-b",
                                                     PageTransition::fadeScale},
                                           MatchCase{"/paint/", nullptr, 0, "", PageTransition::none},
                                           MatchCase{"/paint", nullptr, 0, "", PageTransition::none},
                                           MatchCase{"/paint/a/b", nullptr, 0, "", PageTransition::none},
                                           MatchCase{"/library/", nullptr, 0, "", PageTransition::none},
                                           MatchCase{"library", nullptr, 0, "", PageTransition::none},
                                           MatchCase{"/", nullptr, 0, "", PageTransition::none},
                                           MatchCase{"/settings", nullptr, 0, "", PageTransition::none}));

// With no path, "/" or an unmatched path, the router starts at "/library" on branch 0. A
// full-screen start path sits above branch 0, so popping it lands on "/library".
TEST(RouterTest, StartLocation) {
    EXPECT_EQ(Router().location(), "/library");
    EXPECT_EQ(Router("/").currentBranch(), 0);
    Router daily("/daily");
    EXPECT_EQ(daily.location(), "/daily");
    EXPECT_EQ(daily.currentBranch(), 1);
    Router paint("/paint/heart");
    EXPECT_EQ(paint.location(), "/paint/heart");
    EXPECT_TRUE(paint.canPop());
    paint.pop();
    EXPECT_EQ(paint.location(), "/library");
    EXPECT_EQ(Router("/nowhere").location(), "/library");
}

// The pushed page sits above the tab that was shown (branch 2). replace swaps it without growing
// the stack, so the stack size stays 1. pop on a bare tab leaves the location as it was.
TEST(RouterTest, FullScreenPagesLieAboveTheTabThatWasShownAndPopBackToIt) {
    Router router;
    router.goBranch(2);
    ASSERT_EQ(router.location(), "/gallery");
    EXPECT_FALSE(router.canPop());

    ASSERT_TRUE(router.push("/paint/heart"));
    EXPECT_EQ(router.location(), "/paint/heart");
    EXPECT_EQ(router.currentBranch(), 2);
    ASSERT_TRUE(router.replace("/complete/heart"));
    EXPECT_EQ(router.location(), "/complete/heart");
    ASSERT_EQ(router.fullScreenStack().size(), 1u);
    router.pop();
    EXPECT_EQ(router.location(), "/gallery");
    EXPECT_FALSE(router.canPop());
    router.pop();  // nothing left to pop: stays
    EXPECT_EQ(router.location(), "/gallery");
}

// go to a tab path empties the full-screen stack. go to a full-screen path leaves exactly one
// entry: after two pushes, go("/paint/c") gives size 1 with id "c".
TEST(RouterTest, GoingToATabClosesFullScreenPagesAndSelectsItsBranch) {
    Router router;
    router.push("/paint/a");
    router.push("/paint/b");
    EXPECT_EQ(router.fullScreenStack().size(), 2u);
    ASSERT_TRUE(router.go("/daily"));
    EXPECT_TRUE(router.fullScreenStack().empty());
    EXPECT_EQ(router.currentBranch(), 1);
    EXPECT_EQ(router.location(), "/daily");

    // go to a full-screen path replaces what lay above the shell
    router.push("/paint/a");
    router.push("/paint/b");
    router.go("/paint/c");
    ASSERT_EQ(router.fullScreenStack().size(), 1u);
    EXPECT_EQ(router.fullScreenStack()[0].parameter("id"), "c");
}

TEST(RouterTest, UnknownPathsChangeNothing) {
    Router router;
    router.push("/paint/a");
    // The spy is made after the setup push, so only the three refused calls could add to its
    // count.
    QSignalSpy changes(&router, &Router::changed);
    EXPECT_FALSE(router.go("/paint/"));
    EXPECT_FALSE(router.push("/nowhere"));
    EXPECT_FALSE(router.replace("/complete"));
    EXPECT_EQ(router.location(), "/paint/a");
    EXPECT_EQ(changes.count(), 0);
}

// replace with an empty full-screen stack acts as a push, so pop returns to the tab underneath.
TEST(RouterTest, ReplaceWithoutAFullScreenPageOpensOne) {
    Router router;
    ASSERT_TRUE(router.replace("/complete/x"));
    EXPECT_EQ(router.location(), "/complete/x");
    router.pop();
    EXPECT_EQ(router.location(), "/library");
}

TEST(RouterTest, BranchesKeepTheirOwnLocationsAndResetOnlyWhenAsked) {
    Router router;
    // Leaving and re-entering branch 0 without a reset brings back its own location.
    router.goBranch(1);
    router.goBranch(0);
    EXPECT_EQ(router.location(), "/library");
    // Passing true resets branch 1 to its start page. Branch 0's stack still holds its single
    // "/library" entry.
    router.goBranch(1, true);
    EXPECT_EQ(router.location(), "/daily");
    EXPECT_EQ(router.branchStack(0).size(), 1u);
    EXPECT_EQ(router.branchStack(0)[0].location, "/library");
    router.goBranch(7);  // out of range: ignored
    EXPECT_EQ(router.currentBranch(), 1);
}

}  // namespace
}  // namespace tinterra
