/*
 * Keeps one storage's settings in memory. settingsProvider makes the store from the watched
 * storage and passes its changed signal on to the provider's watchers, and every edit goes through
 * set, which replaces the whole value, signals, then writes the section.
 */
#include "state/settings_store.h"

#include "state/storage_providers.h"

namespace tinterra {

const Provider<std::shared_ptr<SettingsStore>> settingsProvider("settingsProvider", [](Ref& ref) {
    auto store = std::make_shared<SettingsStore>(ref.watch(appStorageProvider));
    ref.notifyOn(store.get(), &SettingsStore::changed);
    return store;
});

SettingsStore::SettingsStore(std::shared_ptr<AppStorage> appStorage)
    : storage(std::move(appStorage)), current(Settings::fromJson(storage->section(sectionName))) {}

void SettingsStore::toggleSparkle() {
    set(current.copyWith(!current.sparkle, std::nullopt));
}

void SettingsStore::toggleNumbers() {
    set(current.copyWith(std::nullopt, !current.numbers));
}

void SettingsStore::setLanguage(std::optional<std::string> tag) {
    Settings next = current;
    next.language = std::move(tag);
    set(std::move(next));
}

void SettingsStore::set(Settings next) {
    current = std::move(next);
    // The signal comes before the write, so watchers read the new state first.
    emit changed();
    storage->update(sectionName, current.toJson());
}

}  // namespace tinterra
