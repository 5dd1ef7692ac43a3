#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/analytics_preferences.h"
#include "analytics/analytics_settings.h"
#include "analytics/gameplay_counters.h"
#include "platform/completion.h"

class QTimer;

namespace tinterra {

class Clock;
class CountsUpload;

// The one owner of the gameplay counters for a run of the app. Counting is on only when the
// build names an allowed endpoint and the stored choice, read at start, says a grown-up
// consented; otherwise no timer runs, no choice is read and nothing is sent. Consent is never
// turned on later: it only goes off again when the choice cannot be written.
//
// Always held by a std::shared_ptr (its start-up and uploads keep it alive while they run).
class AnalyticsSession : public QObject, public std::enable_shared_from_this<AnalyticsSession> {
    Q_OBJECT
public:
    using PreferencesSource = std::function<QCoro::Task<std::shared_ptr<AnalyticsPreferences>>()>;

    // Creates the session and starts reading the choice from `preferences` (which is only asked
    // when the endpoint is allowed).
    static std::shared_ptr<AnalyticsSession> create(
        PreferencesSource preferences, AnalyticsSettings settings = AnalyticsSettings::ofBuild());
    ~AnalyticsSession() override;

    GameplayCounters& counts() { return counters; }
    bool enabled() const { return counters.consent(); }
    const std::string& platform() const { return platformName; }
    const std::optional<std::string>& countedDay() const { return dayCounted; }
    bool uploading() const { return uploadRunning; }
    bool disposed() const { return isDisposed; }

    // Completes once start-up has ended, whatever its outcome; never fails.
    QCoro::Task<void> ready() const;

    // From the app root: the app went to the background (false) or came back (true).
    void lifecycle(bool resumed);
    // From the app root on every route change; only the four screen areas count.
    void area(const std::optional<std::string>& area);
    // From the paint screen.
    void openPainting(const std::string& activity);
    void startPainting();
    void leavePainting();

    // Sends what was counted since the last upload; never fails, failed rows are not resent.
    QCoro::Task<void> flush();
    void dispose();

signals:
    void changed();

private:
    explicit AnalyticsSession(AnalyticsSettings settings);

    static QCoro::Task<void> initialize(std::shared_ptr<AnalyticsSession> self, PreferencesSource source);
    static QCoro::Task<void> saveHistory(std::shared_ptr<AnalyticsSession> self);
    GameplayCounters::Inputs counterInputs();
    std::int64_t elapsedMs() const;
    void rememberDay(const std::string& day);
    void resumeLocation();
    void stop();
    void closeClient();

    AnalyticsSettings settings;
    const Clock* clock;
    std::int64_t startedMs;
    std::string platformName;
    GameplayCounters counters;
    Completion<void> started;
    std::shared_ptr<AnalyticsPreferences> preferences;
    std::optional<std::string> dayCounted;
    std::optional<std::string> currentPainting;
    bool paintingStarted = false;
    std::optional<std::string> currentArea;
    QTimer* tickTimer = nullptr;
    QTimer* flushTimer = nullptr;
    QPointer<CountsUpload> client;
    bool uploadRunning = false;
    bool isDisposed = false;
};

}  // namespace tinterra
