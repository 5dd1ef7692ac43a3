/*
 * Channels reach native handlers through one process-wide map from channel name to handler.
 * invokeMethod passes copies of the name, method and arguments to a coroutine. The coroutine
 * yields to the event loop, looks up the handler and awaits it. Exceptions other than the two
 * channel exceptions become a PlatformException with code error.
 */
#include "platform/method_channel.h"

#include <map>

#include "platform/completion.h"

namespace tinterra {

namespace {

std::map<QString, MethodChannel::Handler>& handlers() {
    static std::map<QString, MethodChannel::Handler> registered;
    return registered;
}

std::string describePlatformError(const QString& code, const QString& message) {
    return QStringLiteral("PlatformException(%1, %2)").arg(code, message).toStdString();
}

// Free function so that the call does not depend on the MethodChannel object staying alive.
QCoro::Task<QVariant> callNativeSide(QString channel, QString method, QVariantMap arguments) {
    // Yielding first means neither a result nor a missing-handler failure is ever delivered inside
    // invokeMethod itself.
    co_await yieldToEventLoop();
    auto found = handlers().find(channel);
    if (found == handlers().end() || !found->second) throw MissingPluginException(method, channel);
    // The copy keeps this call's handler alive even if setHandler replaces or removes it while the
    // call waits.
    MethodChannel::Handler handler = found->second;
    try {
        co_return co_await handler(method, arguments);
    } catch (const PlatformException&) {
        throw;
    } catch (const MissingPluginException&) {
        throw;
    } catch (const std::exception& error) {
        // A handler throwing std::runtime_error("disk full") reaches the caller as code "error"
        // and message "disk full", with what() reading PlatformException(error, disk full).
        throw PlatformException(QStringLiteral("error"), QString::fromUtf8(error.what()));
    }
}

}  // namespace

PlatformException::PlatformException(QString code, QString message, QVariant details)
    : Error(describePlatformError(code, message)),
      errorCode(std::move(code)),
      errorMessage(std::move(message)),
      errorDetails(std::move(details)) {}

MissingPluginException::MissingPluginException(const QString& method, const QString& channel)
    : Error(QStringLiteral("No implementation found for method %1 on channel %2")
                .arg(method, channel)
                .toStdString()) {}

MethodChannel::MethodChannel(QString name) : channelName(std::move(name)) {}

QCoro::Task<QVariant> MethodChannel::invokeMethod(const QString& method, const QVariantMap& arguments) const {
    return callNativeSide(channelName, method, arguments);
}

void MethodChannel::setHandler(const QString& channelName, Handler handler) {
    if (handler) {
        handlers()[channelName] = std::move(handler);
    } else {
        handlers().erase(channelName);
    }
}

}  // namespace tinterra
