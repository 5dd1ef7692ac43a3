/*
 * Decodes the saved file into its sections and checks the known ones before the save is used.
 * decodeSavedSections parses within the size limits and checks the version and the sections
 * object. It then runs validateSavedState, which reads each known section it finds; other sections
 * pass unchecked.
 */
#include "state/saved_state.h"

#include <optional>
#include <string>

#include "platform/errors.h"
#include "state/day_key.h"
#include "state/json_fields.h"
#include "state/progress_state.h"

namespace tinterra {
namespace {

bool isBoolean(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean();
}

// accept runs only on a string value, so a missing or non-text key fails without calling it.
bool isText(const Json& object, const char* key, bool (*accept)(const std::string&)) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() && accept(found->get_ref<const std::string&>());
}

// A missing section is allowed and gives null; a present one must be an object.
const Json* sectionOf(const Json& sections, const char* name) {
    const auto found = sections.find(name);
    if (found == sections.end()) return nullptr;
    requireObject(*found, std::string("Section \"") + name + "\"");
    return &*found;
}

}  // namespace

Json decodeSavedSections(const QByteArray& bytes) {
    ParsedJson parsed = parseBoundedJson(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), kSaveJsonLimits);
    Json& document = parsed.value;
    // A parse problem and a well-formed non-object document give the same message.
    if (parsed.problem != JsonProblem::none || !document.is_object())
        throw FormatError("Unsupported saved data");
    const auto version = document.find("version");
    const auto sections = document.find("sections");
    if (version == document.end() || !version->is_number() || *version != 1 || sections == document.end() ||
        !sections->is_object())
        throw FormatError("Unsupported saved data");
    validateSavedState(*sections);
    // The sections are moved out of the parsed document, which is not used again.
    return std::move(*sections);
}

void validateSavedState(const Json& sections) {
    // The parsed state is discarded; only the checks inside fromJson matter here.
    if (const Json* progress = sectionOf(sections, "progress")) ProgressState::fromJson(*progress);

    if (const Json* settings = sectionOf(sections, "settings")) {
        if (!isBoolean(*settings, "sparkle") || !isBoolean(*settings, "numbers"))
            throw FormatError("Invalid saved settings");
    }

    if (const Json* daily = sectionOf(sections, "dailySelection")) {
        const bool valid =
            isText(*daily, "date", [](const std::string& text) { return validDayKey(text); }) &&
            isText(*daily, "id", [](const std::string& text) { return !text.empty(); });
        if (!valid) throw FormatError("Invalid daily selection");
    }
}

}  // namespace tinterra
