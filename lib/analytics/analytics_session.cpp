/*
 * Drives counting for one run: create() builds the session and starts initialize(), which reads
 * the stored choice and turns consent on only if it can be rewritten. The screens then report
 * lifecycle, area and painting events, which the session filters and forwards to GameplayCounters;
 * timers tick the counters and flush them through CountsUpload. Coroutines take a shared_ptr to
 * the session so it outlives each await, and recheck isDisposed after every await because
 * dispose() may run meanwhile.
 */
#include "analytics/analytics_session.h"

#include <QTimer>
#include <QUrl>
#include <set>

#include "analytics/analytics_activities.h"
#include "analytics/counts_upload.h"
#include "platform/clock.h"

namespace tinterra {
namespace {

const std::set<std::string>& screenAreas() {
    static const std::set<std::string> areas{"library", "daily", "gallery", "complete"};
    return areas;
}

}  // namespace

std::shared_ptr<AnalyticsSession> AnalyticsSession::create(PreferencesSource preferences,
                                                           AnalyticsSettings settings) {
    std::shared_ptr<AnalyticsSession> session(new AnalyticsSession(std::move(settings)));
    initialize(session, std::move(preferences));
    return session;
}

AnalyticsSession::AnalyticsSession(AnalyticsSettings chosen)
    : settings(std::move(chosen)),
      clock(settings.clock ? settings.clock : &SystemClock::instance()),
      startedMs(clock->nowMs()),
      platformName(analyticsPlatform()),
      counters(counterInputs()) {
    // Without an allowed endpoint no timer is created, so nothing ticks or flushes on its own.
    if (!settings.endpointAllowed()) return;
    tickTimer = new QTimer(this);
    tickTimer->setInterval(settings.tickInterval);
    connect(tickTimer, &QTimer::timeout, this, [this] { counters.tick(); });
    tickTimer->start();
    flushTimer = new QTimer(this);
    flushTimer->setInterval(settings.flushInterval);
    connect(flushTimer, &QTimer::timeout, this, [this] { flush(); });
    flushTimer->start();
}

AnalyticsSession::~AnalyticsSession() {
    closeClient();
}

// The counters reach the session only through these callbacks: elapsed time, today's date (the
// settings' override if set), and reading, storing or clearing the counted day.
GameplayCounters::Inputs AnalyticsSession::counterInputs() {
    return GameplayCounters::Inputs{
        analyticsActivities(),          analyticsPaintActivities(),
        [this] { return elapsedMs(); }, [this] { return settings.today ? settings.today() : utcToday(); },
        [this] { return dayCounted; },  [this](const std::string& day) { rememberDay(day); },
        [this] { dayCounted.reset(); },
    };
}

std::int64_t AnalyticsSession::elapsedMs() const {
    return clock->nowMs() - startedMs;
}

QCoro::Task<void> AnalyticsSession::ready() const {
    const Completion<void> done = started;
    co_await done;
}

QCoro::Task<void> AnalyticsSession::initialize(std::shared_ptr<AnalyticsSession> self,
                                               PreferencesSource source) {
    // Without an allowed endpoint the choice is never even read.
    if (self->settings.endpointAllowed()) {
        try {
            // Failures from the source, the read or the rewrite all land in the catch below,
            // leaving consent off.
            std::shared_ptr<AnalyticsPreferences> chosen = co_await source();
            if (self->isDisposed) {
                self->started.complete();
                co_return;
            }
            self->preferences = chosen;
            const AnalyticsChoice choice = co_await chosen->read();
            if (self->isDisposed) {
                self->started.complete();
                co_return;
            }
            // Consent is set only after the rewrite succeeds, so a choice file that cannot be
            // written never turns counting on.
            self->dayCounted = choice.day;
            if (!choice.consent) {
                self->dayCounted.reset();
            } else {
                // Consent is only ever kept by rewriting the choice that was just read.
                QCoro::Task<void> rewrite = chosen->save(true, self->dayCounted);
                co_await rewrite;
                if (self->isDisposed) {
                    self->started.complete();
                    co_return;
                }
                self->counters.setConsent(true);
                // Replays the area or painting the screens reported while start-up was still
                // running, since those calls reached the counters before consent.
                self->resumeLocation();
            }
        } catch (...) {
            // No directory, an unreadable or unwritable choice: counting stays off for the run.
            self->dayCounted.reset();
        }
    }
    if (!self->isDisposed) emit self->changed();
    // Reached on every path, so ready() never waits forever.
    self->started.complete();
}

void AnalyticsSession::rememberDay(const std::string& day) {
    dayCounted = day;
    // The returned task is not awaited; the shared_ptr argument keeps the session alive until the
    // save ends.
    saveHistory(shared_from_this());
}

QCoro::Task<void> AnalyticsSession::saveHistory(std::shared_ptr<AnalyticsSession> self) {
    if (!self->preferences) co_return;
    // Target, consent and day are copied before the await so the save writes the state as it was
    // when the day was remembered.
    std::shared_ptr<AnalyticsPreferences> target = self->preferences;
    const bool consent = self->counters.consent();
    const std::optional<std::string> day = self->dayCounted;
    try {
        QCoro::Task<void> saving = target->save(consent, day);
        co_await saving;
    } catch (...) {
        // A choice that cannot be kept must not go on counting.
        self->stop();
        if (!self->isDisposed) emit self->changed();
    }
}

void AnalyticsSession::resumeLocation() {
    if (currentPainting) {
        counters.open(*currentPainting);
        if (paintingStarted) counters.start();
    } else if (currentArea) {
        counters.area(*currentArea);
    }
}

void AnalyticsSession::lifecycle(bool resumed) {
    // Going to the background pauses and flushes; coming back only resumes.
    counters.pause("lifecycle", !resumed);
    if (!resumed) flush();
}

void AnalyticsSession::area(const std::optional<std::string>& newArea) {
    // Only the four screen areas pass; other routes leave currentArea as it was.
    if (!newArea || !screenAreas().contains(*newArea)) return;
    // Example: "library" reported twice counts once, but after openPainting cleared currentArea,
    // returning to "library" counts again.
    if (newArea != currentArea) counters.area(*newArea);
    currentArea = newArea;
}

void AnalyticsSession::openPainting(const std::string& activity) {
    if (!analyticsPaintActivities().contains(activity)) return;
    currentArea.reset();
    currentPainting = activity;
    paintingStarted = false;
    counters.open(activity);
}

void AnalyticsSession::startPainting() {
    paintingStarted = true;
    counters.start();
}

void AnalyticsSession::leavePainting() {
    counters.leave();
    currentPainting.reset();
    paintingStarted = false;
    flush();
}

QCoro::Task<void> AnalyticsSession::flush() {
    const std::shared_ptr<AnalyticsSession> self = shared_from_this();
    // The uploadRunning check comes before drain, so rows counted during an upload stay in the
    // counters for the next flush.
    if (!counters.consent() || !settings.endpointAllowed() || uploadRunning || isDisposed) co_return;
    const std::vector<nlohmann::ordered_json> rows = counters.drain();
    if (rows.empty()) co_return;
    uploadRunning = true;
    auto* upload = new CountsUpload(QUrl(settings.endpoint), countsUploadBody(platformName, rows),
                                    settings.uploadLimit, settings.extraCaCertificates);
    client = upload;
    try {
        co_await upload->result();
    } catch (...) {
        // Whatever went wrong, these rows are gone; nothing is shown and nothing retried.
    }
    upload->close();
    upload->deleteLater();
    // stop() or dispose() may already have cleared client, and then it is left alone.
    if (client == upload) client = nullptr;
    uploadRunning = false;
}

void AnalyticsSession::stop() {
    closeClient();
    // Closing the client fails a running upload, whose flush then ends through its catch.
    counters.setConsent(false);
    dayCounted.reset();
}

void AnalyticsSession::closeClient() {
    if (client) client->close();
    client = nullptr;
}

void AnalyticsSession::dispose() {
    isDisposed = true;
    if (tickTimer) tickTimer->stop();
    if (flushTimer) flushTimer->stop();
    closeClient();
    // Drops every receiver of changed so nothing hears from a disposed session.
    disconnect(this, &AnalyticsSession::changed, nullptr, nullptr);
}

}  // namespace tinterra
