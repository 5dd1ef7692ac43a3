#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace tinterra::native {

using NativeMethod = std::function<QCoro::Task<QVariant>(const QVariantMap& arguments)>;

// Adds (or replaces) a method answered by the desktop native side; methods nobody added fail
// as not implemented.
void addNativeMethod(const QString& method, NativeMethod implementation);

// Installs the desktop native side on the platform channel with "dataDirectory" and
// "analyticsDirectory" and every method added so far or later.
void registerPlatformChannel();

}  // namespace tinterra::native
