#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "platform/errors.h"

namespace tinterra {

// The native side answered the call with an error.
class PlatformException : public Error {
public:
    PlatformException(QString code, QString message = {}, QVariant details = {});
    const QString& code() const { return errorCode; }
    const QString& message() const { return errorMessage; }
    const QVariant& details() const { return errorDetails; }

private:
    QString errorCode;
    QString errorMessage;
    QVariant errorDetails;
};

// No native side is registered for the channel, or it does not implement the method.
class MissingPluginException : public Error {
public:
    MissingPluginException(const QString& method, const QString& channel);
};

// A named channel to native code. Calls carry a method name and a map of plain values (null,
// bool, numbers, text, byte arrays, lists and maps of these) and complete with one such value.
// The result always arrives from the event loop, never inside invokeMethod.
//
//   MethodChannel channel("com.quorvane.tinterra/platform");
//   QString dir = (co_await channel.invokeMethod("dataDirectory")).toString();
//
// The native side registers one handler per channel name. A handler may complete later; it
// reports a native failure by throwing PlatformException and an unknown method by throwing
// MissingPluginException. Any other exception from a handler reaches the caller as a
// PlatformException with the code "error".
class MethodChannel {
public:
    using Handler = std::function<QCoro::Task<QVariant>(const QString& method, const QVariantMap& arguments)>;

    explicit MethodChannel(QString name);

    const QString& name() const { return channelName; }

    QCoro::Task<QVariant> invokeMethod(const QString& method, const QVariantMap& arguments = {}) const;

    // Installs the native side of a channel; an empty handler removes it. Calls already under
    // way keep the handler they started with.
    static void setHandler(const QString& channelName, Handler handler);

private:
    QString channelName;
};

}  // namespace tinterra
