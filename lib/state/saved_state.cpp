#include "state/saved_state.h"

#include "platform/errors.h"
#include "state/app_storage.h"
#include "state/day_key.h"
#include "state/progress_state.h"

namespace tinterra {
namespace {

bool isBoolean(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean();
}

bool isText(const Json& object, const char* key, bool (*accept)(const std::string&)) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() && accept(found->get_ref<const std::string&>());
}

}  // namespace

void validateSavedState(const AppStorage& storage) {
    if (const std::optional<Json> progress = storage.section("progress")) ProgressState::fromJson(*progress);

    if (const std::optional<Json> settings = storage.section("settings")) {
        if (!isBoolean(*settings, "sparkle") || !isBoolean(*settings, "numbers"))
            throw FormatError("Invalid saved settings");
    }

    if (const std::optional<Json> daily = storage.section("dailySelection")) {
        const bool valid =
            isText(*daily, "date", [](const std::string& text) { return validDayKey(text); }) &&
            isText(*daily, "id", [](const std::string& text) { return !text.empty(); });
        if (!valid) throw FormatError("Invalid daily selection");
    }
}

}  // namespace tinterra
