#pragma once

#include <QObject>
#include <memory>

#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/settings.h"

namespace tinterra {

// Reads the settings once and writes the whole "settings" section back on every change.
class SettingsStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* sectionName = "settings";

    explicit SettingsStore(std::shared_ptr<AppStorage> storage);

    const Settings& state() const { return current; }

    void toggleSparkle();
    void toggleNumbers();
    // A language tag, or none to follow the system's languages.
    void setLanguage(std::optional<std::string> tag);

signals:
    void changed();

private:
    void set(Settings next);

    std::shared_ptr<AppStorage> storage;
    Settings current;
};

// The SettingsStore of the open save; watchers are told after every change.
extern const Provider<std::shared_ptr<SettingsStore>> settingsProvider;

}  // namespace tinterra
