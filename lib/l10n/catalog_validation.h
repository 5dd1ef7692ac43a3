#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinterra {

// The plural categories that every plural message of a catalogue must give, for a language
// (the first subtag of a normalised tag).
const std::vector<std::string>& requiredPluralCategories(std::string_view language);

// The first rule that a decoded catalogue file for `tag` breaks, naming the key at fault;
// none when the catalogue may be used.
std::optional<std::string> catalogProblem(const nlohmann::json& map, std::string_view tag);

// Whether a decoded catalogue file for `tag` may be used: same keys as the English catalogue,
// the same placeholders in every form, plural messages where English has them with the
// categories the language needs, and no blank text.
bool validCatalog(const nlohmann::json& map, std::string_view tag);

}  // namespace tinterra
