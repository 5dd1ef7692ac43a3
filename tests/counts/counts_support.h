#pragma once

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_preferences.h"
#include "analytics/analytics_session.h"
#include "analytics/analytics_settings.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "support/https_test_server.h"

namespace tinterra::testing {

inline constexpr const char* collectPath = "/_metrics/v1/collect/tinterra";

// One loopback HTTPS collector for a whole test suite; each test starts with its hits at zero.
class CollectorServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QString problem;
        server = HttpsTestServer::start(&problem).release();
        ASSERT_NE(server, nullptr) << problem.toStdString();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(server, nullptr);
        server->resetHits();
    }

    static inline HttpsTestServer* server = nullptr;
};

// Settings that count into the loopback collector, on a fixed "today".
inline AnalyticsSettings collectorSettings(const HttpsTestServer& server, std::string today = "2026-03-02") {
    AnalyticsSettings settings;
    settings.collectorOrigin = QUrl(server.baseUrl()).adjusted(QUrl::RemovePath).toString();
    settings.endpoint = settings.collectorOrigin + QLatin1String(collectPath);
    settings.extraCaCertificates = server.certificates();
    settings.today = [today] { return today; };
    return settings;
}

// A stored choice that records what the session does with it.
class ScriptedPreferences : public AnalyticsPreferences {
public:
    explicit ScriptedPreferences(AnalyticsChoice stored = {}) : choice(std::move(stored)) {}

    // Both answer from the event loop, as a real store would.
    QCoro::Task<AnalyticsChoice> read() override {
        ++reads;
        co_await yieldToEventLoop();
        const AnalyticsChoice copy = choice;  // co_return would move a member out
        co_return copy;
    }

    QCoro::Task<void> save(bool consent, std::optional<std::string> day) override {
        saves.push_back(AnalyticsChoice{consent, day});
        co_await yieldToEventLoop();
        if (failSavesFrom >= 0 && static_cast<int>(saves.size()) > failSavesFrom) throw Error("disk full");
    }

    AnalyticsChoice choice;
    int reads = 0;
    std::vector<AnalyticsChoice> saves;
    int failSavesFrom = -1;  // saves after this many succeed fail
};

inline QCoro::Task<std::shared_ptr<AnalyticsPreferences>> handOver(
    std::shared_ptr<AnalyticsPreferences> preferences) {
    co_return preferences;
}

// A source of the choice that counts how often the session asked for it.
inline AnalyticsSession::PreferencesSource countingSource(std::shared_ptr<AnalyticsPreferences> preferences,
                                                          std::shared_ptr<int> asked) {
    return [preferences, asked] {
        ++*asked;
        return handOver(preferences);
    };
}

// The measures of drained rows of one activity, as "measure" or "measure=value".
inline std::vector<std::string> measuresOf(const std::vector<nlohmann::ordered_json>& rows) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string text = row["activity"].get<std::string>() + ":" + row["measure"].get<std::string>();
        if (row["value"].get<int>() != 1) text += "=" + std::to_string(row["value"].get<int>());
        out.push_back(text);
    }
    return out;
}

}  // namespace tinterra::testing
