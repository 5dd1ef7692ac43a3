/*
 * Answers platform-channel calls from a table of named coroutine methods. registerPlatformChannel
 * installs a handler that passes each call to answer, which looks the method up and awaits it. The
 * table starts with the two directory methods, and addNativeMethod adds or replaces entries.
 * Because the lookup happens on each call, entries added after registration are still found.
 */
#include "native/platform_channel_handler.h"

#include <map>

#include "native/user_directories.h"
#include "platform/method_channel.h"
#include "state/platform_channel.h"

namespace tinterra::native {
namespace {

std::map<QString, NativeMethod>& methods() {
    // A function-local static, so the table is built on first use whatever the order of static
    // initialisation.
    static std::map<QString, NativeMethod> table = {
        {QStringLiteral("dataDirectory"),
         [](const QVariantMap&) -> QCoro::Task<QVariant> { co_return QVariant(userDataDirectory()); }},
        {QStringLiteral("analyticsDirectory"),
         [](const QVariantMap&) -> QCoro::Task<QVariant> { co_return QVariant(userAnalyticsDirectory()); }},
    };
    return table;
}

QCoro::Task<QVariant> answer(QString method, QVariantMap arguments) {
    const auto found = methods().find(method);
    if (found == methods().end())
        throw MissingPluginException(method, QString::fromLatin1(platformChannelName));
    // Copied out of the table before awaiting, so a later addNativeMethod that replaces this entry
    // leaves the call in progress untouched.
    NativeMethod implementation = found->second;
    QVariant result = co_await implementation(arguments);
    co_return result;
}

}  // namespace

void addNativeMethod(const QString& method, NativeMethod implementation) {
    methods()[method] = std::move(implementation);
}

void registerPlatformChannel() {
    MethodChannel::setHandler(
        QString::fromLatin1(platformChannelName),
        [](const QString& method, const QVariantMap& arguments) { return answer(method, arguments); });
}

}  // namespace tinterra::native
