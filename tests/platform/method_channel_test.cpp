/*
 * Tests of MethodChannel, which sends a method name and argument map to a handler registered per
 * channel name through the static setHandler, and returns a task with the handler's answer. The
 * answer arrives after invokeMethod returns, even when the handler finishes at once. A channel
 * with no handler, or a handler throwing MissingPluginException, fails the call with
 * MissingPluginException. A PlatformException passes through unchanged, and any other exception
 * becomes a PlatformException with the code error.
 */
#include "platform/method_channel.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include "platform/completion.h"
#include "support/test_support.h"

namespace tinterra {
namespace {

using testing::observe;
using testing::waitUntil;

const QString channelName = "com.quorvane.tinterra/platform";

// Installs a native side for the test's duration.
class MethodChannelTest : public ::testing::Test {
protected:
    // Handlers are registered statically by channel name, so each test clears its own with an
    // empty function to keep it from answering in later tests.
    void TearDown() override { MethodChannel::setHandler(channelName, {}); }

    MethodChannel channel{channelName};
};

TEST_F(MethodChannelTest, DeliversTheNativeResultAsynchronously) {
    QString seenMethod;
    QVariantMap seenArguments;
    MethodChannel::setHandler(
        channelName, [&](const QString& method, const QVariantMap& arguments) -> QCoro::Task<QVariant> {
            seenMethod = method;
            seenArguments = arguments;
            co_return QVariant(true);
        });
    // Arguments of several types, including bytes and a nested list, must reach the handler equal
    // to what was sent.
    const QVariantMap arguments{{"bytes", QByteArray("\x89PNG")},
                                {"title", "Fox"},
                                {"filename", "Tinterra-fox.png"},
                                {"anchor", QVariantList{1.0, 2.0, 30.0, 40.0}}};
    auto outcome = observe(channel.invokeMethod("saveImage", arguments));
    // The handler has not run yet: the call is dispatched from the event loop, not from within
    // invokeMethod.
    EXPECT_FALSE(outcome->finished) << "never answered inside the call";
    EXPECT_TRUE(seenMethod.isEmpty());

    ASSERT_TRUE(waitUntil([&] { return outcome->finished; }));
    EXPECT_EQ(outcome->error, nullptr);
    EXPECT_EQ(outcome->value, QVariant(true));
    EXPECT_EQ(seenMethod, "saveImage");
    EXPECT_EQ(seenArguments, arguments);
}

TEST_F(MethodChannelTest, AHandlerMayAnswerLater) {
    // The handler awaits this completion, so the answer is held back until the test completes it.
    Completion<QVariant> answer;
    MethodChannel::setHandler(channelName, [&](const QString&, const QVariantMap&) -> QCoro::Task<QVariant> {
        co_return co_await answer;
    });
    auto outcome = observe(channel.invokeMethod("dataDirectory"));
    // After queued events run, the call is still pending because the handler is suspended on
    // answer.
    testing::settleEvents();
    EXPECT_FALSE(outcome->finished);
    answer.complete(QVariant("/home/player/.local/share"));
    ASSERT_TRUE(waitUntil([&] { return outcome->finished; }));
    EXPECT_EQ(outcome->value, QVariant("/home/player/.local/share"));
}

TEST_F(MethodChannelTest, ANativeErrorIsAPlatformException) {
    MethodChannel::setHandler(channelName, [](const QString&, const QVariantMap&) -> QCoro::Task<QVariant> {
        // Thrown before the co_return, which only makes the lambda a coroutine; the exception
        // travels in the task to the caller.
        throw PlatformException("PRINT_FAILED", "No printer", QVariant(3));
        co_return QVariant();
    });
    auto outcome = observe(channel.invokeMethod("printImage"));
    ASSERT_TRUE(waitUntil([&] { return outcome->finished; }));
    try {
        std::rethrow_exception(outcome->error);
    } catch (const PlatformException& error) {
        EXPECT_EQ(error.code(), "PRINT_FAILED");
        EXPECT_EQ(error.message(), "No printer");
        EXPECT_EQ(error.details(), QVariant(3));
        // what() joins code and message in this shape and leaves the details out.
        EXPECT_STREQ(error.what(), "PlatformException(PRINT_FAILED, No printer)");
    } catch (...) {
        FAIL() << "expected a PlatformException";
    }
}

// How the native side can fail, and which of the two failures the caller sees.
struct FailureCase {
    const char* name;
    // Whether the test registers a handler at all; without one the channel has no native side.
    bool registerHandler;
    // Run by the handler before it returns, to raise the failure under test.
    std::function<void()> handlerThrows;
    // True when the caller must see MissingPluginException rather than PlatformException.
    bool expectMissingPlugin;
    // The expected what() text of the exception the caller sees.
    const char* message;
};

// Lets test output name a case by its name rather than its raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

class MethodChannelFailure : public MethodChannelTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MethodChannelFailure, ReachesTheCallerAsTheRightKind) {
    const FailureCase& failure = GetParam();
    if (failure.registerHandler) {
        // Copied so the handler lambda owns its own function instead of referring into the test
        // parameter.
        auto throws = failure.handlerThrows;
        MethodChannel::setHandler(channelName,
                                  [throws](const QString&, const QVariantMap&) -> QCoro::Task<QVariant> {
                                      throws();
                                      co_return QVariant();
                                  });
    }
    auto outcome = observe(channel.invokeMethod("shareImage"));
    ASSERT_TRUE(waitUntil([&] { return outcome->finished; }));
    ASSERT_NE(outcome->error, nullptr);
    // Only the two expected kinds are caught; any other exception leaves the test and is reported
    // as a failure.
    try {
        std::rethrow_exception(outcome->error);
    } catch (const MissingPluginException& error) {
        EXPECT_TRUE(failure.expectMissingPlugin);
        EXPECT_STREQ(error.what(), failure.message);
    } catch (const PlatformException& error) {
        EXPECT_FALSE(failure.expectMissingPlugin);
        EXPECT_STREQ(error.what(), failure.message);
    }
}

// Names each instantiated test after its case, for example
// Failures/MethodChannelFailure.ReachesTheCallerAsTheRightKind/NativeError.
std::string failureCaseName(const ::testing::TestParamInfo<FailureCase>& caseInfo) {
    return caseInfo.param.name;
}

// The last case shows that a std::runtime_error is turned into a PlatformException with code error
// and its what() as the message.
INSTANTIATE_TEST_SUITE_P(
    Failures, MethodChannelFailure,
    ::testing::Values(FailureCase{"NoNativeSide",
                                  false,
                                  {},
                                  true,
                                  "No implementation found for method shareImage on channel "
                                  "com.quorvane.tinterra/platform"},
                      FailureCase{"MethodNotImplemented", true,
                                  [] { throw MissingPluginException("shareImage", channelName); }, true,
                                  "No implementation found for method shareImage on channel "
                                  "com.quorvane.tinterra/platform"},
                      FailureCase{"NativeError", true, [] { throw PlatformException("SHARE", "Cancelled"); },
                                  false, "PlatformException(SHARE, Cancelled)"},
                      FailureCase{"OtherHandlerFailure", true, [] { throw std::runtime_error("disk full"); },
                                  false, "PlatformException(error, disk full)"}),
    failureCaseName);

// A handler registered under another channel name must not answer this channel.
TEST_F(MethodChannelTest, HandlersBelongToTheirChannel) {
    MethodChannel::setHandler(
        "other/channel",
        [](const QString&, const QVariantMap&) -> QCoro::Task<QVariant> { co_return QVariant(1); });
    auto outcome = observe(channel.invokeMethod("dataDirectory"));
    ASSERT_TRUE(waitUntil([&] { return outcome->finished; }));
    // TearDown clears only channelName, so the other registration is removed here.
    MethodChannel::setHandler("other/channel", {});
    EXPECT_THROW(std::rethrow_exception(outcome->error), MissingPluginException);
}

}  // namespace
}  // namespace tinterra
