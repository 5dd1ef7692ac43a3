/*
 * Checks that SettingsStore reads sparkle, numbers and language from the "settings" section of an
 * AppStorage and writes the whole section back on every change. When a value is missing or
 * unusable, sparkle and numbers read as on and the language as none. storageWith builds each
 * storage over its own memory backend. The last test reaches the store through a StateContainer
 * whose storage provider is overridden.
 */
#include "state/settings_store.h"

#include <gtest/gtest.h>

#include "state/memory_storage_backend.h"
#include "state/storage_providers.h"

namespace tinterra {
namespace {

// Each call makes a new MemoryStorageBackend, so storages from separate calls share nothing;
// `sections` is the save they start with.
std::shared_ptr<AppStorage> storageWith(const Json& sections) {
    return std::make_shared<AppStorage>(std::make_shared<MemoryStorageBackend>(), sections);
}

// Null flags read as true, and a language that is not a string (7 here) reads as none instead of
// failing; each case's name goes into the failure message.
TEST(SettingsStore, ReadsDefaultsAndToleratesOddLanguages) {
    struct Case {
        const char* name;
        Json sections;
        Settings expected;
    };
    const std::vector<Case> cases = {
        {"no section", Json::object(), Settings{true, true, std::nullopt}},
        {"empty section", {{"settings", Json::object()}}, Settings{true, true, std::nullopt}},
        {"null flags",
         {{"settings", {{"sparkle", nullptr}, {"numbers", nullptr}}}},
         Settings{true, true, std::nullopt}},
        {"stored values",
         {{"settings", {{"sparkle", false}, {"numbers", false}, {"language", "pt-BR"}}}},
         Settings{false, false, "pt-BR"}},
        {"language as a number",
         {{"settings", {{"sparkle", true}, {"numbers", true}, {"language", 7}}}},
         Settings{true, true, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsStore(storageWith(c.sections)).state(), c.expected) << c.name;
}

// Two toggles of numbers end where they began but count as two writes (revision 2). Each dump
// shows all three keys in the order sparkle, numbers, language, with an unset language stored as
// null.
TEST(SettingsStore, EveryChangeWritesTheWholeSection) {
    const auto storage = storageWith(Json::object());
    SettingsStore store(storage);

    store.toggleNumbers();
    EXPECT_FALSE(store.state().numbers);
    EXPECT_EQ(storage->section("settings")->dump(), R"({"sparkle":true,"numbers":false,"language":null})");
    store.toggleNumbers();
    EXPECT_TRUE(store.state().numbers);
    EXPECT_EQ(storage->revision(), 2);
    EXPECT_EQ(storage->section("settings")->dump(), R"({"sparkle":true,"numbers":true,"language":null})");

    store.toggleSparkle();
    store.setLanguage("ar");
    EXPECT_EQ(storage->section("settings")->dump(), R"({"sparkle":false,"numbers":true,"language":"ar"})");
    store.setLanguage(std::nullopt);
    EXPECT_EQ(storage->section("settings")->dump(), R"({"sparkle":false,"numbers":true,"language":null})");

    // The next start follows the system again.
    EXPECT_EQ(SettingsStore(storage).state(), (Settings{false, true, std::nullopt}));
}

// copyWith replaces only the flags it is given: a nullopt keeps the current value, and the
// language is always carried over, so {true,false,"de"}.copyWith(false, nullopt) gives
// {false,false,"de"}.
TEST(SettingsStore, CopyKeepsTheLanguage) {
    const Settings settings{true, false, "de"};
    EXPECT_EQ(settings.copyWith(false, std::nullopt), (Settings{false, false, "de"}));
    EXPECT_EQ(settings.copyWith(std::nullopt, true), (Settings{true, true, "de"}));
}

TEST(SettingsStore, TheEntryTellsWatchersOfChanges) {
    const auto storage =
        storageWith({{"settings", {{"sparkle", true}, {"numbers", true}, {"language", "fr"}}}});
    // The override makes settingsProvider build its store over this prepared storage, so the
    // stored "fr" is read back.
    StateContainer container({appStorageProvider.overrideWithValue(storage)});
    int notified = 0;
    Subscription subscription =
        container.listen(settingsProvider, [&](const std::shared_ptr<SettingsStore>&) { ++notified; });
    const auto store = container.read(settingsProvider);
    EXPECT_EQ(store->state().language, "fr");
    store->toggleSparkle();
    container.flush();
    // The listener runs once for the toggle, and only after container.flush() delivers it; the
    // store is changed in place, not rebuilt.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(container.read(settingsProvider), store);  // the same store, not a rebuilt one
}

}  // namespace
}  // namespace tinterra
