/*
 * Chooses the catalogue for a locale. British, generic and American English use the built-in
 * catalogues; any other matched tag reads "l10n/<tag>.json" and uses it only if it decodes and
 * passes validCatalog. Any failure gives the shared English localisation instead of an error.
 */
#include "l10n/localizations_loader.h"

#include <fstream>
#include <iterator>

#include "l10n/catalog_validation.h"
#include "l10n/english_catalog.h"
#include "l10n/locale_resolution.h"

namespace tinterra {
namespace {

std::optional<nlohmann::json> readCatalogFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // A read error sets badbit; reaching the end of the file is expected and is not treated as a
    // failure.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    // The non-throwing parse marks malformed JSON as discarded instead of throwing.
    nlohmann::json decoded = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (decoded.is_discarded()) return std::nullopt;
    return decoded;
}

}  // namespace

GameLocalizations loadGameLocalizations(std::string_view localeTag, const std::filesystem::path& assetsRoot) {
    const std::string tag = matchLocale(localeTag);
    // matchLocale gives "en" only when "en-GB" is not supported.
    if (tag == "en" || tag == "en-GB") return GameLocalizations(tag, sharedEnglishCatalog());
    if (tag == "en-US") return GameLocalizations(tag, sharedAmericanCatalog());
    const std::optional<nlohmann::json> decoded = readCatalogFile(assetsRoot / "l10n" / (tag + ".json"));
    // The fallback has the tag "en", so formats are English too, not those of the requested
    // locale.
    if (!decoded || !validCatalog(*decoded, tag)) return GameLocalizations::english();
    return GameLocalizations(tag, std::make_shared<const MessageCatalog>(MessageCatalog::fromJson(*decoded)));
}

GameLocalizations formatsForLocale(std::string_view localeTag) {
    return GameLocalizations(matchLocale(localeTag), sharedEnglishCatalog());
}

}  // namespace tinterra
