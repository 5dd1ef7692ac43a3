/*
 * Wires the counts session into the provider graph. The settings entry supplies the build's
 * settings, and the session entry picks where the stored choice comes from, either a file the
 * native side names or an empty in-memory choice, then hands the session to the entry's dispose
 * and notification hooks.
 */
#include "analytics/analytics_providers.h"

#include "platform/method_channel.h"
#include "state/file_storage_backend.h"
#include "state/platform_channel.h"
#include "state/storage_providers.h"

namespace tinterra {

const Provider<AnalyticsSettings> analyticsSettingsProvider("analyticsSettingsProvider", [](Ref&) {
    return AnalyticsSettings::ofBuild();
});

const Provider<std::shared_ptr<AnalyticsSession>> analyticsProvider("analyticsProvider", [](Ref& ref) {
    const std::shared_ptr<AppStorage> storage = ref.watch(appStorageProvider);
    const AnalyticsSettings settings = ref.watch(analyticsSettingsProvider);
    AnalyticsSession::PreferencesSource source;
    // Both tests must pass for the choice file to be used; any other storage backend or a
    // disallowed endpoint gets a memory choice whose consent starts false.
    if (dynamic_cast<const FileStorageBackend*>(&storage->backend()) && settings.endpointAllowed()) {
        source = nativeAnalyticsPreferences;
    } else {
        source = []() -> QCoro::Task<std::shared_ptr<AnalyticsPreferences>> {
            co_return std::make_shared<MemoryAnalyticsPreferences>();
        };
    }
    std::shared_ptr<AnalyticsSession> session = AnalyticsSession::create(std::move(source), settings);
    // The session's timers and upload are stopped when the entry goes away, not only when the last
    // pointer drops.
    ref.onDispose([session] { session->dispose(); });
    ref.notifyOn(session.get(), &AnalyticsSession::changed);
    return session;
});

QCoro::Task<std::shared_ptr<AnalyticsPreferences>> nativeAnalyticsPreferences() {
    const MethodChannel channel(QString::fromLatin1(platformChannelName));
    const QString method = QStringLiteral("analyticsDirectory");
    const QVariant answer = co_await channel.invokeMethod(method);
    // A non-string answer is treated like an empty one and ends in the StateError below.
    const QString directory = answer.typeId() == QMetaType::QString ? answer.toString() : QString();
    if (directory.isEmpty()) throw StateError("Analytics preference directory unavailable");
    co_return std::make_shared<FileAnalyticsPreferences>(directory);
}

}  // namespace tinterra
