#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/localizations_provider.h"
#include "l10n/game_localizations.h"
#include "l10n/message_catalog.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/state_container.h"
#include "privacy/url_opener.h"
#include "state/app_storage.h"
#include "state/current_day.h"
#include "state/local_clock.h"
#include "state/memory_storage_backend.h"
#include "state/settings_store.h"
#include "state/storage_providers.h"
#include "support/test_support.h"

namespace tinterra::testing {

// German texts for the keys these controls show, to see them follow a language change.
inline GameLocalizations germanMessages() {
    std::vector<MessageEntry> entries{
        {"settings.for_grown_ups", QStringLiteral("Für Erwachsene"), ""},
        {"settings.hold_for_grown_ups", QStringLiteral("Für Erwachsene halten"), ""},
        {"settings.close", QStringLiteral("Schließen"), ""},
        {"settings.done", QStringLiteral("Fertig"), ""},
        {"common.language", QStringLiteral("Sprache"), ""},
        {"common.system", QStringLiteral("Systemsprache"), ""},
    };
    return GameLocalizations("de", std::make_shared<const MessageCatalog>(std::move(entries)));
}

// A shown, active window over a state container with an in-memory save (settings stored in
// it), a hand-driven clock for holds, messages that turn German when the language is "de", and
// a URL opener that records its calls and answers as `openerAnswer` says.
class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(std::optional<std::string> language = std::nullopt) {
        Json sections = Json::object();
        if (language) sections["settings"] = {{"sparkle", true}, {"numbers", true}, {"language", *language}};
        storage = std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>(), sections);
        container = std::make_unique<StateContainer>(std::vector<Override>{
            appStorageProvider.overrideWithValue(storage),
            localClockProvider.overrideWithValue(clock),
            privacyPolicyAddressProvider.overrideWith([this](Ref&) { return policyAddress; }),
            urlOpenerProvider.overrideWithValue([this](const QUrl& url) {
                opened.push_back(url);
                return openerAnswer(url);
            }),
            localizationsProvider.overrideWith([](Ref& ref) {
                const auto chosen = ref.watch(settingsProvider)->state().language;
                return chosen == "de" ? germanMessages() : GameLocalizations::english();
            }),
        });
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
    }

    void showWindow() {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::shared_ptr<SettingsStore> settings() { return container->read(settingsProvider); }

    // Stores a language choice and lets every listener see it.
    void chooseLanguage(std::optional<std::string> tag) {
        settings()->setLanguage(std::move(tag));
        container->flush();
    }

    template <typename T>
    std::vector<T*> shown() const {
        std::vector<T*> found;
        for (T* widget : window->findChildren<T*>()) found.push_back(widget);
        return found;
    }

    std::shared_ptr<ManualLocalClock> clock =
        std::make_shared<ManualLocalClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    FrameSource frames{SystemClock::instance()};  // real time: overlays animate as in the game
    std::shared_ptr<AppStorage> storage;
    std::vector<QUrl> opened;
    std::function<bool(const QUrl&)> openerAnswer = [](const QUrl&) { return true; };
    QString policyAddress = QStringLiteral("https://tinterra.example/privacy");
    std::unique_ptr<StateContainer> container;
    std::unique_ptr<QWidget> window;  // destroyed before the container its controls listen to
};

}  // namespace tinterra::testing
